/*
 * Steps stories through NodesModel::getNextNodes and checks which nodes finish, which open, how
 * long the step waits and what reaches the database. The tests write settings, texts and nodes
 * first, then call start(), and only then step; time moves by hand on a manual clock, so waits are
 * checked to the millisecond. An Answer catches the step's callback and so tells an answer given
 * within the call from one that comes after a wait. Chapter ends leave through the
 * prepareNextChapter relay, and openings are heard as events on the hub. The last test joins these
 * paths and plays a whole story.
 */
#include "NodesTestSupport.h"
#include "app/App.h"
#include "platform/Trace.h"
#include "support/TestHub.h"
#include "support/TraceFile.h"

#include <QTemporaryDir>

namespace {

// What a step handed to its callback, and how often.
struct Answer {
    int calls = 0;
    // Empty before the first call, but also after a call that reports no nodes, so it has to be
    // read together with calls.
    std::optional<NodeList> nodes;
    // The callback keeps the address of this Answer. The object must stay where it is until the
    // step has answered or its wait is gone, because a waiting step calls back from a later
    // advance().
    NodesCallback cb() {
        return [this](std::optional<NodeList> n) {
            ++calls;
            nodes = std::move(n);
        };
    }
};

class SteppingTest : public StoryTest {
protected:
    // Parent 1 -> child 2 in chat 1; the parent's payload and the child's type as given.
    void chain(const QString& parentPayload, const char* childType = "text", int childChat = 1) {
        // The values after the payload are status, chapter, chat, sort and clock time. The
        // temporary byte array lives until the end of the statement, which covers the call.
        addNode(1, "text", parentPayload.toUtf8().constData(), "open", 50000, 1, 1, "10:00");
        addNode(2, childType, "{}", "closed", 50000, childChat);
    }
};

struct WaitCase {
    const char* speed;
    bool newBlock; // the chat page says the child opens a new block of messages
    // Raw JSON text, so the inner quotes decide whether the payload holds a string or a number;
    // the rows use both forms.
    const char* delayAfter;
    int textLength; // 0: no text_id
    // Milliseconds from the step to its answer; 0 means that the step answers within the call.
    qint64 wait;
};

// The wait is delay_after in milliseconds plus the text length times a rate, which depends on the
// writing speed and on whether a new block opens. Several rows use 0.01 because a delay of 0 would
// switch the whole wait off, text included, while 10 ms keeps the text part visible. The cap
// applies to the text part alone, before the delay is added: 100000 + 500 = 100500.
const WaitCase kWaitCases[] = {
    {"normal", false, "\"0.01\"", 50, 1810},      // 10 + 50 x 36
    {"normal", true, "\"0.01\"", 50, 4000},       // 10 + 50 x 46, raised to the row's 4000
    {"normal", true, "\"2\"", 100, 6600},         // 2000 + 100 x 46
    {"faster", false, "1", 10, 1240},             // 1000 + 10 x 24
    {"fastest", true, "\"0.5\"", 10, 2000},       // 500 + 220, raised to 2000
    {"fastest", false, "\"0.5\"", 10000, 100500}, // the text part is held at 100000
    {"normal", false, "\"3\"", 0, 3000},          // no text
    {"weird", false, "\"0.01\"", 50, 1810},       // an unknown speed reads as normal
    {"normal", false, "\"0\"", 500, 0},           // no delay_after: no wait, whatever the text
    {"normal", false, "\"-2\"", 500, 0},
};

// WithParamInterface is used and not TestWithParam, since the fixture already has the test base
// class and must not inherit it twice.
class SteppingWaitTest : public SteppingTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SteppingWaitTest, TheWaitAfterANodeByWritingSpeedAndSender) {
    const WaitCase& c = GetParam();
    SCOPED_TRACE(std::string(c.speed) + (c.newBlock ? " new block " : " same block ") + c.delayAfter + " " +
                 std::to_string(c.textLength));
    settingsRow("de", c.speed);
    addText("msg", QString(c.textLength, QLatin1Char('x')));
    // Both values go into one arg() call, so a percent sign inside the first could not be taken
    // for the second placeholder. With length 0 the text_id key is left out altogether.
    chain(QStringLiteral(R"({"children":[2],"delay_after":%1%2})")
              .arg(c.delayAfter, c.textLength ? QStringLiteral(R"(,"text_id":"msg")") : QString()));
    start();
    int asked = 0;
    // The relay answers for the chat page. The count shows that the step asks once per wait, which
    // also holds for the row without a text.
    NodesModel::relays().isNextNodeNewType = [&](const Node& child) {
        EXPECT_EQ(child.id, 2);
        ++asked;
        return c.newBlock;
    };
    Answer a;
    // The return value is filled only if the step can answer at once. While it waits the caller
    // gets an empty optional, and the nodes arrive through the callback alone.
    const std::optional<NodeList> returned = nodes->getNextNodes(node(1), NodeList{&node(1)}, false, a.cb());
    EXPECT_EQ(node(1).status, NodeStatus::Finished) << "finished before the wait";
    // No delay means that the nodes are returned and the callback has run before getNextNodes
    // comes back.
    if (c.wait == 0) {
        ASSERT_TRUE(returned.has_value());
        EXPECT_EQ(a.calls, 1);
        return;
    }
    EXPECT_FALSE(returned.has_value());
    EXPECT_EQ(asked, 1);
    // Stopping one millisecond short and then adding it pins the wait exactly: for 1810, nothing
    // has happened at 1809 and the answer comes at 1810. Until then the child stays closed, so it
    // opens at the end of the wait and not at the step.
    advance(c.wait - 1);
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(node(2).status, NodeStatus::Closed);
    advance(1);
    ASSERT_EQ(a.calls, 1);
    ASSERT_TRUE(a.nodes.has_value());
    EXPECT_EQ(ids(*a.nodes), QList<int>{2});
    EXPECT_EQ(node(2).status, NodeStatus::Writing);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingWaitTest, ::testing::ValuesIn(kWaitCases));

