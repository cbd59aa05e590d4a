/*
 * Checks which condition node the story follows and what a decision does to variables and
 * relationships. The tests add their rows before start(), so that the models know them. Conditions
 * are built in memory and handed to conditionHolds() or resolveCondition(), while decisions are
 * stored nodes run through resolveDecision(). A decision's effect is read from the models at once
 * and from the database after settle(), because the rows are written later. Faults in the content
 * are collected by the nodes model and counted here too.
 */
#include "NodesTestSupport.h"

namespace {

class ConditionsTest : public StoryTest {
protected:
    // A condition node in memory only; resolveCondition reads nothing else of it.
    static Node condition(int id, const QString& payload) {
        Node n;
        n.id = id;
        n.type = NodeType::Condition;
        // Text that is no valid JSON gives an empty payload and no error, so a slip in a test's
        // payload shows up only as a wrong result.
        n.nodePayload = QJsonDocument::fromJson(payload.toUtf8()).object();
        return n;
    }
    // Gives the model's own variable, so a test can set its value directly without a save.
    Variable& variable(int id) {
        Variable* v = variables->getVariableById(id);
        EXPECT_NE(v, nullptr);
        // EXPECT_NE marks the test as failed but lets it run on, so there must be something to
        // refer to. It is static because a reference to a plain local would dangle after the
        // return.
        static Variable none;
        return v ? *v : none;
    }
    // Reads the relationship from the model's memory; -1 means the chat type was not found.
    int relationshipOf(int chatTypeId) {
        for (const auto& row : chatTypes->rows())
            if (row.value("id").toInt() == chatTypeId) return row.value("relationship").toInt();
        return -1;
    }
};

// The condition value is put into the payload as it stands, quotes included: "3" in quotes is a
// text, a bare 3 is a number, and both have to work.
struct CompareCase {
    const char* value;
    const char* type;
    const char* conditionValue; // JSON value text
    bool holds;
};

TEST_F(ConditionsTest, EachComparisonKind) {
    settingsRow();
    addVariable(1, "lang", "DE", "input");
    start();
    const CompareCase cases[] = {
        {"DE", "eq", R"("de")", true}, // texts, case ignored
        {"DE", "ne", R"("de")", false},
        {"de", "eq", R"("en,de")", false}, // a list is no value
        {"de", "inlist", R"("en,de")", true},
        {"de", "notinlist", R"("en,de")", false},
        {"fr", "inlist", R"("en,de")", false},
        {"fr", "notinlist", R"("en,de")", true},
        {"fr", "inlist", R"("en,")", true}, // an empty item is in every text
        {"Spiegel", "like", R"("pieg")", true},
        {"Spiegel", "like", R"("PIEG")", false}, // case counts
        {"Spiegel", "notlike", R"("PIEG")", true},
        {"3.7", "gt", R"("3")", false},   // integer values: 3 > 3 is false
        {"4", "gt", "3", true},           // a number in the payload
        {"-2.9", "lt", R"("-2")", false}, // cut toward zero: -2 < -2 is false
        {"", "lt", R"("1")", true},       // empty counts as 0
        {"abc", "eq", R"("ABC")", true},
        {"abc", "lt", R"("1")", true},     // no number: 0
        {"5", "between", R"("1")", false}, // unknown kinds never hold
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.type + " " + c.conditionValue);
        // The same variable serves every case; its value is set in memory just before the node is
        // asked.
        variable(1).value = c.value;
        // Both texts go in with a single arg() call, which does not search inserted text for
        // further markers.
        const Node n =
            condition(10, QStringLiteral(R"({"variable_id":"1","condition_type":"%1","condition_value":%2})")
                              .arg(c.type, c.conditionValue));
        EXPECT_EQ(nodes->conditionHolds(n), c.holds);
    }
}

TEST_F(ConditionsTest, TheFirstThatHoldsIsTakenElseTheFirst) {
    settingsRow();
    addVariable(1, "lang", "DE", "input");
    start();
    Node eq = condition(11, R"({"variable_id":1,"condition_type":"eq","condition_value":"de"})");
    Node ne = condition(12, R"({"variable_id":1,"condition_type":"ne","condition_value":"de"})");
    Node missing = condition(13, R"({"variable_id":"77","condition_type":"eq","condition_value":"DE"})");
    Node never = condition(14, R"({"variable_id":1,"condition_type":"eq","condition_value":"fr"})");

    // The node that does not hold is put first, so taking 11 shows that the list is searched and
    // not just its head returned.
    EXPECT_EQ(nodes->resolveCondition(NodeList{&ne, &eq})->id, 11);
    // Neither holds: variable 77 does not exist, and "de" is not "fr". The story still gets a node
    // to go on with.
    EXPECT_EQ(nodes->resolveCondition(NodeList{&missing, &never})->id, 13)
        << "none holds: the first, even one naming a missing variable";
    EXPECT_EQ(nodes->resolveCondition(NodeList{}), nullptr);
    // The toast's preview works on copies.
    const std::optional<Node> copy = nodes->resolveCondition(QList<Node>{ne, eq});
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->id, 11);
    EXPECT_FALSE(nodes->resolveCondition(QList<Node>{}).has_value());

    // A missing variable is logged once for its node, however often it is asked.
    nodes->resolveCondition(NodeList{&missing});
    // Node 13 has been asked twice by now, once beside another node and once alone, and has left a
    // single entry.
    const QStringList faults = nodes->contentFaults();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().startsWith("node 13:"));
}

