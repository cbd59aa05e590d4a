// The decision panel on the offscreen stage with the manual clock: options chosen by touch, the
// countdown, prices, typed names and answers, and the flow test's own choice.
#include "chat/Decision.h"
#include "chat/DecisionActive.h"
#include "chat/DecisionContainer.h"
#include "chat/DecisionCountdown.h"
#include "chat/DecisionList.h"
#include "chat/DecisionSendbutton.h"
#include "core/Start.h"
#include "data/Network.h"
#include "frame/FrameStage.h"
#include "frame/Popup.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/TextInput.h"
#include "support/FakeGameServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

using testsupport::FakeGameServer;

namespace {

// Builds an open node in memory only, with no database row. The chapter id 50010 is the one the
// statistics test expects back in the request.
Node option(int id, const QJsonObject& payload, const QString& type = QStringLiteral("decision")) {
    Node n;
    n.id = id;
    n.setType(type);
    n.setTypeDefault(type);
    n.status = NodeStatus::Open;
    n.chapter_id = 50010;
    n.chat_type_id = 1;
    n.nodePayload = payload;
    return n;
}

// The fixture puts the panel on the bottom layer without a chat page and plays the page's part
// through listeners. What the panel reports gathers in resolved, shown and flowReports, so a test
// that loops over several cases has to clear the lists it counts.
class DecisionPanel : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        // These rows go in before start() because variable() and setVariable() look them up in the
        // model; setVariable() writes straight through the pointer it finds, so each name passed
        // to it needs a row.
        run("INSERT INTO variables (type, name, value, value_default) VALUES "
            "('counter', 'countdown_bomb', '', ''), ('input', 'decision_latest', '', ''), "
            "('counter', 'usernamesound', '0', '0')");
        addText("opt_a", "Ich gehe nach Hause.");
        addText("opt_b", "Ich bleibe hier und warte auf dich.");
        addText("opt_c", "Wer bist du?");
        addText("ask_name", "Dein Vorname");
        addText("greet", "Hallo %username%!");
        addText("opt_markup", "<i>leise</i> & laut");
        addText("Schreibe eine Nachricht...", "Schreibe eine Nachricht...");
        addText("Benutzername eingeben", "Bitte gib deinen Vornamen ein.");
        addText("Benutzername nicht verfügbar", "Diesen Namen trägt schon jemand.");
        // This contact's name is the one the name input has to refuse later.
        addContact(1, 1, "Lena", "lena", 1);
        start();

        // A chat's ground behind the panel, so that screenshots show it as the player does.
        display::Image* ground = app->bottomLayer()->addChild(viewsupport::image(QStringLiteral("bg_chat2")));
        ground->setWidth(640);
        ground->setHeight(1136);
        panel = new DecisionContainer();
        app->bottomLayer()->addChild(panel);
        // The lower edge of the panel's real height lies 20 px below the 1136 px stage: a height
        // of 200 gives y = 956 and an edge at 1156.
        panel->setY(1136 - panel->getRealHeight() + 20);
        // What the chat page does with the panel's answers: note it and clear the panel.
        panel->addEventListener(DecisionContainer::DECISION_RESOLVED, [this](const display::Event& e) {
            // The answer is noted before the clean-up. Because the clean-up runs inside the event,
            // the list is already gone when the tap that chose an option returns.
            resolved.append(e.data);
            panel->cleanupDecisionList(false);
        });
        panel->addEventListener(DecisionContainer::DECISION_SHOW,
                                [this](const display::Event& e) { shown.append(e.data.toMap()); });
        app->addEventListener(App::ABLAUFTEST_UPDATE,
                              [this](const display::Event& e) { flowReports.append(e.data.toMap()); });
    }

    // The order matters: open requests finish while the server still exists, then the server goes,
    // then the events left over are handled. The base class is torn down last.
    void TearDown() override {
        if (server) {
            testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
            server.reset();
            QCoreApplication::processEvents();
            // Config is shared by all tests in the process, so the address of the stopped server
            // must not stay in it.
            Config::getInstance()->setUrl(QString());
        }
        FrameStage::TearDown();
    }

    // Only tests that look at requests call this. A failed ASSERT here leaves this helper, not the
    // test that called it.
    void startServer() {
        server = std::make_unique<FakeGameServer>();
        ASSERT_TRUE(server->isListening());
        Config::getInstance()->setUrl(server->baseUrl());
    }
    // The requests the statistics path received, waiting a little for any under way.
    QList<testsupport::ReceivedRequest> statsRequests(bool expectOne) {
        // An expected request ends the wait as soon as it arrives, after 3 s at the latest.
        // Absence cannot be waited for, so that case lets 150 ms pass before the list is read.
        if (expectOne)
            testsupport::waitUntil([this] { return !server->requestsFor(statsPath()).isEmpty(); }, 3000);
        else
            testsupport::spinFor(150);
        // The client sends nothing on a path whose earlier request still waits for its answer.
        testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); }, 3000);
        return server->requestsFor(statsPath());
    }
    static QString statsPath() { return QStringLiteral("/admin/stats/chosenAnswersAdd"); }

    // The chat page hands the panel the same current nodes once per option node.
    void offer(QList<Node>& nodes) {
        // The pointers lead into the caller's list, so that list has to outlive the panel's use of
        // them and must not grow or shrink meanwhile.
        QList<Node*> pointers;
        for (Node& n : nodes)
            pointers.append(&n);
        for (int i = 0; i < pointers.size(); ++i)
            panel->setupDecision(pointers);
        // The countdown starts as this second ends, so the tests count its time from the return of
        // offer().
        advance(1000);
    }
    // Taps the middle of the 640 px wide stage, 60 px below the panel's top. The 200 ms afterwards
    // count towards a running countdown, which is why later steps read 800 or 4800 instead of 1000
    // or 5000.
    void tapBar() {
        stage()->tap(QPointF(320, panel->y() + 60));
        advance(200);
    }
    // The index follows the order on screen, not the order in which the options were offered.
    // Without a list, or past its last row, the result is nullptr.
    Decision* row(int index) const {
        return panel->decisionList() && index < panel->decisionList()->rows().size()
                   ? panel->decisionList()->rows()[index]
                   : nullptr;
    }
    QList<int> rowIds() const {
        QList<int> ids;
        if (panel->decisionList())
            for (const Decision* r : panel->decisionList()->rows())
                ids.append(r->node().id);
        return ids;
    }
    QString variable(const char* name) {
        const Variable* v = Start::current().variablesModel().getVariableByName(QString::fromUtf8(name));
        return v ? v->value : QStringLiteral("<none>");
    }
    // Changes the value in the model only; the database row keeps what it had. The variable has to
    // exist.
    void setVariable(const char* name, const QString& value) {
        Start::current().variablesModel().getVariableByName(QString::fromUtf8(name))->value = value;
    }

    DecisionContainer* panel = nullptr;
    // One entry for each resolved decision. An invalid QVariant is an entry too and means that no
    // option was chosen, so size and content are checked separately.
    QVariantList resolved;
    QList<QVariantMap> shown;
    QList<QVariantMap> flowReports;
    // Null in tests that never call startServer(); TearDown() uses this to decide whether there
    // are requests to wait for.
    std::unique_ptr<FakeGameServer> server;
};

