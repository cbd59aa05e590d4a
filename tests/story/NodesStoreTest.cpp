#include "NodesTestSupport.h"
#include "support/TestHub.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

QString nowHHmm(bool twelveHour = false) {
    const QTime t = QDateTime::fromMSecsSinceEpoch(timekeeping::Clock::instance().now()).time();
    int h = t.hour();
    if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

class NodesStoreTest : public StoryTest {};

TEST_F(NodesStoreTest, APayloadThatIsNoJsonLeavesItsNodeOutOnceAndTheRowAlone) {
    settingsRow();
    addNode(1, "text", R"({"children":[2,3]})", "finished", 50000, 1, 1, "10:00");
    addNode(2, "text", R"({"children":[4)");
    addNode(3, "text", "-1"); // the column default: valid JSON, no record
    start();

    EXPECT_EQ(nodes->getNodeById(2), nullptr);
    ASSERT_NE(nodes->getNodeById(3), nullptr);
    EXPECT_TRUE(node(3).nodePayload.isEmpty());
    EXPECT_EQ(db.value("SELECT payload FROM nodes WHERE id = 2"), R"({"children":[4)");
    ASSERT_EQ(nodes->contentFaults().size(), 1);
    EXPECT_TRUE(nodes->contentFaults().first().startsWith("node 2:"));

    // The parent still names it: the other child opens, the missing one is logged once.
    nodes->getNextNodes(node(1), NodeList{&node(1)});
    nodes->getNextNodes(node(1), NodeList{&node(1)});
    EXPECT_EQ(node(3).status, NodeStatus::Writing);
    EXPECT_EQ(nodes->contentFaults().size(), 2);
    EXPECT_TRUE(nodes->contentFaults().last().contains("child 2 names no node"));
}

// A payload as a package could give it: one with a control character in a key (at any depth)
// is left out as one that does not parse; any other reads back, after a write, as it was.
TEST(NodePayloadKeys, AControlCharacterInAKeyLeavesTheNodeOutOthersReadBackAsTheyWere) {
    const struct {
        const char* payload;
        bool kept;
    } cases[] = {
        {"{\"text_id\":\"a\",\"\\u0000\":1}", false},
        {"{\"\\u0000b\":1,\"a\":2,\"b\":3}", false},
        {"{\"te\\u0001xt\":1}", false},
        {"{\"x\\u001f\":1}", false},
        {"{\"x\\u007f\":1}", false},
        {"{\"answers\":[{\"ok\":1},{\"\\u0000\":2}]}", false},
        {"{\"deep\":{\"deeper\":{\"\\n\":1}}}", false},
        {"{\"text_id\":\"a\\u0000b\",\"children\":[1,2]}", true}, // in a value it is text like any
        {"{\"gr\u00fc\u00dfe\":\"\u00e4\",\"\u2603\":1,\"\\ud83d\\ude00\":2,\"b\":{\"c\":[]}}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        const DBRow row(QVariantMap{
            {"id", 7}, {"type", "text"}, {"status", "open"}, {"payload", QString::fromUtf8(c.payload)}});
        const std::optional<Node> node = NodesModel::nodeFromRow(row);
        ASSERT_EQ(node.has_value(), c.kept);
        if (!node) continue;
        const QJsonDocument again = QJsonDocument::fromJson(node->payloadJson().toUtf8());
        EXPECT_EQ(again.object(), node->nodePayload);
    }
}

struct ClockCase {
    const char* language;
    const char* time;
    const char* shown;
    const char* stored; // setting node_time
};

const ClockCase kClockCases[] = {
    {"de", "21:30", "21:30", "21:30:05"},
    {"en", "21:30", "09:30", "09:30:05"},
    {"de", "23:59:58", "00:00", "00:00:03"}, // the added seconds carry over midnight
    {"en", "0:15", "12:15", "12:15:05"},
};