// The two ways to skip the delays: the setting skip_delays, and a running flow test.
enum class SkipMode { Setting, FlowTest };

class SteppingSkipDelayTest : public SteppingTest, public ::testing::WithParamInterface<SkipMode> {};

TEST_P(SteppingSkipDelayTest, SkipDelayModeOpensWithinTheCall) {
    const bool setting = GetParam() == SkipMode::Setting;
    settingsRow("de", "normal", setting ? 1 : 0);
    // Only one of the two switches is on in each run, so each has to skip the delays by itself.
    if (!setting) AppServices::hooks().ablauftestActive = [] { return true; };
    // With the 30 seconds in force the step would return an empty optional, so a filled one shows
    // that the delay was skipped.
    chain(R"({"children":[2],"delay_after":"30","text_id":"x"})");
    start();
    Answer a;
    const std::optional<NodeList> returned = nodes->getNextNodes(node(1), NodeList{&node(1)}, false, a.cb());
    ASSERT_TRUE(returned.has_value());
    EXPECT_EQ(ids(*returned), QList<int>{2});
    EXPECT_EQ(a.calls, 1);
    // Typing is skipped as well; the shortest time in kTypingCases is 1 second, so 0 comes from
    // the skip mode.
    EXPECT_EQ(nodes->getWritingDelay(node(2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SteppingSkipDelayTest,
                         ::testing::Values(SkipMode::Setting, SkipMode::FlowTest),
                         [](const ::testing::TestParamInfo<SkipMode>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, hence plain words.
                             return info.param == SkipMode::Setting ? "Setting" : "FlowTest";
                         });

TEST_F(SteppingTest, SiblingsOpenTogetherWithOneSortAndTheirOwnStatus) {
    settingsRow("de", "normal", 0, 41);
    // The children are out of order and name 2 twice, so that sorting and dropping duplicates both
    // show in the result.
    addNode(1, "text", R"({"children":[5,4,3,2,2,6]})", "open", 50000, 1, 41, "10:00");
    addNode(2, "decision", R"({"time":"08:00"})");
    // delay_busy matters by type: this text opens as Writing despite it, while node 4, a delay
    // with the same value, opens as Waiting. Node 5 is a delay with "0" and opens as Open.
    addNode(3, "text", R"({"delay_busy":"2"})");
    addNode(4, "delay", R"({"delay_busy":"2"})");
    // The only sibling in chat 2. The event must list both chats, and chat 1 once although four of
    // the nodes belong to it.
    addNode(5, "delay", R"({"delay_busy":"0"})", "closed", 50000, 2);
    addNode(6, "cancelwrite");
    start();
    QVariantMap opened;
    testsupport::hub()->addEventListener(
        NodesModel::NODES_OPENED, [&](const display::Event& e) { opened = e.data.toMap(); }, nodes);
    Answer a;
    nodes->getNextNodes(node(1), std::nullopt, false, a.cb());
    ASSERT_EQ(a.calls, 1);
    // Store order (by id here), each child once.
    EXPECT_EQ(ids(*a.nodes), (QList<int>{2, 3, 4, 5, 6}));
    // Index i belongs to the node with id i + 2, in the order 2 to 6.
    const NodeStatus statuses[] = {NodeStatus::Open, NodeStatus::Writing, NodeStatus::Waiting,
                                   NodeStatus::Open, NodeStatus::Writing};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(node(i + 2).status, statuses[i]) << i + 2;
        // The siblings share one opening number, the stored 41 plus one, and the setting moves up
        // by one and not by five.
        EXPECT_EQ(node(i + 2).sort, 42) << i + 2;
        EXPECT_TRUE(node(i + 2).hasClock()) << i + 2;
    }
    // The payload's own time is taken as the start time of the node.
    EXPECT_EQ(node(2).date_start, "08:00");
    EXPECT_EQ(settings->getSettingInt("node_sort"), 42);
    EXPECT_EQ(node(1).status, NodeStatus::Finished) << "without a list the node itself";
    EXPECT_EQ(opened.value("node_ids").toList().size(), 5);
    EXPECT_EQ(opened.value("chat_type_ids").toList(), (QVariantList{1, 2}));

    // The checks above read the model's records; the rows are compared after the pending writes
    // have gone out.
    settle();
    // The inner ORDER BY passes the rows on by id, which is the order of the expected string.
    EXPECT_EQ(
        db.value("SELECT group_concat(id || status || sort, ' ') FROM (SELECT * FROM nodes ORDER BY id)"),
        "1finished41 2open42 3writing42 4waiting42 5open42 6writing42");
    EXPECT_EQ(db.value("SELECT node_sort FROM settings"), "42");
}

// A model dropped before its writes went out still hands over the opening number and the clock
// the step marked, with the values they had then.
TEST_F(SteppingTest, AModelDroppedAfterAStepStillWritesItsOpeningNumberAndClock) {
    settingsRow("de", "normal", 0, 41);
    addNode(1, "text", R"({"children":[2]})", "open", 50000, 1, 41, "10:00");
    addNode(2, "text", R"({"time":"08:00"})");
    start();
    nodes->getNextNodes(node(1));
    // The story clock now stands five seconds past the 08:00 of the opened node, while the node
    // itself keeps 08:00 as its start.
    EXPECT_EQ(settings->getSettingString("node_time"), "08:00:05");
    // No settle() comes between the step and quit(), so the writes are still waiting when the
    // model goes. An earlier settle() would leave nothing to hand over.
    quit();
    GameStage::settle();
    EXPECT_EQ(db.value("SELECT node_sort || ' ' || node_time FROM settings"), "42 08:00:05");
    EXPECT_EQ(db.value("SELECT status || sort || ' ' || date_start FROM nodes WHERE id = 2"),
              "writing42 08:00");
}

// Without a listener the events carry no record, yet the hub's event is dispatched and traced as
// before; listeners added later hear the whole records.
TEST_F(SteppingTest, EventsWithoutAListenerAreStillTraced) {
    // Delays are skipped so that the step opens node 2 within the call, before a listener exists.
    settingsRow("de", "normal", 1);
    chain(R"({"children":[2]})");
    addNode(3, "text", "{}");
    start();
    QTemporaryDir dir;
    const QString path = dir.filePath("trace.jsonl");
    ASSERT_TRUE(platform::Trace::instance().open(path));
    // This dispatch and the step below run before the listeners are added; the second pair of
    // calls runs after.
    nodes->dispatchChatChange(1);
    nodes->getNextNodes(node(1), NodeList{&node(1)});
    QVariantMap opened, changed;
    testsupport::hub()->addEventListener(
        NodesModel::NODES_OPENED, [&](const display::Event& e) { opened = e.data.toMap(); }, nodes);
    nodes->addEventListener(NodesModel::CHAT_CHANGED,
                            [&](const display::Event& e) { changed = e.data.toMap(); });
    nodes->dispatchChatChange(1);
    nodes->openNodes({&node(3)});
    platform::Trace::instance().close();

    QStringList events;
    for (const QJsonObject& line : testsupport::traceLines(path))
        if (line.value("kind").toString() == "event") events << line.value("name").toString();
    // One opening comes from the step, with nobody listening, and one from openNodes. The trace
    // has both.
    EXPECT_EQ(events.count(NodesModel::NODES_OPENED), 2);
    EXPECT_EQ(node(2).status, NodeStatus::Writing);
    // Only node 3 is in the record, since node 2 opened before the listener was there.
    EXPECT_EQ(opened.value("node_ids").toList(), QVariantList{3});
    EXPECT_EQ(opened.value("chat_type_ids").toList(), QVariantList{1});
    EXPECT_EQ(changed.value("chat_type_id").toInt(), 1);
}

struct TypingCase {
    const char* speed;
    const char* type;
    int textLength;
    // A missing key differs from "0": with 100 characters at normal speed "0" gives 4 seconds,
    // while no key gives the minimum of 2.
    const char* delayWriting; // JSON value; nullptr: no key
    int seconds;
};

// The milliseconds beside the rows are the sum before it is cut down to whole seconds, so 7000 ms
// gives 4 and not 7. For texts the sum is length times a rate by speed, plus delay_writing: 100 x
// 70 = 7000 for normal, 40 x 50 + 1500 = 3500 for faster, 10 x 30 + 3000 = 3300 for fastest. At
// 2000 characters, 2000 x 70 = 140000 goes over the limit and is held at 100000.
const TypingCase kTypingCases[] = {
    {"normal", "text", 100, "\"0\"", 4},   // 7000 ms
    {"normal", "text", 100, nullptr, 2},   // no delay_writing: the minimum
    {"normal", "text", 2000, "\"0\"", 58}, // held at 100000 ms
    {"fastest", "text", 10, "3", 1},       // 3300 ms
    {"faster", "textuser", 0, nullptr, 1}, {"faster", "textstatus", 40, "\"1.5\"", 2}, // 2000 + 1500
    {"normal", "image", 500, "5", 2},   // other types: delay_writing alone, 5000 ms
    {"normal", "text", 0, "\"10\"", 5}, // no text: delay_writing alone
};

class SteppingTypingTest : public SteppingTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(SteppingTypingTest, TypingTimesByWritingSpeed) {
    const TypingCase& c = GetParam();
    SCOPED_TRACE(std::string(c.speed) + " " + c.type + " " + std::to_string(c.textLength) + " " +
                 (c.delayWriting ? c.delayWriting : "-"));
    settingsRow("de", c.speed);
    QStringList keys;
    if (c.textLength) {
        addText("msg", QString(c.textLength, QLatin1Char('y')));
        keys << R"("text_id":"msg")";
    }
    if (c.delayWriting) keys << QStringLiteral(R"("delay_writing":%1)").arg(c.delayWriting);
    // With no keys the join is empty and the payload becomes {}, so a key is either written with
    // its value or truly absent.
    addNode(1, c.type, ("{" + keys.join(",") + "}").toUtf8().constData());
    start();
    EXPECT_EQ(nodes->getWritingDelay(node(1)), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingTypingTest, ::testing::ValuesIn(kTypingCases));

struct Case {
    const char* type;
    const char* payload;
    int chapter;
    int skip;
    // Bounds of the pause in milliseconds, both included. Equal values mean a fixed pause;
    // different ones leave the exact moment open.
    qint64 earliest, latest;
};
// An empty children list and a payload without the key both count as a chapter end.
const Case kChapterEndCases[] = {
    {"text", R"({"children":[]})", 50000, 0, 3500, 7500},
    {"text", "{}", 10, 0, 1000, 1000},                                 // the first chapter: 1 s
    {"text", R"({"children":[]})", 10, 1, 0, 0},                       // skip-delay mode: at once (next turn)
    {"filtereffect", R"({"withouttimeout":1})", 50000, 1, 1000, 1000}, // 1 s even then
};

class SteppingChapterEndTest : public SteppingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SteppingChapterEndTest, AChapterEndPausesThenHandsOverOnce) {
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.type) + " chapter " + std::to_string(c.chapter));
    settingsRow("de", "normal", c.skip);
    addNode(1, c.type, c.payload, "open", c.chapter, 1, 1, "10:00");
    start();
    QList<int> handedOver;
    NodesModel::relays().prepareNextChapter = [&](Node& n, int next, bool force) {
        EXPECT_EQ(next, 0);
        EXPECT_FALSE(force);
        handedOver << n.id;
    };
    QVariantMap ended;
    testsupport::hub()->addEventListener(
        NodesModel::CHAPTER_ENDED, [&](const display::Event& e) { ended = e.data.toMap(); }, nodes);
    Answer a;
    // A chapter end answers at once with no nodes: the callback has run, but its list is empty. A
    // step that waits also returns an empty optional, yet its callback has not run.
    EXPECT_FALSE(nodes->getNextNodes(node(1), NodeList{&node(1)}, false, a.cb()).has_value());
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.nodes.has_value());
    EXPECT_TRUE(nodes->isChapterEndPending());
    EXPECT_TRUE(handedOver.isEmpty()) << "never within the step itself";
    // With an earliest time of 0 there is no moment before it to check, and the hand-over is left
    // to the advance below.
    if (c.earliest > 0) {
        advance(c.earliest - 1);
        EXPECT_TRUE(handedOver.isEmpty());
    }
    // Adds what is left up to the latest time. For 3500 to 7500 the clock has moved 3499, so 4001
    // more make 7500; for a fixed 1000 it is 999 and then 1; for skip mode it is advance(0), which
    // is enough to run what is due.
    advance(c.latest - std::max<qint64>(0, c.earliest - 1));
    EXPECT_EQ(handedOver, QList<int>{1});
    EXPECT_EQ(ended.value("node_id").toInt(), 1);
    EXPECT_EQ(ended.value("chapter_id").toInt(), c.chapter);
    // Longer than the longest pause, so a second hand-over would show up.
    advance(10000);
    EXPECT_EQ(handedOver.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingChapterEndTest, ::testing::ValuesIn(kChapterEndCases));