// The order values are mixed on purpose: offered as 11, 12, 13, the options have to appear as 12,
// 13, 11. A panel that kept the offered order would fail both the row check and the reported list.
QList<Node> threeOptions() {
    return {option(11, {{"text_id", "opt_a"}, {"decision_order", "2"}}),
            option(12, {{"text_id", "opt_b"}, {"decision_order", ""}}),
            option(13, {{"text_id", "opt_c"}, {"decision_order", "1"}})};
}

} // namespace

TEST_F(DecisionPanel, ATouchedOptionResolvesWithItsIdAndIsReported) {
    startServer();
    QList<Node> nodes = threeOptions();
    // At 45 s this countdown cannot run out during the few seconds of the test, but it gives the
    // badge something to show. It sits on the second node only and still holds for the whole
    // decision.
    nodes[1].nodePayload.insert("countdown", "45");

    tapBar(); // no decision yet: nothing opens
    EXPECT_TRUE(shown.isEmpty());

    offer(nodes);
    EXPECT_TRUE(panel->activePrompt()->visible());
    EXPECT_EQ(panel->activePrompt()->activeLabel()->text(), "Schreibe eine Nachricht...");
    EXPECT_EQ(rowIds(), (QList<int>{12, 13, 11})); // "" before "1" before "2"
    EXPECT_FALSE(panel->isListOpen());
    screenshot(QStringLiteral("decision_panel_waiting"));

    tapBar();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(panel->isListOpen());
    EXPECT_FALSE(panel->activePrompt()->visible());
    // The height reported is the list's ground less 0.8 * 126 = 100.8. A ground 400 high gives
    // 299.2, and the wrapper then slides up to y = -299.2, so event and movement have to agree.
    EXPECT_NEAR(shown[0].value("height").toDouble(), panel->decisionList()->bg()->height() - 0.8 * 126, 0.01);
    EXPECT_NEAR(panel->wrapper()->y(), -shown[0].value("height").toDouble(), 0.01);
    EXPECT_NEAR(panel->sendButton()->scaleX(), 2.6, 0.001);
    // Every option is on screen.
    for (const Decision* r : panel->decisionList()->rows()) {
        // Passing nullptr gives the bounds in stage coordinates, so they compare directly with the
        // stage height of 1136.
        const QRectF box = r->getBounds(nullptr);
        EXPECT_GE(box.top(), 0);
        EXPECT_LE(box.bottom(), 1136);
    }
    advance(1000); // the badge's first tick
    screenshot(QStringLiteral("decision_panel_open"));

    stage()->tap(row(1)->getBounds(nullptr).center()); // "Wer bist du?"
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_EQ(resolved[0], QVariant(13));
    EXPECT_EQ(variable("decision_latest"), "13");
    EXPECT_DOUBLE_EQ(panel->wrapper()->y(), 0);
    EXPECT_EQ(panel->decisionList(), nullptr); // the page cleared it

    const auto sent = statsRequests(true);
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject data = sent[0].data.toObject();
    EXPECT_EQ(data.value("node_id").toInt(), 13);
    EXPECT_EQ(data.value("chapter_id").toInt(), 50010);
    // The ids are sent as one string in the order shown on screen, not as a JSON array in the
    // order offered.
    EXPECT_EQ(data.value("list_of_nodes").toString(), "[12,13,11]");
}

