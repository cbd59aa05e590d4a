// The pausable repeating timer: a pause holds what is left of the period, a resume goes on with
// it, and the period stays the one it was started with.
#include "platform/time/PausableTimer.h"

#include <gtest/gtest.h>

using timekeeping::Clock;
using timekeeping::PausableTimer;

namespace {

class PausableTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::instance().cancelAll();
        Clock::instance().useManual();
    }
    void TearDown() override {
        Clock::instance().cancelAll();
        Clock::instance().useReal();
    }
    static void advance(qint64 ms) { Clock::instance().advance(ms); }
};

TEST_F(PausableTimerTest, APauseHoldsTheRestOfThePeriod) {
    PausableTimer timer;
    int fired = 0;
    timer.start(1000, [&] { ++fired; });
    advance(300);
    timer.pause();
    EXPECT_EQ(timer.remainingMs(), 700);
    advance(5000);
    EXPECT_EQ(fired, 0);
    timer.resume();
    advance(699);
    EXPECT_EQ(fired, 0);
    advance(1);
    EXPECT_EQ(fired, 1);
    advance(1000);
    EXPECT_EQ(fired, 2) << "full periods after the resumed one";
    timer.resume(); // running already: nothing changes
    advance(999);
    EXPECT_EQ(fired, 2);
}

TEST_F(PausableTimerTest, PausedByItsOwnCallbackItWaitsAFullPeriodOnResume) {
    PausableTimer timer;
    int fired = 0;
    timer.start(500, [&] {
        ++fired;
        timer.pause();
    });
    advance(500);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.remainingMs(), 500);
    advance(2000);
    timer.resume();
    advance(499);
    EXPECT_EQ(fired, 1);
    advance(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(PausableTimerTest, StoppedOrGoneItFiresNoMore) {
    int fired = 0;
    {
        PausableTimer timer;
        timer.start(100, [&] { ++fired; });
        advance(250);
        EXPECT_EQ(fired, 2);
        timer.stop();
        EXPECT_FALSE(timer.isStarted());
        timer.resume(); // not started: nothing
        advance(500);
        EXPECT_EQ(fired, 2);
        timer.start(100, [&] { ++fired; });
    }
    advance(500);
    EXPECT_EQ(fired, 2) << "its destructor cancels it";
    EXPECT_EQ(Clock::instance().pendingCount(), 0);
}

} // namespace