TEST_F(SteppingTest, TwoChapterEndsWithinOnePauseHandOverTheLaterOnly) {
    settingsRow();
    addNode(1, "text", R"({"children":[]})", "open", 50000, 1, 1, "10:00");
    addNode(2, "text", R"({"children":[]})", "open", 60000, 2, 1, "10:00");
    start();
    QList<int> handedOver;
    NodesModel::relays().prepareNextChapter = [&](Node& n, int, bool) { handedOver << n.id; };
    nodes->getNextNodes(node(1), NodeList{&node(1)});
    // 3000 ms is below the shortest pause of 3500, so the first chapter end is still pending when
    // the second arrives and takes its place.
    advance(3000);
    nodes->getNextNodes(node(2), NodeList{&node(2)});
    advance(20000);
    EXPECT_EQ(handedOver, QList<int>{2});
}

TEST_F(SteppingTest, ConditionChildrenLeadToTheChildrenOfTheOneThatHolds) {
    settingsRow();
    // With a score of 7, node 10 asks for more than 9 and fails, while node 11 asks for more than
    // 5 and holds. The step therefore leads to 21, the child of 11, and not to 20.
    addVariable(1, "score", "7");
    addNode(1, "decision", R"({"children":[10,11]})", "open", 50000, 1, 1, "10:00");
    addNode(2, "decision", R"({"children":[10,11]})", "open", 50000, 1, 1, "10:00");
    addNode(10, "condition",
            R"({"variable_id":1,"condition_type":"gt","condition_value":"9","children":[20]})");
    addNode(
        11, "condition",
        R"({"variable_id":1,"condition_type":"gt","condition_value":"5","children":[21],"delay_after":"1"})");
    addNode(20, "text");
    addNode(21, "text");
    start();
    // The status has to be set before the step: a chosen option keeps it, and the other options in
    // the list are finished.
    node(1).status = NodeStatus::Chosen; // the chat page marks the option taken
    Answer a;
    nodes->getNextNodes(node(1), NodeList{&node(1), &node(2)}, false, a.cb());
    EXPECT_EQ(a.calls, 0) << "the condition's own delay after";
    // Nodes 1 and 2 have no delay_after, so this second belongs to condition 11, which delays the
    // step although it is never opened itself.
    advance(1000);
    ASSERT_EQ(a.calls, 1);
    EXPECT_EQ(ids(*a.nodes), QList<int>{21});
    EXPECT_EQ(node(1).status, NodeStatus::Chosen);
    EXPECT_EQ(node(2).status, NodeStatus::Finished);
    EXPECT_EQ(node(10).status, NodeStatus::Closed);
    EXPECT_EQ(node(11).status, NodeStatus::Closed) << "conditions are never current";
    EXPECT_EQ(node(20).status, NodeStatus::Closed);
}