// Time since the countdown began: 200 ms from tapBar(), 1200 after the next step with 19 s on the
// badge, 19200 with nothing resolved yet, and 20200 once the 20 s are over.
TEST_F(DecisionPanel, TheCountdownRunningOutResolvesWithNoOption) {
    startServer();
    QList<Node> nodes = {option(21, {{"text_id", "opt_a"}, {"countdown", "20"}}),
                         option(22, {{"text_id", "opt_b"}})};
    offer(nodes);
    EXPECT_EQ(panel->decisionCountdown(), 20);
    tapBar(); // opened: the badge shows
    EXPECT_GT(panel->countdownBadge()->alpha(), 0.9);
    advance(1000);
    EXPECT_EQ(panel->countdownBadge()->cdLabel()->text(), "00:19");

    advance(18000);
    EXPECT_TRUE(resolved.isEmpty());
    advance(1000);
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_FALSE(resolved[0].isValid()); // none chosen
    EXPECT_EQ(variable("decision_latest"), "");
    EXPECT_DOUBLE_EQ(panel->wrapper()->y(), 0);
    EXPECT_TRUE(statsRequests(false).isEmpty());
}

// The nodes are read in order and a later number replaces an earlier one, even when it is 0. Text
// that is no number changes nothing: "30" then "0" ends at 0, while "15" then "x" stays at 15.
TEST_F(DecisionPanel, TheLastNodeWithACountdownSetsIt) {
    struct Case {
        const char* first;
        const char* second;
        int expected;
    };
    for (const Case& c :
         {Case{"30", "0", 0}, Case{"0", "30", 30}, Case{"null", "", 0}, Case{"15", "x", 15}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        resolved.clear();
        // A countdown that ran out leaves "0" in the shared variable, which could cut the next
        // case short.
        setVariable("countdown_bomb", QString());
        QList<Node> nodes = {option(31, {{"text_id", "opt_a"}, {"countdown", c.first}}),
                             option(32, {{"text_id", "opt_b"}, {"countdown", c.second}})};
        offer(nodes);
        EXPECT_EQ(panel->decisionCountdown(), c.expected);
        EXPECT_EQ(panel->countdownBadge()->isRunning(), c.expected > 0);
        // A minute is longer than the longest countdown of 30 s, so a case that stays unresolved
        // really has none running.
        advance(60000);
        EXPECT_EQ(resolved.size(), c.expected > 0 ? 1 : 0);
        // Cases without a countdown resolve nothing, so the listener never clears their list. For
        // the others this is a second call on an already cleared panel.
        panel->cleanupDecisionList(false);
    }
}

// The decision lasts for the smaller of shared and own time, while the badge shows the shared
// time. With 45 shared and 30 own it ends after 30 s, shows 44 after the first second and leaves
// 15. With 12 shared and 30 own it ends after 12 s and leaves 0. An empty variable takes the
// decision's own 20 s.
TEST_F(DecisionPanel, TheSharedCountdownCapsEachDecisionAndKeepsWhatIsLeft) {
    struct Case {
        const char* shared;
        int own;
        int endsAfter;      // seconds until the decision ends by itself
        int firstShown;     // seconds the badge shows one second after the start
        const char* leftAt; // the variable once it ran out
    };
    for (const Case& c :
         {Case{"", 20, 20, 19, "0"}, Case{"45", 30, 30, 44, "15"}, Case{"12", 30, 12, 11, "0"}}) {
        SCOPED_TRACE(std::string("shared '") + c.shared + "', own " + std::to_string(c.own));
        resolved.clear();
        setVariable("countdown_bomb", QString::fromUtf8(c.shared));
        QList<Node> nodes = {option(41, {{"text_id", "opt_a"}, {"countdown", QString::number(c.own)}})};
        offer(nodes);
        tapBar();
        advance(800); // one second after the countdown started
        EXPECT_EQ(panel->countdownBadge()->cdLabel()->text(),
                  QStringLiteral("00:%1").arg(c.firstShown, 2, 10, QChar('0')));
        // One second has passed already, so this stops 1 ms before the end: for 20 s it adds 18999
        // ms and reaches 19999. The single millisecond after it must be the one that resolves.
        advance(qint64(c.endsAfter) * 1000 - 1000 - 1);
        EXPECT_TRUE(resolved.isEmpty());
        advance(1);
        ASSERT_EQ(resolved.size(), 1);
        EXPECT_FALSE(resolved[0].isValid());
        EXPECT_EQ(variable("countdown_bomb"), c.leftAt);
    }
}

// The variable starts empty, so the 20 s of node 51 become the shared time. A tap after 5 s has to
// leave 20 - 5 = 15.
TEST_F(DecisionPanel, AnAnswerLeavesTheSharedTimeThatIsLeft) {
    QList<Node> nodes = {option(51, {{"text_id", "opt_a"}, {"countdown", "20"}}),
                         option(52, {{"text_id", "opt_b"}})};
    offer(nodes);
    tapBar();
    advance(4800); // 5 s after the countdown started
    stage()->tap(row(0)->getBounds(nullptr).center());
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_EQ(variable("countdown_bomb"), "15");
    // The remaining time has to reach the database row as well as the model that variable() reads.
    EXPECT_EQ(value("SELECT value FROM variables WHERE name = 'countdown_bomb'"), "15");
}

TEST_F(DecisionPanel, TheBadgeShowsMinutesWithinTheHour) {
    DecisionCountdown* badge = panel->countdownBadge();
    // The shared time has to be set before the start. It is 3725 s, less than the 4000 s asked
    // for, so it is what the badge counts: after one second 3724 s are left, which is 1:02:04, and
    // the label drops the hour.
    setVariable("countdown_bomb", QString::number(3600 + 2 * 60 + 5));
    badge->startCountdown(4000, [] {});
    EXPECT_EQ(badge->cdLabel()->text(), "");
    advance(1000);
    EXPECT_EQ(badge->cdLabel()->text(), "02:04");
    // Stops the badge so that its callback does not stay pending when the test ends.
    badge->removeCountdown();
}

// The sign decides the direction: 25 on a balance of 40 gives 65, and -30 gives 10. A charge of 50
// is more than 40, so nothing is taken and the decision stays open. Zero and empty cost nothing,
// and the price counts for type "decision" only. Prices arrive as strings or as numbers.
TEST_F(DecisionPanel, APriceIsSettledAfterTheChoiceIsReported) {
    startServer();
    struct Case {
        const char* name;
        QString type;
        QJsonValue bitcoins;
        int balance;
        bool resolves;
        int balanceAfter;
    };
    const QList<Case> cases = {
        {"zero", "decision", "0", 40, true, 40},
        {"empty", "decision", "", 40, true, 40},
        {"paid to the player", "decision", "25", 40, true, 65},
        {"charged", "decision", -30, 40, true, 10},
        {"too dear", "decision", "-50", 40, false, 40},
        {"a stop option has no price", "stop", "-50", 40, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server keeps requests across cases, and the check below expects exactly one.
        server->clearRequests();
        resolved.clear();
        Start::current().settingsModel().setSetting(QStringLiteral("currency"), c.balance);
        // A stop option takes its text from text_token, the other options from text_id.
        const char* key = c.type == QLatin1String("stop") ? "text_token" : "text_id";
        // The price is on the first option only; the second stays free so that a declined choice
        // has a way out.
        QList<Node> nodes = {option(61, {{key, "opt_a"}, {"bitcoins", c.bitcoins}}, c.type),
                             option(62, {{key, "opt_b"}}, c.type)};
        offer(nodes);
        tapBar();
        stage()->tap(row(0)->getBounds(nullptr).center());
        EXPECT_EQ(Start::current().settingsModel().getSetting(QStringLiteral("currency")).toInt(),
                  c.balanceAfter);
        EXPECT_EQ(resolved.size(), c.resolves ? 1 : 0);
        // Affordable or not, the choice is reported and noted.
        const auto sent = statsRequests(true);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].data.toObject().value("node_id").toInt(), 61);
        EXPECT_EQ(variable("decision_latest"), "61");
        if (!c.resolves) {
            // Declined: still open and tappable, no countdown, no event; a free option goes once
            // the player has said no to getting more currency.
            EXPECT_TRUE(panel->isListOpen());
            ASSERT_TRUE(app->popup() && app->popup()->visible()) << "the missing-currency question";
            app->hidePopup();
            // Without this the report of the declined choice would be counted again with that of
            // the free option.
            server->clearRequests();
            stage()->tap(row(1)->getBounds(nullptr).center());
            ASSERT_EQ(resolved.size(), 1);
            EXPECT_EQ(resolved[0], QVariant(62));
            const auto after = statsRequests(true);
            ASSERT_EQ(after.size(), 1);
            EXPECT_EQ(after[0].data.toObject().value("node_id").toInt(), 62);
        }
        // The declined case has a list of its own and the others are already cleared; either way
        // the next case starts from an empty panel.
        panel->cleanupDecisionList(false);
        // Each case expects "61" here, so a value left by the previous case would hide a choice
        // that was not noted.
        setVariable("decision_latest", QString());
    }
}