TEST_F(ConditionsTest, RelationshipTestComesFirstAndIsStrict) {
    settingsRow();
    addVariable(1, "mood", "5");
    // Chat 3 starts with a relationship of 30, the value all thresholds below are measured
    // against.
    addChatType(3, 30);
    start();
    // The threshold's marker has no quotes around it, so a case can pass a bare number or bring
    // its own quotes.
    const QString base = R"({"beziehungsstatus":%1,"beziehungsstatus_type":"%2","chat_type_id":"%3",
                             "variable_id":"1","condition_type":"eq","condition_value":"%4"})";
    struct Case {
        const char* threshold;
        const char* type;
        const char* chatType;
        const char* variableValue;
        bool holds;
    };
    // Variable 1 is 5 throughout, so the fourth column says whether the variable's own test would
    // hold: 5 yes, 9 no. The first two cases hold with 9, so their result comes from the
    // relationship alone. With chat 99 and 5 the result is false although the variable would
    // match, so an unknown chat ends the test there.
    const Case cases[] = {
        {"40", "lt", "3", "9", true},     // 30 < 40, the variable not asked
        {"\"20\"", "gt", "3", "9", true}, // numeric text
        {"30", "lt", "3", "9", false},    // exactly 30: neither below ...
        {"30", "gt", "3", "9", false},    // ... nor above ...
        {"30", "gt", "3", "5", true},     // ... so the variable decides
        {"40", "lt", "99", "5", false},   // no such chat type: passed over at once
        {"\"\"", "lt", "99", "5", true},  // "" is no relationship test
        {"\"0\"", "lt", "99", "5", true}, {"0", "gt", "99", "9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.threshold) + " " + c.type + " chat " + c.chatType + " var " +
                     c.variableValue);
        const Node n = condition(20, base.arg(c.threshold, c.type, c.chatType, c.variableValue));
        EXPECT_EQ(nodes->conditionHolds(n), c.holds);
    }
}

struct Case {
    const char* gender;
    const char* orientation; // nullptr: no such variable
    const char* gendertype;  // nullptr: no key
    bool holds;
};
// For "female_a" the orientation decides together with the gender: homo makes it hold for a male
// and hetero for a female, and the two other pairs fail. Plain "male" follows the gender, and
// "default" or no key holds even where "female_a" fails.
const Case kGenderCases[] = {
    {"male", "homo", "female_a", true},    {"female", "hetero", "female_a", true},
    {"female", "homo", "female_a", false}, {"male", "hetero", "female_a", false},
    {"male", nullptr, "male_a", true}, // no orientation: not "homo"
    {"male", "hetero", "male", true},      {"female", "hetero", "male", false},
    {"female", "homo", "default", true},   {"female", "homo", nullptr, true},
};

// Takes the helpers of ConditionsTest and adds the parameter, so that each line of the table runs
// as a test with a fresh fixture.
class ConditionsGenderTest : public ConditionsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ConditionsGenderTest, GenderConditionsFollowTheDisplayRule) {
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.gender) + " " + (c.orientation ? c.orientation : "-") + " " +
                 (c.gendertype ? c.gendertype : "-"));
    settingsRow();
    addVariable(1, "geschlecht", c.gender, "input");
    // Without an orientation the row is left out altogether, which tests a missing variable and
    // not an empty one.
    if (c.orientation) addVariable(2, "popup_orientierung", c.orientation, "input");
    start();
    // condition_type is not looked at for the gender variable.
    QJsonObject p{{"variable_id", "1"}, {"condition_type", "eq"}, {"condition_value", "nobody"}};
    // The condition value "nobody" equals neither gender, so an ordinary "eq" test would fail in
    // every case. A true result can therefore only come from the gender rule.
    if (c.gendertype) p.insert("condition_id_gendertype", c.gendertype);
    Node n;
    n.id = 30;
    n.nodePayload = p;
    EXPECT_EQ(nodes->conditionHolds(n), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionsGenderTest, ::testing::ValuesIn(kGenderCases));