TEST_F(SteppingTest, ConditionsThatLeadBackToThemselvesStopTheBranch) {
    settingsRow("de", "normal", 1);
    addNode(1, "text", R"({"children":[10]})", "open", 50000, 1, 1, "10:00");
    // The two conditions name each other, so the search goes 1, 10, 11 and back to 10 without
    // meeting a node to open. It has to notice the repeat, or the step would never end.
    addNode(10, "condition", R"({"children":[11]})");
    addNode(11, "condition", R"({"children":[10]})");
    start();
    Answer a;
    EXPECT_FALSE(nodes->getNextNodes(node(1), NodeList{&node(1)}, false, a.cb()).has_value());
    // The caller is still told, once and with no nodes, and the ring is recorded as a single
    // fault.
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.nodes.has_value());
    ASSERT_EQ(nodes->contentFaults().size(), 1);
    EXPECT_TRUE(nodes->contentFaults().first().contains("lead back"));
}

TEST_F(SteppingTest, FinishingByTheTypeOfTheNodeSteppedFrom) {
    settingsRow("de", "normal", 1);
    addNode(1, "decision", R"({"children":[9]})", "open", 50000, 1, 1, "10:00");
    addNode(2, "decision", R"({"children":[9]})", "open", 50000, 1, 1, "10:00");
    addNode(3, "text", R"({"children":[9]})", "open", 50000, 1, 2, "10:00");
    addNode(4, "text", R"({"children":[9]})", "removed", 50000, 1, 2, "10:00");
    addNode(5, "text", R"({"children":[9]})", "start", 50000, 1, 0, "10:00");
    addNode(9, "text");
    start();
    // A countdown that ran out: the first option was marked finished; no option is chosen.
    node(1).status = NodeStatus::Finished;
    // Called without a step around it, so that only the finishing is checked. The list holds both
    // options, and having none marked as chosen must not leave one open.
    nodes->finishNode(node(1), NodeList{&node(1), &node(2)});
    EXPECT_EQ(node(1).status, NodeStatus::Finished);
    EXPECT_EQ(node(2).status, NodeStatus::Finished);
    // Without a list a decision finishes nothing.
    node(2).status = NodeStatus::Open;
    // The call above finished node 2, so it is opened again first; otherwise an unchanged status
    // would prove nothing.
    nodes->finishNode(node(2), std::nullopt);
    EXPECT_EQ(node(2).status, NodeStatus::Open);
    // Other types: the list, except removed messages.
    nodes->finishNode(node(3), NodeList{&node(3), &node(4)});
    EXPECT_EQ(node(3).status, NodeStatus::Finished);
    EXPECT_EQ(node(4).status, NodeStatus::Removed);
    // A step from the start node without a list finishes it.
    nodes->getNextNodes(node(5));
    EXPECT_EQ(node(5).status, NodeStatus::Finished);
    EXPECT_EQ(node(9).status, NodeStatus::Writing);
}