class NodesStoreClockTest : public NodesStoreTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(NodesStoreClockTest, ACurrentNodeWithoutClockGetsOneSavedInTheLanguagesForm) {
    const ClockCase& c = GetParam();
    SCOPED_TRACE(std::string(c.language) + " " + c.time);
    settingsRow(c.language);
    addNode(1, "text", QStringLiteral(R"({"time":"%1"})").arg(c.time).toUtf8().constData(), "open");
    addNode(2, "text", "{}", "finished", 50000, 1, 1, "-1");
    start();
    const NodeList current = nodes->getCurrentNodes(1);
    ASSERT_EQ(ids(current), QList<int>{1});
    EXPECT_EQ(node(1).date_start, c.shown);
    EXPECT_EQ(settings->getSettingString("node_time"), c.stored);
    EXPECT_EQ(node(2).date_start, "-1") << "only current nodes get a clock";
    settle();
    EXPECT_EQ(db.value("SELECT date_start FROM nodes WHERE id = 1"), c.shown);
    EXPECT_EQ(db.value("SELECT node_time FROM settings"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodesStoreClockTest, ::testing::ValuesIn(kClockCases));

TEST_F(NodesStoreTest, NodeClockAndEntryTimeFallBackToTheCurrentTime) {
    settingsRow("en");
    addNode(1, "text", "{}", "finished", 50000, 1, 1, "00:00");
    addNode(2, "text", "{}", "finished", 50000, 1, 1, "NaN:NaN");
    addNode(3, "text", "{}", "finished", 50000, 1, 1, "-1");
    addNode(4, "text", "{}", "finished", 50000, 1, 1, "17:05");
    start();
    timekeeping::Clock::instance().advance(13 * 3600 * 1000 + 7 * 60 * 1000);
    // In the language's clock format, as the nodes' own clocks are (12-hour in English).
    for (int id : {1, 2, 3})
        EXPECT_EQ(nodes->getChatEntryTime(node(id), 3), nowHHmm(true)) << id;
    EXPECT_EQ(nodes->getChatEntryTime(node(4)), "17:05");
    EXPECT_EQ(nodes->getNextNodeDate(QString(), 0), nowHHmm(true));
    EXPECT_EQ(nodes->getNextNodeDate("null", 0), nowHHmm(true));
    EXPECT_EQ(nodes->getNextNodeDate("not:a:time", 0), nowHHmm(true)) << "a broken clock is no clock";
}

TEST_F(NodesStoreTest, LatestNodesFollowStatusTypeAndTheFirstOfEqualSorts) {
    settingsRow();
    addText("t_full", "Hello");
    addText("t_blank", "   ");
    addNode(1, "text", R"({"text_id":"t_full"})", "finished", 50000, 1, 4, "10:00");
    addNode(2, "text", R"({"text_id":"t_full"})", "finished", 50000, 1, 4,
            "10:00");                                               // sibling, later in store
    addNode(3, "decision", "{}", "finished", 50000, 1, 9, "10:00"); // a decision must be chosen
    addNode(4, "text", R"({"text_id":"t_blank"})", "open", 50000, 1, 12, "10:00");
    addNode(5, "decision", "{}", "open", 50000, 1, 11, "10:00");
    addNode(6, "text", R"({"text_id":"t_full"})", "finished", 50000, 2, 20, "10:00");
    start();

    ASSERT_NE(nodes->getLatestNode(1), nullptr);
    EXPECT_EQ(nodes->getLatestNode(1)->id, 1);
    EXPECT_EQ(nodes->getLatestNode()->id, 6);
    EXPECT_EQ(nodes->getLatestNode(7), nullptr);
    // A blank message is no preview; an open decision is.
    EXPECT_EQ(nodes->getLatestTextNode(1)->id, 5);
    EXPECT_EQ(nodes->getLatestTextNodeFinished(1)->id, 1);
    EXPECT_EQ(nodes->getLatestNodeBySort()->id, 6);
}

struct GenderCase {
    const char* gendertype;
    const char* gender;
    const char* orientation; // nullptr: no such variable
    bool shown;
};

TEST_F(NodesStoreTest, HistoryShowsWhatTheGenderRuleAdmits) {
    const GenderCase cases[] = {
        {"male", "male", "hetero", true},   {"female", "male", "hetero", false},
        {"female_2", "male", "homo", true}, {"female_2", "male", "hetero", false},
        {"male_2", "male", "hetero", true}, {"male_2", "male", "homo", false},
        {"male_2", "male", nullptr, true},  {"female_2", "female", "hetero", true},
    };
    for (const GenderCase& c : cases) {
        SCOPED_TRACE(std::string(c.gendertype) + " for " + c.gender + " " +
                     (c.orientation ? c.orientation : "-"));
        EXPECT_EQ(NodesModel::gendertypeAdmits(c.gendertype, c.gender, c.orientation ? c.orientation : ""),
                  c.shown);
    }

    settingsRow();
    addVariable(1, "geschlecht", "male", "input");
    addVariable(2, "popup_orientierung", "homo", "input");
    addNode(1, "text", R"({"gendertype":"female_x"})", "finished", 50000, 1, 1, "10:00");
    addNode(2, "text", R"({"gendertype":"male_x"})", "finished", 50000, 1, 2, "10:00");
    addNode(3, "text", R"({"gendertype":"default"})", "chosen", 50000, 1, 3, "10:00");
    addNode(4, "text", "{}", "start", 50000, 1, 0, "10:00");
    addNode(5, "text", "{}", "open", 50000, 1, 5, "10:00");
    start();
    EXPECT_EQ(ids(nodes->getFinishedNodes(1)), (QList<int>{4, 1, 3}));
    EXPECT_EQ(ids(nodes->getFinishedNodes(1, 2)), (QList<int>{1, 3}));
}

TEST_F(NodesStoreTest, GroupMembersStartFromTheTitleAndFollowTheStatusLines) {
    settingsRow();
    addNode(1, "textstatus", R"({"chat_type_id":"7"})", "finished", 50000, 9, 1);
    addNode(2, "textstatus", R"({"chat_type_id":5,"status_type":"removegroupmember"})", "finished", 50000, 9,
            2);
    addNode(3, "textstatus", R"({"chat_type_id":"8","status_type":"addgroupmember"})", "closed", 50000, 9, 0);
    addNode(4, "textstatus", R"({"chat_type_id":"9"})", "finished", 50000, 9, 3);  // its own id
    addNode(5, "textstatus", R"({"chat_type_id":"0"})", "finished", 50000, 9, 3);  // none
    addNode(6, "textstatus", R"({"chat_type_id":"11"})", "finished", 50000, 4, 3); // another group
    start();
    const QVariantMap group{{"id", 9}, {"groupchat_title", "3,5"}};
    // Store order: the closed node (sort 0) comes first.
    EXPECT_EQ(nodes->getGroupMembers(group, true), (QList<int>{3, 7}));
    EXPECT_EQ(nodes->getGroupMembers(group), (QList<int>{3, 8, 7}));
    EXPECT_EQ(nodes->getGroupMembers(QVariantMap{{"id", 9}}, true), (QList<int>{7}));
}

// The members follow the store as it is at each call, also when others change it: a status
// line's status and payload changed in place, a node added to the list and taken again.
TEST_F(NodesStoreTest, GroupMembersFollowTheStoreAsOthersChangeIt) {
    settingsRow();
    addNode(1, "textstatus", R"({"chat_type_id":"7"})", "finished", 50000, 9, 1);
    addNode(2, "textstatus", R"({"chat_type_id":"8","status_type":"addgroupmember"})", "closed", 50000, 9, 0);
    addNode(3, "text", R"({"chat_type_id":"5"})", "finished", 50000, 9, 2);
    start();
    const QVariantMap group{{"id", 9}, {"groupchat_title", "3"}};
    EXPECT_EQ(nodes->getGroupMembers(group, true), (QList<int>{3, 7}));

    node(2).status = NodeStatus::Finished;
    EXPECT_EQ(nodes->getGroupMembers(group, true), (QList<int>{3, 8, 7}));
    node(1).nodePayload.insert("status_type", "removegroupmember");
    EXPECT_EQ(nodes->getGroupMembers(group, true), (QList<int>{3, 8}));

    Node line;
    line.id = 60;
    line.chat_type_id = 9;
    line.setType("textstatus");
    line.setTypeDefault("textstatus");
    line.setStatus("finished");
    line.nodePayload = json(R"({"chat_type_id":"3","status_type":"removegroupmember"})");
    nodes->appendNode(line);
    EXPECT_EQ(nodes->getGroupMembers(group, true), (QList<int>{8}));
    nodes->dropNodesFrom(nodes->nodes().size() - 1);
    EXPECT_EQ(nodes->getGroupMembers(group, true), (QList<int>{3, 8}));
    EXPECT_EQ(nodes->getGroupMembers(QVariantMap{{"id", 4}}), QList<int>{}) << "a chat without lines";
}

TEST_F(NodesStoreTest, LookupsByNumberChapterAndStart) {
    settingsRow();
    addNode(1, "anruf", R"({"nummer":"0151"})");
    addNode(2, "anruf", R"({"nummer":"0151"})");
    addNode(3, "textstatus", "{}", "closed", 60000);
    addNode(4, "text", R"({"is_chapterstart":"1"})", "closed", 60000);
    addNode(5, "text", R"({"is_chapterstart":1})", "closed", 60000);
    addNode(6, "text", "{}", "finished", 60000, 1, 3, "10:00");
    addNode(7, "decision", "{}", "chosen", 60000, 1, 3, "10:00");
    addNode(8, "text", "{}", "open", 60000, 1, 4, "10:00");
    addNode(9, "text", "{}", "finished", 50000, 1, 2, "10:00");
    start();
    EXPECT_EQ(nodes->getNodeByPhonenumber("0151")->id, 2);
    EXPECT_EQ(nodes->getNodeByPhonenumber("0152"), nullptr);
    EXPECT_EQ(nodes->getFirstTextStatusFromChapter(60000)->id, 3);
    EXPECT_EQ(nodes->getChapterstartNode(60000)->id, 4);
    EXPECT_EQ(nodes->getChapterstartNode(70000), nullptr);
    EXPECT_EQ(nodes->countNodesCurrentChapter(60000), 2);
    // Node 9, played in chapter 50000, stands behind the closed nodes of chapter 60000: counted.
    EXPECT_EQ(nodes->countNodesCurrentChapter(50000), 1);
}

TEST_F(NodesStoreTest, WritesGatherAndReachTheTableWithTheValuesMemoryHoldsThen) {
    settingsRow();
    addNode(1, "text", R"({"a":1})");
    addNode(2, "text", "{}");
    start();
    int changes = 0;
    nodes->addEventListener(NodesModel::CHAT_CHANGED, [&](const display::Event& e) {
        changes += e.data.toMap().value("chat_type_id").toInt();
    });
    nodes->dispatchChatChange(4);
    EXPECT_EQ(changes, 4);

    node(1).status = NodeStatus::Open;
    nodes->saveNode(node(1), Node::STATUS);
    node(1).status = NodeStatus::Finished; // changed again before the write went out
    node(1).clicks = 3;
    nodes->saveNode(node(1), Node::CLICKS);
    Node copy = node(2);
    copy.type = NodeType::Removed;
    nodes->saveNode(copy, Node::TYPE); // a copy: the store's record takes the field
    EXPECT_EQ(node(2).type, NodeType::Removed);
    EXPECT_TRUE(nodes->hasPendingWrites());
    GameStage::settle();
    EXPECT_FALSE(nodes->hasPendingWrites());
    EXPECT_EQ(db.value("SELECT status || '/' || clicks FROM nodes WHERE id = 1"), "finished/3");
    EXPECT_EQ(db.value("SELECT type FROM nodes WHERE id = 2"), "removed");

    // Held writes wait; released they go; dropped they are forgotten.
    nodes->holdWrites();
    node(1).status = NodeStatus::Chosen;
    nodes->saveNode(node(1), Node::STATUS);
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "finished");
    nodes->releaseWrites();
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "chosen");
    nodes->holdWrites();
    node(1).status = NodeStatus::Closed;
    nodes->saveNode(node(1), Node::STATUS);
    nodes->dropWrites();
    nodes->releaseWrites();
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "chosen");

    // A model dropped with writes pending hands them over first.
    node(2).status = NodeStatus::Finished;
    nodes->saveNode(node(2), Node::STATUS);
    quit();
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 2"), "finished");
    EXPECT_TRUE(db.failedSql().isEmpty()) << db.failedSql().join("\n").toStdString();
}

