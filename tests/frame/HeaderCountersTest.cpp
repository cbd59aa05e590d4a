// The header's currency and lives counters on the manual clock: the count with its pop, the
// variants' taps, the lives counter's requests, answers and countdown, and how the main page's
// header looks with both.
#include "economy/EconomyStage.h"

#include "core/CountdownTimer.h"
#include "economyview/LifesOverlay.h"
#include "economyview/PaymentOverlay.h"
#include "frame/ContactAddButton.h"
#include "frame/ContainerPage.h"
#include "frame/CurrencyShow.h"
#include "frame/LifesShow.h"
#include "frame/Subheader.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace {

using testsupport::FakeReply;

// Puts the currency and lives counters on a stage with a test server and a clock that the test
// moves. Settings are written before a counter is created, because it takes its first values from
// them. Currency changes go through App to the counter's label. The lives counter sends
// devices/getLifeCd, and the answer changes the lives, the label and the countdown, and arms the
// next request. Tests of those requests call startServer() first and move time with pass(), so
// that answers arrive between the steps.
class HeaderCountersTest : public EconomyStage {
protected:
    CurrencyShow* currencyCounter(const char* direction, int currency) {
        setSetting("currency", currency);
        return app->bottomLayer()->addChild(new CurrencyShow(QString::fromLatin1(direction)));
    }
    // A lives counter on the stage, with the server answering its requests with reply.
    LifesShow* livesCounter(int lifes, int lifesMax, const FakeReply& reply = FakeReply::success()) {
        // The reply is in place before the counter exists, since the counter sends its first
        // request by itself.
        server->setReply("devices/getLifeCd", reply);
        setSetting("lifes", lifes);
        setSetting("lifes_max", lifesMax);
        return app->bottomLayer()->addChild(new LifesShow());
    }
    int requests() const { return server->count("devices/getLifeCd"); }
    // Game time passes; requests that go out meanwhile are answered before it goes on.
    void pass(qint64 ms) {
        // Steps of at most 500 ms, the last one shorter: pass(1200) makes 500, 500 and 200. In one
        // long step, an answer could not arm its timers until all of that time had gone by.
        for (qint64 step = 0; step < ms; step += 500) {
            advance(std::min<qint64>(500, ms - step));
            waitForServer();
        }
    }
    static QString shown(const CurrencyShow* c) { return c->currencyLabel()->text(); }
};

// Follows one change from 12 to 20 through its phases: at 300 ms the label is at full pop size and
// the number is in between, at 600 ms the count has ended, at 1000 ms the size is back to 1.
TEST_F(HeaderCountersTest, TheRightAlignedCounterCountsToTheNewValueWithAPop) {
    start();
    CurrencyShow* counter = currencyCounter("right", 12);
    EXPECT_EQ(shown(counter), "12");
    app->changeCurrency(8);
    EXPECT_EQ(shown(counter), "12") << "the count starts from the value on screen";
    advance(300);
    EXPECT_NEAR(counter->currencyLabel()->scaleX(), CurrencyShow::POP_SCALE, 1e-6);
    const int midway = shown(counter).toInt();
    EXPECT_GT(midway, 12);
    EXPECT_LT(midway, 20);
    advance(300);
    EXPECT_EQ(shown(counter), "20");
    EXPECT_GT(counter->currencyLabel()->scaleX(), 2.0) << "it shrinks once the count has ended";
    advance(400);
    EXPECT_NEAR(counter->currencyLabel()->scaleX(), 1.0, 1e-6);
    const double home = counter->currencyLabel()->x();
    // The label's x is its right end here, so a longer number grows to the left and the gap to the
    // icon stays 5.
    EXPECT_NEAR(home + 5, counter->icon()->x(), 1e-6) << "its end 5 left of the icon";

    // A change during the count goes on from the value shown then.
    app->changeCurrency(20);
    // The stored value is now 40 and the label is somewhere between 20 and 40. The change by -10
    // makes the goal 30, and the label must not jump when the goal moves.
    advance(300);
    const QString during = shown(counter);
    app->changeCurrency(-10);
    EXPECT_EQ(shown(counter), during);
    advance(600);
    EXPECT_EQ(shown(counter), "30");

    // A change of nothing pops and settles on the same value.
    app->changeCurrency(0);
    advance(300);
    EXPECT_GT(counter->currencyLabel()->scaleX(), 2.0);
    advance(800);
    EXPECT_EQ(shown(counter), "30");
    EXPECT_NEAR(counter->currencyLabel()->scaleX(), 1.0, 1e-6);
}

