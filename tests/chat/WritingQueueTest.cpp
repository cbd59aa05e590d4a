// The writing queue: the reports of one typed node, in order and in time, on the manual clock.
#include "ChatStage.h"

namespace {

// One WRITING_FINISHED event, with its time in milliseconds since begin() ended.
struct Report {
    qint64 at;
    int node;
    QString status;
};

// Records what the queue reports through the app's event. Each test adds its nodes first, then
// calls begin(), then startWriting(), and moves the clock by hand.
class WritingQueueTest : public ChatStage {
protected:
    // A skipDelays of 1 has the story start with waiting switched off.
    void begin(int skipDelays = 0) {
        settingsRow(skipDelays);
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        start();
        app->addEventListener(App::WRITING_FINISHED, [this](const display::Event& e) {
            const QVariantMap map = e.data.toMap();
            reports.push_back({clock().elapsed() - t0, map.value("node").toMap().value("id").toInt(),
                               map.value("status").toString()});
            // Checked inside the listener, so it holds for each report of each test, not just the
            // last one.
            EXPECT_EQ(map.value("chat_type_id").toInt(), 1);
        });
        // Taken last, so that time spent starting the story does not count in Report::at.
        t0 = clock().elapsed();
    }
    // Dereferences the lookup unchecked, so begin() must have added chat type 1 before this is
    // called.
    QVariantMap anna() const { return *Start::current().chatTypesModel().getTypeById(1); }
    QStringList statuses() const {
        QStringList out;
        for (const Report& r : reports)
            out << r.status;
        return out;
    }
    std::vector<Report> reports;
    qint64 t0 = 0;
};

// Each wait counts from the report before it, and the first from the end of typing. Waits of 0,
// 2000 and 1500 mean reports at typing, typing + 2000 and typing + 3500.
struct PhaseCase {
    const char* payload;
    std::vector<std::pair<qint64, const char*>> expected; // ms after the typing ended, status
};

class WritingQueuePhases : public WritingQueueTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(WritingQueuePhases, ReportsEachPhaseAfterItsWait) {
    addNode(5, "text", GetParam().payload, "writing", 5);
    begin();
    Node* n = node(5);
    // The model gives the delay in seconds, the clock runs in milliseconds.
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*n) * 1000;
    ASSERT_GT(typing, 0);
    Start::current().writingQueue().startWriting(anna(), n);
    EXPECT_EQ(n->status, NodeStatus::Open) << "the node stays current but is no longer typed";
    EXPECT_EQ(value("SELECT status FROM nodes WHERE id = 5"), "open");
    // One millisecond short of the typing time nothing may be reported; the next one completes it,
    // so a first wait of 0 is already due.
    advance(typing - 1);
    EXPECT_TRUE(reports.empty());
    advance(1);
    qint64 passed = typing;
    for (const auto& [after, status] : GetParam().expected) {
        advance(after);
        passed += after;
        ASSERT_FALSE(reports.empty());
        // The time is compared exactly, so a report that came early within the wait fails here as
        // well as a late one.
        EXPECT_EQ(reports.back().at, passed);
        EXPECT_EQ(reports.back().status, QString::fromUtf8(status));
    }
    advance(60000);
    EXPECT_EQ(reports.size(), GetParam().expected.size()) << "nothing more after the last report";
    EXPECT_TRUE(Start::current().writingQueue().writingQueue().empty());
}

// A cancel without a repeat ends in "removed", a repeat ends in "finished". Delays count as
// strings or numbers, with fractions ("1.5" is 1500 ms), and text such as "abc" counts as no
// delay.
INSTANTIATE_TEST_SUITE_P(
    Phases, WritingQueuePhases,
    ::testing::Values(
        PhaseCase{R"({"text_id":"x"})", {{0, "finished"}}},
        PhaseCase{R"({"text_id":"x","delay_writecancel":"2","delay_writerepeat":"0"})",
                  {{0, "writecancel"}, {2000, "removed"}}},
        PhaseCase{R"({"text_id":"x","delay_writecancel":"2","delay_writerepeat":"1.5"})",
                  {{0, "writecancel"}, {2000, "writerepeat"}, {1500, "finished"}}},
        PhaseCase{R"({"text_id":"x","delay_writerepeat":3})", {{0, "writerepeat"}, {3000, "finished"}}},
        PhaseCase{R"({"text_id":"x","delay_writecancel":"","delay_writerepeat":"abc"})", {{0, "finished"}}}));

TEST_F(WritingQueueTest, SkippedDelaysReportFinishedInsideTheCallEvenForACancelledMessage) {
    addNode(5, "text", R"({"text_id":"x","delay_writecancel":"3"})", "writing", 5);
    begin(1);
    Start::current().writingQueue().startWriting(anna(), node(5));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, "finished");
    // The clock has not moved since begin(), so the report must have come from within
    // startWriting() itself.
    EXPECT_EQ(reports[0].at, 0);
    EXPECT_TRUE(Start::current().writingQueue().writingQueue().empty());
}

TEST_F(WritingQueueTest, PhasesShrinkWhenSkippingIsSwitchedOnMidway) {
    addNode(5, "text", R"({"text_id":"x","delay_writecancel":"5","delay_writerepeat":"5"})", "writing", 5);
    begin();
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*node(5)) * 1000;
    Start::current().writingQueue().startWriting(anna(), node(5));
    // Switched on after typing began: the typing still takes its full time, but each later phase
    // lasts SKIP_PHASE_MS instead of the payload's 5 seconds.
    Start::current().settingsModel().setSetting("skip_delays", 1);
    advance(typing);
    ASSERT_EQ(statuses(), QStringList({"writecancel"}));
    advance(WritingQueue::SKIP_PHASE_MS);
    advance(WritingQueue::SKIP_PHASE_MS);
    EXPECT_EQ(statuses(), QStringList({"writecancel", "writerepeat", "finished"}));
    EXPECT_EQ(reports.back().at, typing + 2 * WritingQueue::SKIP_PHASE_MS);
}

TEST_F(WritingQueueTest, TwoNodesTypeIndependentlyAndDisposeSilencesTheRest) {
    addNode(5, "text", R"({"text_id":"x"})", "writing", 5);
    addNode(6, "text", R"({"text_id":"y","delay_writerepeat":"4"})", "writing", 5);
    begin();
    const qint64 typing = Start::current().nodesModel().getWritingDelay(*node(5)) * 1000;
    Start::current().writingQueue().startWriting(anna(), node(5));
    Start::current().writingQueue().startWriting(anna(), node(6));
    // The time is that of node 5, and node 6 must be through its typing by then as well; the
    // reports come in the order the nodes were started.
    advance(typing);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].node, 5);
    EXPECT_EQ(reports[0].status, "finished");
    EXPECT_EQ(reports[1].node, 6);
    EXPECT_EQ(reports[1].status, "writerepeat");
    // Node 6 still owes its "finished" 4 seconds after "writerepeat". The 10 seconds that follow
    // would show it if dispose() left the wait running.
    Start::current().writingQueue().dispose();
    advance(10000);
    EXPECT_EQ(reports.size(), 2u);
    Start::current().writingQueue().startWriting(anna(), node(5));
    advance(10000);
    EXPECT_EQ(reports.size(), 2u) << "a disposed queue types nothing";
}

} // namespace
