// The tester's panel: its run state, what it keeps of the reports, and how it opens new chats.
#include "apps/TestOverlay.h"

#include "app/AppHubTestSupport.h"
#include "platform/display/Button.h"

namespace {

// Starts the game and has the app place the panel, so each test begins with a stopped panel on
// show.
class TestOverlayTest : public HubStage {
protected:
    void SetUp() override {
        HubStage::SetUp();
        // Registered before showAblauftest(), so that the app can make the panel when asked for
        // it.
        TestOverlay::registerFactory();
        start();
        app->showAblauftest(true);
        panel = dynamic_cast<TestOverlay*>(app->ablauftestPanel());
        ASSERT_NE(panel, nullptr);
    }
    // Reports go through the app and not straight to the panel, so the way between them is tested
    // too.
    void report(const QVariantMap& data) { app->dispatchAblauftestUpdate(data); }

    // The app hands this out; once a test has the panel taken away, it asks the app alone.
    TestOverlay* panel = nullptr;
};

TEST_F(TestOverlayTest, TheSwitchFollowsTheRunAndTheFirstPageStopsIt) {
    EXPECT_EQ(panel->status(), TestOverlay::STOPPED);
    EXPECT_FALSE(app->ablauftestActive());
    panel->start();
    EXPECT_TRUE(app->ablauftestActive());
    // This report ends the run, both in the panel's status and in the app's flag.
    report({{"kind", "app_ready"}});
    EXPECT_EQ(panel->status(), TestOverlay::STOPPED);
    EXPECT_FALSE(app->ablauftestActive());

    // Taking the panel away while it runs ends the run at once.
    panel->start();
    app->toggleAblauftest(true);
    EXPECT_EQ(app->ablauftestPanel(), nullptr);
    EXPECT_FALSE(app->ablauftestActive());
}

TEST_F(TestOverlayTest, ReportsFillTheStatusAndTheLog) {
    panel->start();
    // The repeated 11 adds nothing, and the list keeps the order of first arrival: 11, 12.
    for (int id : {11, 12, 11})
        report({{"kind", "abzweigung"}, {"node_id", id}});
    report({{"kind", "current_message"}, {"node", QVariantMap{{"id", 4711}, {"chapter_id", 50010}}}});
    report({{"kind", "log"}, {"message", "Picture is missing: door"}});
    report({{"kind", "log"}, {"message", "PhoneCall is missing: call1"}});
    // An empty report must leave the counts and texts checked below untouched.
    report({}); // no data: ignored

    EXPECT_EQ(panel->branches(), (QList<int>{11, 12})) << "an option left out twice counts once";
    EXPECT_EQ(panel->messageCount(), 2);
    EXPECT_EQ(panel->logText(), "Picture is missing: door\nPhoneCall is missing: call1\n");
    const QStringList lines = panel->statusText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Ablauftest: running");
    EXPECT_EQ(lines[2], "Abzweigungen: 2");
    EXPECT_EQ(lines[3], "Node-Id: 4711");
    EXPECT_EQ(lines[4], "Kapitel: 50010");
}

TEST_F(TestOverlayTest, PlacedAgainAfterAReloadItIsStoppedWithAnEmptyLogAndItsBranches) {
    panel->start();
    report({{"kind", "abzweigung"}, {"node_id", 7}});
    report({{"kind", "log"}, {"message", "x"}});
    // Keeping and then showing stands for the reload. The same panel object comes back, so the
    // branches can outlive it while run and log start afresh.
    app->keepAblauftest();
    app->showAblauftest();
    EXPECT_EQ(app->ablauftestPanel(), panel);
    EXPECT_EQ(panel->status(), TestOverlay::STOPPED);
    EXPECT_EQ(panel->messageCount(), 0);
    EXPECT_TRUE(panel->logText().isEmpty());
    EXPECT_EQ(panel->branches(), QList<int>{7});
}

TEST_F(TestOverlayTest, ANewChapterOpensItsChatASecondLaterUnlessItIsOnScreen) {
    panel->start();
    const QVariantMap chatType{{"id", 3}, {"name", "Mara"}};
    app->setActivePageName(QStringLiteral("ContainerPage"));
    report({{"kind", "new_chapter"}, {"chatType", chatType}});
    // 999 ms and then 1 more pin the delay to exactly one second.
    advance(999);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    advance(1);
    EXPECT_EQ(app->activePageName(), "Chat");

    // The chat of that chat type is the current page: nothing happens.
    FakeChat* chat = addChat(3);
    app->setActivePage(chat, QStringLiteral("Chat"));
    // Counts the page changes during two seconds, twice the delay, so a late opening would be seen
    // as well.
    const int pageChanges = [&] {
        int n = 0;
        app->addEventListener(
            App::CHANGE_PAGE, [&n](const display::Event&) { ++n; }, chat);
        report({{"kind", "new_chapter"}, {"chatType", chatType}});
        advance(2000);
        return n;
    }();
    EXPECT_EQ(pageChanges, 0);
}

TEST_F(TestOverlayTest, TheButtonsShowOneOfStartAndStop) {
    // A button that is not found counts as hidden. Each of the three names is also expected
    // visible once, which proves that it exists.
    auto visible = [&](const char* name) {
        auto* button = dynamic_cast<display::Button*>(panel->getChildByName(name, true));
        return button && button->visible();
    };
    EXPECT_TRUE(visible("start"));
    EXPECT_TRUE(visible("reset"));
    EXPECT_FALSE(visible("stop"));
    panel->start();
    EXPECT_FALSE(visible("start"));
    EXPECT_FALSE(visible("reset"));
    EXPECT_TRUE(visible("stop"));
}

} // namespace