TEST_F(SteppingTest, ChildrenThatNameNoNodeStopTheBranchAndAreLoggedOnce) {
    settingsRow("de", "normal", 1);
    addNode(1, "text", R"({"children":[70,71]})", "open", 50000, 1, 1, "10:00");
    addNode(2, "text", R"({"children":[72,3]})", "open", 50000, 1, 1, "10:00");
    addNode(3, "text");
    start();
    QList<int> handedOver;
    NodesModel::relays().prepareNextChapter = [&](Node& n, int, bool) { handedOver << n.id; };
    // The same step runs twice. Children 70 and 71 give one fault each, and the second round must
    // not add them again, so the count stays at 2.
    for (int i = 0; i < 2; ++i) {
        Answer a;
        EXPECT_FALSE(nodes->getNextNodes(node(1), NodeList{&node(1)}, false, a.cb()).has_value());
        EXPECT_EQ(a.calls, 1);
        EXPECT_FALSE(a.nodes.has_value());
    }
    // Longer than the longest chapter-end pause of 7500 ms, so a hand-over wrongly started by the
    // missing children would have come by now.
    advance(10000);
    EXPECT_TRUE(handedOver.isEmpty()) << "no chapter end either";
    EXPECT_EQ(nodes->contentFaults().size(), 2);
    // Some missing: the others open.
    Answer b;
    nodes->getNextNodes(node(2), NodeList{&node(2)}, false, b.cb());
    EXPECT_EQ(ids(*b.nodes), QList<int>{3});
    // The missing child 72 is new and makes the third fault, although the step itself succeeds
    // with node 3.
    EXPECT_EQ(nodes->contentFaults().size(), 3);
    const QStringList lines = nodes->searchMissingNodes();
    EXPECT_EQ(lines.size(), 5);
}