// A record knows where its marked write waits; a copy taken while a write was marked, put back
// later, must not pass for a record whose write is already marked, whichever batch it is.
TEST_F(NodesStoreTest, ARecordPutBackFromAnOldCopyStillHasItsWritesMarked) {
    settingsRow();
    addNode(1, "text", "{}");
    addNode(2, "text", "{}");
    addNode(3, "text", "{}");
    start();
    node(1).status = NodeStatus::Open;
    nodes->saveNode(node(1), Node::STATUS);
    const Node marked = node(1); // the copy says: marked first in this batch
    GameStage::settle();

    node(2).status = NodeStatus::Finished;
    nodes->saveNode(node(2), Node::STATUS); // the first of the next batch
    node(1) = marked;
    node(1).clicks = 7;
    nodes->saveNode(node(1), Node::CLICKS);
    node(3).clicks = 2;
    nodes->saveNode(node(3), Node::CLICKS);
    nodes->saveNode(node(3), Node::STATUS);
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT group_concat(id || ':' || status || '/' || clicks, ' ') FROM "
                       "(SELECT * FROM nodes ORDER BY id)"),
              "1:open/7 2:finished/0 3:closed/2");
    EXPECT_FALSE(nodes->hasPendingWrites());
    EXPECT_TRUE(db.failedSql().isEmpty()) << db.failedSql().join("\n").toStdString();
}

TEST_F(NodesStoreTest, TheRestartsHoldKeepsLaterWritesFromLandingAfterIt) {
    settingsRow();
    addNode(1, "text", "{}", "open", 50000, 1, 1, "10:00");
    start();
    node(1).status = NodeStatus::Finished;
    nodes->saveNode(node(1), Node::STATUS); // before the restart: goes first
    nodes->holdNextNodesTimeout();
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "finished");
    db.run("UPDATE nodes SET status = 'closed'"); // what the restart's transaction does
    node(1).status = NodeStatus::Writing;
    nodes->saveNode(node(1), Node::STATUS); // after it: must not overwrite
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "closed");
    // The restart went through: the reload drops the model, the held write with it.
    quit();
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT status FROM nodes WHERE id = 1"), "closed");
}

} // namespace