TEST_F(ConditionsTest, TheCurrencyVariableTestsTheBalance) {
    settingsRow();
    addVariable(1, "currency", "0");
    start();
    // The variable's row says 0 and the balance is 120. The condition "greater than 100" holds
    // only if the balance is asked, and asking it also brings the variable up to date, as the last
    // check shows.
    settings->setSetting("currency", 120, false);
    const Node n = condition(40, R"({"variable_id":1,"condition_type":"gt","condition_value":"100"})");
    EXPECT_TRUE(nodes->conditionHolds(n));
    EXPECT_EQ(variables->getVariableById(1)->value, "120");
}

TEST_F(ConditionsTest, DecisionEffectsChangeVariablesInOrderAndSkipMissingOnes) {
    settingsRow();
    addVariable(1, "trust", "", "counter");
    addVariable(2, "count", "10", "counter");
    addVariable(3, "name", "old", "input");
    // The entries run from top to bottom. Variable 2 goes from 10 to 7, as 3.9 is cut to 3, and
    // then to 8. Variable 99 does not exist and is passed over without stopping the rest. The
    // unknown change "rename" leaves "Mara" in place.
    addNode(50, "decision", R"({"variables":[
        {"variable_id":"1","change_type":"add","change_val":"2"},
        {"variable_id":"99","change_type":"set","change_val":"x"},
        {"variable_id":2,"change_type":"sub","change_val":3.9},
        {"variable_id":2,"change_type":"add","change_val":"1"},
        {"variable_id":3,"change_type":"set","change_val":"Mara"},
        {"variable_id":3,"change_type":"rename","change_val":"ignored"}]})",
            "open");
    start();
    nodes->resolveDecision(node(50));
    EXPECT_EQ(variable(1).value, "2") << "add on an empty counter";
    EXPECT_EQ(variable(2).value, "8");
    EXPECT_EQ(variable(3).value, "Mara");
    // Six entries leave one fault in all.
    EXPECT_EQ(nodes->contentFaults().size(), 1) << nodes->contentFaults().join("\n").toStdString();
    settle();
    EXPECT_EQ(
        db.value("SELECT group_concat(id || '=' || value, ' ') FROM (SELECT * FROM variables ORDER BY id)"),
        "1=2 2=8 3=Mara");
}

TEST_F(ConditionsTest, RelationshipChangesAreClampedOnlyWhenAdditive) {
    settingsRow();
    addChatType(1, 90);
    addChatType(2, 10);
    addChatType(3, 50);
    // The decisions below also move this tutorial on from 0 to 1, in memory and in the table.
    db.run("INSERT INTO tutorials (id, kind, status) VALUES (1, 'chatdetails', 0)");
    addNode(60, "decision", R"({"beziehungsstatus":"20","beziehungsstatus_art":"additiv"})", "open", 50000,
            1);
    // The last argument gives the node's own chat type, here 1, but the payload names chat 2 and
    // that one is changed.
    addNode(61, "decision", R"({"beziehungsstatus":"-30abc","beziehungsstatus_art":"additiv",
                                "beziehungsstatus_chattypeid":"2"})",
            "open", 50000, 1);
    addNode(62, "decision", R"({"beziehungsstatus":150,"beziehungsstatus_chattypeid":77})", "open", 50000, 3);
    // Runs after node 62 has set chat 3 to 150. A relationship value of "0" means no change, so
    // the 150 must still be there afterwards.
    addNode(63, "decision", R"({"beziehungsstatus":"0","beziehungsstatus_chattypeid":3})", "open", 50000, 3);
    start();
    QList<int> changed;
    chatTypes->addEventListener("chatTypeHasBeenChanged", [&](const display::Event& e) {
        changed << e.data.toMap().value("chattype_id").toInt();
    });

    for (int id : {60, 61, 62, 63})
        nodes->resolveDecision(node(id));
    EXPECT_EQ(relationshipOf(1), 100) << "90 + 20, held at 100";
    EXPECT_EQ(relationshipOf(2), 0) << "10 - 30, held at 0; the text after the number is ignored";
    EXPECT_EQ(relationshipOf(3), 150)
        << "not additive: set as given; a missing chat type means the node's own";
    // One event for each real change, in the order of the decisions; node 63 adds none.
    EXPECT_EQ(changed, (QList<int>{1, 2, 3}));
    EXPECT_EQ(tutorials->getStatusByKind("chatdetails"), 1);

    settle();
    EXPECT_EQ(db.value("SELECT group_concat(relationship, ' ') FROM (SELECT * FROM chat_types ORDER BY id)"),
              "100 0 150");
    EXPECT_EQ(db.value("SELECT status FROM tutorials WHERE kind = 'chatdetails'"), "1");
}

} // namespace