TEST_F(SteppingTest, FetchOnlyChangesNothing) {
    settingsRow();
    addNode(1, "text", R"({"children":[3,2],"delay_after":"5"})", "open", 50000, 1, 1, "10:00");
    addNode(2, "condition");
    addNode(3, "text");
    addNode(4, "text", "{}", "open", 50000, 1, 1, "10:00");
    start();
    Answer a;
    // With the third argument true the step only looks up the children. It ignores the 5 second
    // delay, returns them in store order and hands out condition 2 as it is, without following it.
    const std::optional<NodeList> returned = nodes->getNextNodes(node(1), NodeList{&node(1)}, true, a.cb());
    ASSERT_TRUE(returned.has_value());
    EXPECT_EQ(ids(*returned), (QList<int>{2, 3}));
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(node(1).status, NodeStatus::Open);
    EXPECT_EQ(node(2).status, NodeStatus::Closed);
    EXPECT_FALSE(nodes->hasPendingWrites());
    // A node without children gives an empty list here and not an empty optional, and the lookup
    // does not start a chapter end.
    const std::optional<NodeList> none = nodes->getNextNodes(node(4), std::nullopt, true);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(nodes->isChapterEndPending());
}

TEST_F(SteppingTest, ACallbackIsCalledOnceAlsoForANodeTheStoreLacksOrADroppedModel) {
    settingsRow();
    addNode(1, "text", R"({"children":[2],"delay_after":"1"})", "open", 50000, 1, 1, "10:00");
    addNode(2, "text");
    start();
    Node stranger;
    stranger.id = 999;
    Answer a;
    // Id 999 is not in the store, so there is nothing to step from; the callback still runs, so a
    // caller waiting for it is not left hanging.
    EXPECT_FALSE(nodes->getNextNodes(stranger, std::nullopt, false, a.cb()).has_value());
    EXPECT_EQ(a.calls, 1);

    // A copy of a stored node steps the store's record.
    Node copy = node(1);
    Answer b;
    // Both the node and the list point to the copy, yet the status changes in the store's record.
    // The delay_after of 1 second keeps this step waiting until quit() below.
    nodes->getNextNodes(copy, NodeList{&copy}, false, b.cb());
    EXPECT_EQ(node(1).status, NodeStatus::Finished);
    // The model goes (a reload) while the step waits: the wait goes with it, nothing breaks.
    quit();
    advance(60000);
    EXPECT_EQ(b.calls, 0);
}