// The hook switches the panel to choosing by itself. Each option it passes over is reported as a
// branch still to be taken: if 12 is chosen, the reports name 11 and 13.
TEST_F(DecisionPanel, TheFlowTestTakesARandomOptionAtOnceAndReportsTheOthers) {
    startServer();
    AppServices::hooks().ablauftestActive = [] { return true; };
    QList<int> chosen;
    for (int run = 0; run < 2; ++run) {
        resolved.clear();
        flowReports.clear();
        // Seeding with the same number before each run makes the random choice repeatable, which
        // the comparison after the loop relies on.
        Config::getInstance()->seed(7);
        QList<Node> nodes = threeOptions();
        // Gives the decision a countdown so that the check for a badge at rest means something:
        // the automatic answer has to come without one running.
        nodes[0].nodePayload.insert("countdown", "20");
        // offer() would move the clock on by a whole second, and this test has to look at 99 and
        // 100 ms.
        QList<Node*> pointers;
        for (Node& n : nodes)
            pointers.append(&n);
        // Three calls, one for each option node as on the chat page, have to end in a single
        // answer.
        for (int i = 0; i < 3; ++i)
            panel->setupDecision(pointers);
        advance(99);
        EXPECT_TRUE(resolved.isEmpty());
        advance(1); // skip-delay: the set-up finishes after 0.1 s and answers at once
        ASSERT_EQ(resolved.size(), 1);
        const int id = resolved[0].toInt();
        chosen.append(id);
        QList<int> branches;
        for (const QVariantMap& report : flowReports) {
            EXPECT_EQ(report.value("kind").toString(), "abzweigung");
            branches.append(report.value("node_id").toInt());
        }
        QList<int> others = {11, 12, 13};
        others.removeAll(id);
        // Only the set of reported branches matters here, so they are sorted before the comparison
        // with the ascending list.
        std::sort(branches.begin(), branches.end());
        EXPECT_EQ(branches, others);
        EXPECT_FALSE(panel->countdownBadge()->isRunning());
    }
    EXPECT_EQ(chosen[0], chosen[1]);             // the seed replays the choice
    EXPECT_TRUE(statsRequests(false).isEmpty()); // no statistics from the flow test
}