// The "left" variant skips the count and the pop, so 5 + 120 reads 125 without any time passing.
TEST_F(HeaderCountersTest, TheLeftAlignedCounterShowsAtOnceAndItsTapCanBeSwitchedOff) {
    start();
    CurrencyShow* left = currencyCounter("left", 5);
    app->changeCurrency(120);
    EXPECT_EQ(shown(left), "125");
    EXPECT_NEAR(left->currencyLabel()->scaleX(), 1.0, 1e-6);
    EXPECT_GT(left->icon()->x(), left->currencyLabel()->x()) << "the icon after the number";
    left->deactivateClickEvents();
    tap(left);
    // An overlay opens on the next turn after a tap, so without this step its absence would prove
    // nothing.
    advance(0);
    EXPECT_FALSE(app->paymentOverlay());

    CurrencyShow* right = currencyCounter("right", 125);
    // Both counters are children of the same layer; moving this one keeps it clear of the first,
    // whose taps are switched off.
    right->setX(300);
    tap(right);
    advance(0);
    EXPECT_TRUE(dynamic_cast<PaymentOverlay*>(app->paymentOverlay())) << "a tap opens the currency overlay";
}

// What an answer does to the label and the countdown. The lives that came back are the
// economy's: they fill up to the maximum, as those of a used life do, and are announced.
TEST_F(HeaderCountersTest, AnAnswerFillsTheLabelAndStartsTheCountdownToTheNextLife) {
    // One server answer and what it must lead to. An empty string in countdown means that no
    // countdown may run at all, and the loop uses it as that flag too.
    struct Case {
        const char* name;
        int lifes;
        QJsonObject answer;
        const char* label;
        QStringList countdown; // either, by the milliseconds already gone
        QStringList announced; // "lifeHasChanged" kinds
    };
    // Lives are capped and seconds are shown as minutes and seconds. 3 + 1 gives 4/5, and 600 s
    // read 10:00. 4000 s are 1 h 6 min 40 s and show 06:40. 4 + 3 would be 7 but stops at 5, which
    // also ends the countdown. A negative count is ignored while its countdown still counts, and 7
    // lives of 5 are not cut down.
    const Case cases[] = {
        {"one came back", 3, {{"new_life", 1}, {"life_cd", 600}}, "4/5+", {"10:00", "09:59"}, {"add"}},
        {"hours are not shown", 4, {{"new_life", 0}, {"life_cd", 4000}}, "4/5+", {"06:40", "06:39"}, {}},
        {"more than missing fills up to the maximum",
         4,
         {{"new_life", 3}, {"life_cd", 600}},
         "5/5+",
         {""},
         {"add"}},
        {"as a text", 2, {{"new_life", "2"}, {"life_cd", "600"}}, "4/5+", {"10:00", "09:59"}, {"add"}},
        {"no countdown in the answer", 2, {{"new_life", 0}}, "2/5+", {""}, {}},
        {"a countdown already over", 2, {{"new_life", 0}, {"life_cd", 0}}, "2/5+", {""}, {}},
        {"a bad count", 2, {{"new_life", -1}, {"life_cd", 600}}, "2/5+", {"10:00", "09:59"}, {}},
        {"full", 5, {{"new_life", 2}, {"life_cd", 600}}, "5/5+", {""}, {}},
        {"above the maximum", 7, {{"new_life", 2}, {"life_cd", 600}}, "7/5+", {""}, {}},
    };
    startServer();
    start();
    QStringList announced;
    app->addEventListener(App::LIFES_CHANGED, [&](const display::Event& e) {
        announced << e.data.toMap().value("kind").toString();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject reply = c.answer;
        reply.insert("success", true);
        LifesShow* counter = livesCounter(c.lifes, 5, FakeReply::answer(reply));
        // Creating the counter and writing its settings must not count, so requests and
        // announcements are cleared right before the fetch under test.
        server->clearRequests();
        announced.clear();
        counter->fetchLifeCd();
        waitForServer(1, "devices/getLifeCd");
        EXPECT_EQ(counter->livesLabel()->text(), c.label);
        EXPECT_EQ(announced, c.announced);
        EXPECT_TRUE(c.countdown.contains(counter->countdownLabel()->text()))
            << counter->countdownLabel()->text().toStdString();
        EXPECT_EQ(counter->countdown() != nullptr, !c.countdown.contains(""));
        EXPECT_TRUE(counter->nextRequestArmed()) << "the next request is armed";
        EXPECT_EQ(requests(), 1);
        // Disposes of the counter, so that the request it has armed cannot go out during the next
        // case.
        counter->removeFromParent(true);
        settle();
    }
}

// Checks both sides of each deadline: nothing at 2.5 s and a request at 3 s, then nothing 44.5 s
// after that and the second request at 45 s.
TEST_F(HeaderCountersTest, TheCounterAsksThreeSecondsAfterItCameAndThenAtTheInterval) {
    startServer();
    start();
    setSetting("timeout_lifecd", 45);
    LifesShow* counter = livesCounter(3, 5, FakeReply::success({{"new_life", 0}, {"life_cd", 600}}));
    EXPECT_EQ(counter->livesLabel()->text(), "") << "filled by the first answer";
    pass(2500);
    EXPECT_EQ(requests(), 0);
    pass(500);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(counter->livesLabel()->text(), "3/5+");
    pass(44500);
    EXPECT_EQ(requests(), 1);
    pass(500);
    EXPECT_EQ(requests(), 2) << "after timeout_lifecd, as it is above 30 s";
    // The body reports the lives as they stand, still 3 because the answer brought no new one.
    EXPECT_EQ(server->requestsFor("devices/getLifeCd").last().data.toObject(),
              (QJsonObject{{"cd_start", false}, {"current_lifes", 3}, {"lifes_max", 5}}));
}

TEST_F(HeaderCountersTest, ACountdownThatEndsAsksAgainAndOnlyTheLatestCountdownCounts) {
    startServer();
    start();
    LifesShow* counter = livesCounter(3, 5, FakeReply::success({{"new_life", 0}, {"life_cd", 3600}}));
    pass(3000); // the counter's first request; its answer's hour shows as minutes within the hour
    EXPECT_EQ(counter->countdownLabel()->text(), "00:00");
    server->clearRequests();
    // The second call replaces the first, so the end at 5 s must pass without a request and the
    // end at 20 s must cause one. The steps of 2, 13 and 5 s add up to those 20.
    counter->setCdCountdown(timekeeping::Clock::instance().now() + 5000);
    counter->setCdCountdown(timekeeping::Clock::instance().now() + 20000);
    EXPECT_EQ(counter->countdownLabel()->text(), "00:20");
    pass(2000);
    EXPECT_EQ(counter->countdownLabel()->text(), "00:18");
    pass(13000); // past the first countdown's end: replaced, so nothing
    EXPECT_EQ(requests(), 0);
    pass(5000);
    EXPECT_EQ(requests(), 1) << "the end of the countdown asks at once";
    EXPECT_EQ(counter->countdownLabel()->text(), "00:00");
}

// The event says "sub" although the lives are full. The number decides, so the countdown and the
// armed request are both dropped.
TEST_F(HeaderCountersTest, AtFullLivesTheCounterStopsAskingUntilALifeGoes) {
    startServer();
    start();
    LifesShow* counter = livesCounter(5, 5, FakeReply::success({{"new_life", 0}, {"life_cd", 600}}));
    counter->setCdCountdown(timekeeping::Clock::instance().now() + 60000);
    app->dispatchLifesChange("sub");
    EXPECT_EQ(counter->livesLabel()->text(), "5/5+");
    EXPECT_EQ(counter->countdownLabel()->text(), "");
    EXPECT_FALSE(counter->nextRequestArmed());
    // Long enough for the first request at 3 s and the replaced countdown at 60 s to have shown
    // themselves.
    pass(120000);
    EXPECT_EQ(requests(), 0);

    app->changeLifes(2); // above the maximum, and an "add": nothing asked
    pass(1000);
    EXPECT_EQ(requests(), 0);
    // Written straight to the settings, which brings the lives from 7 back to 5, so that the
    // following -1 lands on 4 and below the maximum.
    setSetting("lifes", 5);
    app->changeLifes(-1); // a "sub" away from the maximum asks at once
    waitForServer(1, "devices/getLifeCd");
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(counter->livesLabel()->text(), "4/5+");
    EXPECT_EQ(counter->countdownLabel()->text(), "10:00");
}

// The first return asks at once, and a later one within 30 s starts a wait of its own. With
// returns at 0 and 10 s, requests go out at 0 and 40 s, not at 30.
TEST_F(HeaderCountersTest, NetworkReturnsWithinThirtySecondsFoldIntoOneRequest) {
    startServer();
    start();
    LifesShow* counter = livesCounter(3, 5, FakeReply::success({{"new_life", 0}, {"life_cd", 3600}}));
    pass(3000);
    server->clearRequests();
    auto back = [&](bool reachable) {
        app->dispatchEventWith(App::NETWORK_CHANGED, false,
                               QVariantMap{{"isReachable", reachable}, {"isWWAN", false}});
        waitForServer();
    };
    back(true);
    EXPECT_EQ(requests(), 1);
    pass(10000);
    back(true);
    back(false); // not a return
    EXPECT_EQ(requests(), 1);
    pass(29500);
    EXPECT_EQ(requests(), 1);
    pass(500);
    EXPECT_EQ(requests(), 2) << "30 s after the second return";
    (void)counter;
}

// Leaving the stage has to stop both sources of requests, the 20 s countdown and the armed
// interval; the 120 s that follow would reveal either.
TEST_F(HeaderCountersTest, ACounterOffTheStageAsksNothingMoreAndATapOpensTheLivesOverlay) {
    startServer();
    start();
    LifesShow* counter = livesCounter(3, 5, FakeReply::success({{"new_life", 0}, {"life_cd", 20}}));
    tap(counter);
    advance(0);
    EXPECT_TRUE(dynamic_cast<LifesOverlay*>(app->lifesOverlay()));
    pass(3000);
    EXPECT_EQ(requests(), 1);
    ASSERT_TRUE(counter->countdown());
    // Removed without being disposed of, so the test still owns the counter, can look at it and
    // has to delete it at the end.
    counter->removeFromParent();
    EXPECT_FALSE(counter->countdown());
    pass(120000);
    EXPECT_EQ(requests(), 1);
    delete counter;
}

// The main page's header with the minigame app's lives counter beside the currency counter.
TEST_F(HeaderCountersTest, TheMainPageHeaderShowsBothCountersAndTheNextLife) {
    startServer();
    addTutorial("popup_firststart", 2);
    // The page creates its own lives counter, so the answer is set on the server directly instead
    // of through livesCounter().
    server->setReply("devices/getLifeCd", FakeReply::success({{"new_life", 0}, {"life_cd", 754}}));
    start();
    // These settings have to be stored before addPage(), which builds the counters that read them.
    setSetting("currency", 40);
    setSetting("lifes", 3);
    setSetting("lifes_max", 5);
    app->addPage("ContainerPage");
    settle();
    ContainerPage* home = app->activeContainerPage();
    ASSERT_TRUE(home && home->lifesShow() && home->currencyShow());
    EXPECT_FALSE(home->lifesShow()->visible());
    EXPECT_TRUE(home->contactAddButton()->visible());
    pass(3000); // the lives counter asks while hidden
    EXPECT_EQ(home->lifesShow()->livesLabel()->text(), "3/5+");
    home->showSubPage("apps"); // where the minigame apps open
    // Lives counter and add button share one place in the header, so showing one has to hide the
    // other.
    home->showLife();
    EXPECT_TRUE(home->lifesShow()->visible());
    EXPECT_FALSE(home->contactAddButton()->visible());
    app->changeCurrency(1210);
    // Outlasts the count and its pop, so the bounds below are taken at normal size: 40 + 1210
    // gives 1250, with the right edge at 625 on the 640 wide stage.
    pass(1500);
    EXPECT_EQ(home->currencyShow()->currencyLabel()->text(), "1250");
    const QRectF currency = home->currencyShow()->getBounds(nullptr);
    EXPECT_NEAR(currency.right(), 640 - 15, 1) << "right edge 15 from the stage's";
    EXPECT_LT(home->lifesShow()->getBounds(nullptr).right(), currency.left());
    screenshot("header_counters");

    home->showSubPage("apps"); // a tab hides the lives counter again
    EXPECT_FALSE(home->lifesShow()->visible());
    EXPECT_TRUE(home->contactAddButton()->visible());
}

} // namespace