TEST_F(SteppingTest, AStoryPlaysHeadlessToItsEndThroughTheEnginesEvents) {
    // Two chapters: a message, a decision with effects, conditions on its variable, the chapter
    // end, the next chapter's start and its end. The driver plays what the events report, as a
    // chat page would, waiting typing times and delays on the manual clock.
    settingsRow("de", "fastest");
    addVariable(1, "courage", "0");
    // The chat starts with a relationship of 40; the additive 10 of decision 3 brings it to the 50
    // checked at the end.
    addChatType(1, 40);
    addText("hi", "Hello there");
    addNode(1, "text", R"({"is_chapterstart":1,"text_id":"hi","delay_writing":"1","children":[2]})", "closed",
            100);
    addNode(2, "text", R"({"text_id":"hi","delay_after":"1","children":[3,4]})", "closed", 100);
    // Taking this option raises courage from 0 to 5. Condition 5 (more than 3) then holds and
    // leads to node 7, while condition 6 (less than 3) fails and node 8 stays closed.
    addNode(3, "decision", R"({"variables":[{"variable_id":1,"change_type":"add","change_val":"5"}],
                              "beziehungsstatus":"10","beziehungsstatus_art":"additiv","children":[5,6]})",
            "closed", 100);
    addNode(4, "decision", R"({"children":[5,6]})", "closed", 100);
    addNode(5, "condition", R"({"variable_id":1,"condition_type":"gt","condition_value":"3","children":[7]})",
            "closed", 100);
    addNode(6, "condition", R"({"variable_id":1,"condition_type":"lt","condition_value":"3","children":[8]})",
            "closed", 100);
    addNode(7, "text", R"({"text_id":"hi","children":[]})", "closed", 100);
    addNode(8, "text", R"({"text_id":"hi","children":[]})", "closed", 100);
    addNode(9, "text", R"({"is_chapterstart":1,"text_id":"hi","children":[]})", "closed", 200);
    start();

    NodeList current;
    QList<int> played;
    // Has to be in place before the first openNodes, because the loop learns what to play only
    // from these events.
    testsupport::hub()->addEventListener(
        NodesModel::NODES_OPENED,
        [&](const display::Event& e) {
            current.clear();
            for (const QVariant& id : e.data.toMap().value("node_ids").toList())
                current << nodes->getNodeById(id.toInt());
        },
        nodes);
    bool ended = false;
    // The end of chapter 100 opens the start node of chapter 200; the end of that one stops the
    // loop.
    NodesModel::relays().prepareNextChapter = [&](Node& n, int, bool) {
        if (n.chapter_id == 100)
            nodes->openNodes({nodes->getChapterstartNode(200)}, true);
        else
            ended = true;
    };
    nodes->openNodes({nodes->getChapterstartNode(100)}, true);

    timekeeping::Clock& clock = timekeeping::Clock::instance();
    const qint64 t0 = clock.elapsed();
    while (!ended) {
        // Nothing to play means that a typing time, a delay or a pause is running, so the clock
        // jumps to the next timer. If no timer is left the story is stuck, and the assertion ends
        // the test where the loop would otherwise run forever.
        if (current.isEmpty()) {
            ASSERT_TRUE(clock.advanceToNext()) << "the story stopped before its end";
            continue;
        }
        // current is emptied before the step and not after it. A step without a delay opens its
        // children within the call, and the listener fills current again; clearing it later would
        // lose them.
        const NodeList playing = std::exchange(current, {});
        Node* n = playing.first();
        played << n->id;
        // The order matters: the choice is marked and its effects applied before the step, because
        // the conditions behind it read the changed variable. Passing the whole list lets the step
        // finish the option not taken.
        if (n->type == NodeType::Decision) {
            n->status = NodeStatus::Chosen;
            nodes->saveNode(*n, Node::STATUS);
            nodes->resolveDecision(*n);
            nodes->getNextNodes(*n, playing);
        } else if (n->status == NodeStatus::Writing) {
            // The writing queue: typing starts, its time passes, then the step.
            n->status = NodeStatus::Open;
            nodes->saveNode(*n, Node::STATUS);
            const NodeList list = playing;
            // The typing time is in seconds and the timer takes milliseconds. The list is captured
            // by value, since the timer fires after this round of the loop has ended.
            clock.singleShot(nodes->getWritingDelay(*n) * 1000,
                             [this, n, list] { nodes->getNextNodes(*n, list); });
        } else {
            // Nodes that are already open, such as the two chapter starts, need no typing and step
            // at once.
            nodes->getNextNodes(*n, playing);
        }
    }
    EXPECT_EQ(played, (QList<int>{1, 2, 3, 7, 9}));
    // Typing of nodes 2 and 7 at 1 s each (fastest), the delay after node 2 (1000 + 11 x 12,
    // above the row's 1000), two chapter-end pauses of 3.5 to 7.5 s; start nodes open without
    // typing.
    const qint64 took = clock.elapsed() - t0;
    EXPECT_GE(took, 2 * 1000 + 1132 + 2 * 3500);
    EXPECT_LE(took, 2 * 1000 + 1132 + 2 * 7500);

    settle();
    EXPECT_EQ(db.value("SELECT group_concat(id || status, ' ') FROM (SELECT * FROM nodes ORDER BY id)"),
              "1finished 2finished 3chosen 4finished 5closed 6closed 7finished 8closed 9finished");
    EXPECT_EQ(db.value("SELECT value FROM variables WHERE id = 1"), "5");
    EXPECT_EQ(db.value("SELECT relationship FROM chat_types WHERE id = 1"), "50");
    // Nodes 3 and 4 open together and share a number, so the openings are 1, 2, 3 with 4, 7 and 9.
    EXPECT_EQ(db.value("SELECT node_sort FROM settings"), "5") << "five openings: two starts, three steps";
}

} // namespace