TEST_F(DecisionPanel, ATypedNameIsTrimmedCapitalisedAndStored) {
    // The callback gets this very node back by address, so it has to live until the answer has
    // come.
    Node node = option(71, {{"inputtype", "username"}, {"text_id", "ask_name"}}, QStringLiteral("codeinput"));
    QList<QString> values;
    panel->showUsernameInput(&node, [&](Node* n, const QString& v) {
        EXPECT_EQ(n, &node);
        values.append(v);
    });
    ui::TextInput* input = panel->textInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->maxChars(), 32);
    EXPECT_TRUE(panel->textInputPrompt()->visible());
    EXPECT_EQ(panel->textInputPrompt()->text(), "Dein Vorname");
    EXPECT_EQ(panel->activePrompt()->displayMode(), "notext");
    EXPECT_FALSE(panel->confirmButton()->enabled());

    // Blanks only: the send button stays off and Enter brings the popup; nothing is stored.
    input->insertText(QStringLiteral("   "));
    EXPECT_FALSE(panel->confirmButton()->enabled());
    // Enter does not go through the disabled button, so blank input has to be caught on this path
    // as well.
    stage()->injectKey(Qt::Key_Return, QStringLiteral("\r"));
    settle();
    ASSERT_NE(app->popup(), nullptr);
    EXPECT_TRUE(app->popup()->visible());
    EXPECT_EQ(app->popup()->label()->text(), "Bitte gib deinen Vornamen ein.");
    EXPECT_TRUE(values.isEmpty());
    EXPECT_TRUE(Start::current().settingsModel().getSetting(QStringLiteral("username")).isNull());
    app->hidePopup();

    // A contact's name is refused.
    input->setText(QString());
    // Blanks around the name and a small first letter must not get past the comparison with the
    // contact Lena.
    input->insertText(QStringLiteral(" lena "));
    tap(panel->confirmButton());
    settle();
    EXPECT_EQ(app->popup()->label()->text(), "Diesen Namen trägt schon jemand.");
    EXPECT_TRUE(values.isEmpty());
    app->hidePopup();

    input->setText(QString());
    input->setFocus();
    // The blanks at both ends go, the first letter becomes a capital and the rest small: "  mAX  "
    // turns into "Max".
    input->insertText(QStringLiteral("  mAX  "));
    EXPECT_FALSE(panel->textInputPrompt()->visible());
    EXPECT_TRUE(panel->confirmButton()->enabled());
    screenshot(QStringLiteral("decision_panel_name_input"));
    tap(panel->confirmButton());
    settle();
    // A name is read only after settle() and a clock step of 0 ms, whereas the tests for typed
    // answers read the value right after the key.
    advance(0);
    ASSERT_EQ(values, QList<QString>{"Max"});
    EXPECT_EQ(Start::current().settingsModel().getSettingString(QStringLiteral("username")), "Max");
    EXPECT_EQ(value("SELECT username FROM settings"), "Max");
    EXPECT_EQ(variable("usernamesound"), "0");
    // The placeholder in the text has to be filled with the new name without a restart.
    EXPECT_EQ(Start::current().langModel().getLang(QStringLiteral("greet")), "Hallo Max!");

    advance(1000); // the input goes a second after the answer
    EXPECT_EQ(panel->textInput(), nullptr);
    EXPECT_EQ(panel->activePrompt()->displayMode(), "default");

    // A second name replaces the first everywhere.
    panel->showUsernameInput(&node, [&](Node*, const QString& v) { values.append(v); });
    // Capitals after the first letter are lowered too, so "ANNA" becomes "Anna".
    panel->textInput()->insertText(QStringLiteral("ANNA"));
    stage()->injectKey(Qt::Key_Return, QStringLiteral("\r"));
    settle();
    advance(0);
    EXPECT_EQ(values, (QList<QString>{"Max", "Anna"}));
    EXPECT_EQ(Start::current().langModel().getLang(QStringLiteral("greet")), "Hallo Anna!");
}

// The limit counts the raw text, before trimming. The first insert has 21 characters, so 11 of the
// 40 x fit in to make 32. Trimming then removes the two leading blanks and 30 characters remain;
// the blank before the x stays because it is no longer at the end.
TEST_F(DecisionPanel, ATypedAnswerIsTrimmedCappedAndNeverBlank) {
    Node node =
        option(81, {{"inputtype", "decisionfield"}, {"text_id", "ask_name"}}, QStringLiteral("codeinput"));
    QList<QString> values;
    panel->showUsernameInput(&node, [&](Node*, const QString& v) { values.append(v); });
    ui::TextInput* input = panel->textInput();
    input->setFocus();

    // A single blank and Enter give no answer, and the input has to stay so that the player can go
    // on typing.
    stage()->injectKey(Qt::Key_Space, QStringLiteral(" "));
    stage()->injectKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_NE(panel->textInput(), nullptr);

    // Typed text stays plain text, and the 33rd character is not taken.
    input->setText(QString());
    input->insertText(QStringLiteral("  <b>nein</b> & mehr "));
    input->insertText(QString(40, QChar('x')));
    EXPECT_EQ(input->text().size(), 32);
    EXPECT_TRUE(input->displayText().startsWith(QStringLiteral("  <b>nein</b> & mehr ")));
    stage()->injectKey(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0], QStringLiteral("<b>nein</b> & mehr ") + QString(11, QChar('x')));
}

// The first input is due to be removed 1000 ms after its answer. The second request comes at 500
// ms, and the clock then runs to 1500 ms, past that moment. A removal that took whichever input is
// current would leave the second request without one.
TEST_F(DecisionPanel, ASecondRequestSoonAfterTheFirstKeepsAWorkingInput) {
    Node first =
        option(91, {{"inputtype", "decisionfield"}, {"text_id", "opt_a"}}, QStringLiteral("codeinput"));
    Node second =
        option(92, {{"inputtype", "decisionfield"}, {"text_id", "ask_name"}}, QStringLiteral("codeinput"));
    QList<int> answered;
    panel->showUsernameInput(&first, [&](Node* n, const QString&) { answered.append(n->id); });
    panel->textInput()->insertText(QStringLiteral("eins"));
    stage()->injectKey(Qt::Key_Return, QStringLiteral("\r"));
    advance(500);
    panel->showUsernameInput(&second, [&](Node* n, const QString&) { answered.append(n->id); });
    EXPECT_EQ(panel->textInputPrompt()->text(), "Dein Vorname");
    advance(1000); // the first request's removal must not take the second's input
    ASSERT_NE(panel->textInput(), nullptr);
    panel->textInput()->insertText(QStringLiteral("zwei"));
    tap(panel->confirmButton());
    // Each answer has to reach the callback of its own request with its own node.
    EXPECT_EQ(answered, (QList<int>{91, 92}));
}

// With a balance of 10 the charges of 30 and 25 are out of reach, which leaves the free option 72.
// With 40 each one can be paid on its own, so all three are allowed. With no free option and only
// 10, the panel still picks one and the question about missing currency appears instead of an
// answer.
TEST_F(DecisionPanel, TheFlowTestTakesOnlyOptionsThePlayerCanPayFor) {
    startServer();
    AppServices::hooks().ablauftestActive = [] { return true; };
    struct Case {
        const char* name;
        int balance;
        QList<int> allowed;
    };
    const Case cases[] = {
        {"only the free option when the currency is short", 10, {72}},
        {"any option when every one can be paid", 40, {71, 72, 73}},
        {"one of all when none can be paid", 10, {71, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case is recognised by its list of allowed ids, so changing that list changes
        // which branch below is taken.
        const bool noneFree = c.allowed == QList<int>{71, 73};
        // One seed could hit an allowed option by chance; six different ones make a choice that
        // ignores the balance likely to show.
        for (quint32 seed = 1; seed <= 6; ++seed) {
            resolved.clear();
            Config::getInstance()->seed(seed);
            // Set again for each seed because a chosen option may have charged the balance in the
            // run before.
            Start::current().settingsModel().setSetting(QStringLiteral("currency"), c.balance);
            QList<Node> nodes = {
                option(71, {{"text_id", "opt_a"}, {"bitcoins", -30}}, "decision"),
                option(72, {{"text_id", "opt_b"}, {"bitcoins", noneFree ? -20 : 0}}, "decision"),
                option(73, {{"text_id", "opt_c"}, {"bitcoins", "-25"}}, "decision")};
            // The free option has to go before the addresses are taken, since removing an element
            // moves the ones behind it.
            if (noneFree) nodes.removeAt(1);
            QList<Node*> pointers;
            for (Node& n : nodes)
                pointers.append(&n);
            panel->setupDecision(pointers);
            advance(100);
            if (noneFree) {
                EXPECT_TRUE(resolved.isEmpty()) << "the missing-currency question waits";
                // The question is closed before the clean-up so that the next seed does not start
                // with it still on screen.
                app->hidePopup();
            } else {
                ASSERT_EQ(resolved.size(), 1);
                EXPECT_TRUE(c.allowed.contains(resolved[0].toInt())) << resolved[0].toInt();
            }
            panel->cleanupDecisionList(false);
        }
    }
}

// No key or tap is sent: the request alone has to deliver the name through the same callback a
// player's input would use.
TEST_F(DecisionPanel, TheFlowTestAnswersANameByItself) {
    AppServices::hooks().ablauftestActive = [] { return true; };
    Node node = option(95, {{"inputtype", "username"}, {"text_id", "ask_name"}}, QStringLiteral("codeinput"));
    QList<QString> values;
    panel->showUsernameInput(&node, [&](Node*, const QString& v) { values.append(v); });
    settle();
    advance(0);
    EXPECT_EQ(values, QList<QString>{"Ablauftest"});
}

// Three lines make a row 150 high; the smaller or unreadable counts listed here give 100. The
// plain countrows counts for "de", while "en" and "fr" read a key with their own suffix. So "en"
// with only countrows stays at 100, as does "it".
TEST_F(DecisionPanel, OptionRowsFollowTheirLinesTextsAndSmileys) {
    struct Case {
        const char* language;
        QJsonObject payload;
        double height;
    };
    const QList<Case> cases = {
        {"de", {{"countrows", "3"}}, 150},    {"de", {{"countrows", "0"}}, 100},
        {"de", {{"countrows", ""}}, 100},     {"en", {{"countrows_en", "3"}}, 150},
        {"en", {{"countrows", "3"}}, 100},    {"fr", {{"countrows_fr", "2x"}}, 100},
        {"fr", {{"countrows_fr", "2"}}, 100}, {"it", {{"countrows", "3"}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + QJsonDocument(c.payload).toJson().toStdString());
        EXPECT_DOUBLE_EQ(Decision::rowHeightFor(option(1, c.payload), QString::fromUtf8(c.language)),
                         c.height);
    }

    // A single option has no line; a smiley without text is drawn large.
    QList<Node> nodes = {option(101, {{"text_id", "no_such_text"}, {"text_smiley", "decision_cd"}})};
    offer(nodes);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->line(), nullptr);
    EXPECT_EQ(row(0)->decision_label()->text(), "");
    ASSERT_NE(row(0)->smileySprite(), nullptr);
    EXPECT_DOUBLE_EQ(row(0)->smileySprite()->getChildAt(0)->width(), 92);

    // With more, every row has its line; three smileys after a text are small.
    nodes = {option(102, {{"text_id", "opt_a"}, {"text_smiley", "decision_cd"}, {"text_smileycount", "3"}}),
             option(103, {{"text_id", "opt_markup"}})};
    // This second offer follows the first without a clean-up in between, so the new options have
    // to replace the old row.
    offer(nodes);
    EXPECT_NE(row(0)->line(), nullptr);
    EXPECT_NE(row(1)->line(), nullptr);
    // The count is asserted first because the next line reaches for the third child.
    ASSERT_EQ(row(0)->smileySprite()->numChildren(), 3);
    EXPECT_DOUBLE_EQ(row(0)->smileySprite()->getChildAt(2)->width(), 46);
    EXPECT_EQ(row(1)->decision_label()->text(), "<i>leise</i> & laut"); // content text stays plain text
}

TEST_F(DecisionPanel, TheAnswerStyleRecoloursTheOpenList) {
    QList<Node> nodes = threeOptions();
    offer(nodes);
    tapBar();
    ThemesModel* themes = &Start::current().themesModel();
    // QColor::rgb() sets the alpha byte to 0xFF, while the theme colours are compared as plain
    // RGB. The mask turns 0xFF102030 into 0x102030.
    const auto rgb = [](const QColor& c) { return c.rgb() & 0xFFFFFFu; };
    EXPECT_EQ(rgb(panel->decisionList()->bg()->color()), themes->getUint("DecisionContainer.BackgroundDark"));
    // The list is already open and is not offered again, so the change has to reach the existing
    // ground, the panel and the row labels.
    Start::current().settingsModel().changeAnswerstyle(QStringLiteral("light"));
    EXPECT_EQ(rgb(panel->decisionList()->bg()->color()),
              themes->getUint("DecisionContainer.BackgroundLight"));
    EXPECT_EQ(rgb(panel->bg()->color()), themes->getUint("DecisionContainer.BackgroundLight"));
    EXPECT_EQ(rgb(row(0)->decision_label()->format().color), themes->getUint("Decision.LabelLight"));
}

TEST_F(DecisionPanel, TheLiveModeChangesThePromptAndTheIcon) {
    panel->setDisplayMode(QStringLiteral("chat_kind"));
    EXPECT_EQ(panel->activePrompt()->activeLabel()->text(), QStringLiteral("Liveübertragung"));
    // The clock has not moved since the mode was set, so the live text has to be fully visible at
    // once and not fade in.
    EXPECT_DOUBLE_EQ(panel->activePrompt()->activeLabel()->alpha(), 1);
    EXPECT_TRUE(panel->activePrompt()->visible());
    screenshot(QStringLiteral("decision_panel_live"));
    panel->setDisplayMode(QStringLiteral("default"));
    // One child means that the live icon was removed when the default one came back, not covered
    // by it.
    EXPECT_EQ(panel->sendButton()->numChildren(), 1);
    EXPECT_EQ(panel->sendButton()->displayMode(), "default");
}

// The first fade is interrupted after 100 ms. If anything of it or of the quick hide were still
// pending, it could act on the prompt after the second show().
TEST_F(DecisionPanel, ThePromptShowsAgainAtOnceAfterAQuickHide) {
    DecisionActive* prompt = panel->activePrompt();
    prompt->show();
    advance(100);
    prompt->hide(false);
    EXPECT_FALSE(prompt->visible());
    prompt->show();
    advance(300);
    EXPECT_TRUE(prompt->visible());
    EXPECT_DOUBLE_EQ(prompt->activeLabel()->alpha(), 1);
    // Three more seconds give a late step of the interrupted fade time to show itself.
    advance(3000);
    EXPECT_TRUE(prompt->visible());
}

// A caret says "type here": the field shows none where typing goes nowhere, and the name input
// shows its own only while it has the focus.
TEST_F(DecisionPanel, NoCaretWhereNothingCanBeTyped) {
    // The part of the field before the prompt's text, across its height, as drawn now.
    auto fieldStart = [this] {
        // Stage coordinates are used directly as pixel positions in the rendered image, so the
        // picture has to be at the stage's own scale.
        const QRectF field = panel->activePrompt()->activeLabel()->getBounds(nullptr);
        const QImage frame = stage()->renderToImage();
        QList<QRgb> pixels;
        // Takes 15 heights by 21 columns, 315 pixels, from 24 to 4 px left of the prompt's text.
        // They are read in the same order each time, so two lists can be compared pixel by pixel.
        for (int y = int(field.center().y()) - 14; y <= int(field.center().y()) + 14; y += 2)
            for (int x = int(field.left()) - 24; x < int(field.left()) - 3; ++x)
                pixels << frame.pixel(x, y);
        return pixels;
    };
    auto steadyOverABlink = [&](const char* state) {
        const QList<QRgb> first = fieldStart();
        // Eight steps of 150 ms cover 1200 ms, enough for a caret that switches about every half
        // second to change at least once.
        for (int step = 0; step < 8; ++step) {
            advance(150);
            EXPECT_EQ(fieldStart(), first) << state << ": something blinks at " << (step + 1) * 150 << " ms";
        }
        // A caret that is lit but never blinks would pass the comparisons above; a second colour
        // in the strip gives it away.
        EXPECT_EQ(QSet<QRgb>(first.begin(), first.end()).size(), 1) << state << ": the field's ground only";
    };

    QList<Node> nodes = threeOptions();
    offer(nodes); // waiting: a tap opens the answers, typing does nothing
    advance(400);
    ASSERT_TRUE(panel->activePrompt()->visible());
    steadyOverABlink("waiting for an answer");

    // The waiting decision is cleared first so that the name input starts from an idle panel.
    panel->cleanupDecisionList(false);
    Node node = option(71, {{"inputtype", "username"}, {"text_id", "ask_name"}}, QStringLiteral("codeinput"));
    panel->showUsernameInput(&node, [](Node*, const QString&) {});
    ASSERT_TRUE(panel->textInput()->hasFocus()) << "the name input takes the keys at once";
    // The input takes the focus by itself, so it has to be removed before the strip can be
    // expected to stay still.
    panel->textInput()->clearFocus();
    steadyOverABlink("name input without the focus");
}
