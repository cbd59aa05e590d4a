/*
 * Drives CountdownTimer through the manual clock and checks its time fields, its update and
 * complete events and what it leaves pending on the clock. A timer takes an end time in clock
 * milliseconds and runs from construction; advance then plays the ticks that fall due, one a
 * second, and a Recorder counts the events they send. The clock is shared by the whole process, so
 * pending entries are cancelled before and after each test.
 */
#include "core/CountdownTimer.h"
#include "core/CountdownEvent.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>
#include <memory>

using timekeeping::Clock;

namespace {

class CountdownTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::instance().cancelAll();
        Clock::instance().useManual();
    }
    void TearDown() override { Clock::instance().cancelAll(); }
    static qint64 now() { return Clock::instance().now(); }
    static void advance(qint64 ms) { Clock::instance().advance(ms); }

    // Counts the events of a countdown, with the seconds field as each update left it.
    struct Recorder {
        int updates = 0;
        int completes = 0;
        QStringList seen;
        // The lambdas hold this recorder and the timer by address, so neither may be moved or
        // destroyed while a tick can still come.
        void listen(CountdownTimer& timer) {
            timer.addEventListener(CountdownEvent::COUNTDOWN_UPDATE, [this, &timer](const display::Event&) {
                ++updates;
                seen << timer.minutes() + ":" + timer.seconds();
            });
            timer.addEventListener(CountdownEvent::COUNTDOWN_COMPLETE,
                                   [this](const display::Event&) { ++completes; });
        }
    };
};

TEST_F(CountdownTimerTest, SixtyOneAndAHalfSecondsTicksDownAndCompletesOnce) {
    CountdownTimer timer(now() + 61500);
    // Valid straight after construction.
    EXPECT_EQ(timer.minutes(), "01");
    EXPECT_EQ(timer.seconds(), "01");
    EXPECT_EQ(timer.remaining(), 61500);
    Recorder r;
    r.listen(timer);
    // 61500 less 1000 leaves 60500 ms, which reads 01:00 because the half second is cut.
    advance(1000);
    EXPECT_EQ(r.seen, QStringList{"01:00"});
    advance(1000);
    EXPECT_EQ(r.seen.last(), "00:59");
    // This is the 61st tick. It leaves 500 ms, so the end is not reached yet and an update is sent
    // although the fields already read 00:00.
    advance(59000);
    EXPECT_EQ(r.seen.last(), "00:00");
    EXPECT_EQ(r.updates, 61);
    EXPECT_EQ(r.completes, 0);
    advance(1000); // 500 ms past the end: completes without an update
    EXPECT_EQ(r.updates, 61);
    EXPECT_EQ(r.completes, 1);
    EXPECT_TRUE(timer.isComplete());
    EXPECT_FALSE(timer.isRunning());
    // The fields keep the last update, remaining included.
    EXPECT_EQ(timer.remaining(), 500);
    EXPECT_EQ(timer.time(), "0:00:00:00");
    advance(10000);
    EXPECT_EQ(r.completes, 1);
    EXPECT_EQ(Clock::instance().pendingCount(), 0);
}

TEST_F(CountdownTimerTest, FieldsSplitTheTimeLeft) {
    struct Case {
        qint64 left;
        const char *days, *hours, *minutes, *seconds, *time;
    };
    // 90061500 is 86400000 + 3600000 + 60000 + 1000, one of each unit, plus 500 ms that are cut.
    // One millisecond short of four days still reads 3:23:59:59. Days carry no leading zero, the
    // other fields have two digits.
    const Case cases[] = {
        {90061500, "1", "01", "01", "01", "1:01:01:01"},
        {4LL * 86400000 - 1, "3", "23", "59", "59", "3:23:59:59"},
        {12LL * 86400000 + 3600000 * 10 + 999, "12", "10", "00", "00", "12:10:00:00"},
        {999, "0", "00", "00", "00", "0:00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        CountdownTimer timer(now() + c.left);
        EXPECT_EQ(timer.days(), c.days);
        EXPECT_EQ(timer.hours(), c.hours);
        EXPECT_EQ(timer.minutes(), c.minutes);
        EXPECT_EQ(timer.seconds(), c.seconds);
        EXPECT_EQ(timer.time(), c.time);
        EXPECT_EQ(timer.remaining(), c.left);
    }
}

TEST_F(CountdownTimerTest, StopBeforeTheFirstTickSendsNothing) {
    CountdownTimer timer(now() + 5000);
    Recorder r;
    r.listen(timer);
    timer.stop();
    // A second stop on a countdown that no longer runs must do nothing.
    timer.stop();
    advance(10000);
    EXPECT_EQ(r.updates + r.completes, 0);
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(CountdownTimerTest, EndAlreadyReachedCompletesForTheListenerAttachedAfterConstruction) {
    for (qint64 offset : {0LL, -1LL, -86400000LL}) {
        SCOPED_TRACE(offset);
        // With the end at or before now no fields are worked out, so time stays empty and
        // remaining 0. The completion waits for the next clock turn, since an event sent from the
        // constructor would come before a listener could be attached.
        CountdownTimer timer(now() + offset);
        EXPECT_TRUE(timer.time().isEmpty());
        EXPECT_EQ(timer.remaining(), 0);
        Recorder r;
        r.listen(timer);
        advance(0); // the next clock turn
        EXPECT_EQ(r.completes, 1);
        EXPECT_EQ(r.updates, 0);
        advance(5000);
        EXPECT_EQ(r.completes, 1);
    }
}

TEST_F(CountdownTimerTest, EndAlreadyReachedAndStoppedAtOnceSendsNothing) {
    CountdownTimer timer(now() - 1000);
    Recorder r;
    r.listen(timer);
    // The completion waiting for the next clock turn is pending work too, and stop has to cancel
    // it.
    timer.stop();
    advance(1000);
    EXPECT_EQ(r.completes, 0);
}

TEST_F(CountdownTimerTest, TimeLeftComesFromTheClockNotFromCountingTicks) {
    CountdownTimer timer(now() + 120000);
    Recorder r;
    r.listen(timer);
    advance(1000);
    EXPECT_EQ(timer.remaining(), 119000);
    // The device slept for half a minute: the wall clock jumps while the tick is still due.
    Clock::instance().useManual(now() + 30000);
    advance(1000);
    // Two ticks of 1000 ms and the jump of 30000 ms leave 120000 - 32000 = 88000. Counting ticks
    // would give 118000.
    EXPECT_EQ(timer.remaining(), 88000);
    EXPECT_EQ(timer.minutes() + ":" + timer.seconds(), "01:28");
}

TEST_F(CountdownTimerTest, ListenerMayStopOrDeleteTheCountdown) {
    CountdownTimer stopped(now() + 10000);
    int stoppedUpdates = 0;
    stopped.addEventListener(CountdownEvent::COUNTDOWN_UPDATE, [&](const display::Event&) {
        ++stoppedUpdates;
        // This runs inside the tick that sent the update, so that tick must not leave another one
        // due once its listeners return.
        stopped.stop();
    });
    auto* deleted = new CountdownTimer(now() + 10000);
    int deletedUpdates = 0;
    deleted->addEventListener(CountdownEvent::COUNTDOWN_UPDATE, [&](const display::Event&) {
        ++deletedUpdates;
        // After this the lambda may not use its captures, and the tick that is still running may
        // not touch the timer's members.
        delete deleted;
    });
    // Twenty seconds go past both ends, so a tick that survived would show up as a second update.
    advance(20000);
    EXPECT_EQ(stoppedUpdates, 1);
    EXPECT_EQ(deletedUpdates, 1);
    EXPECT_EQ(Clock::instance().pendingCount(), 0);
}

TEST_F(CountdownTimerTest, EventDoesNotBubbleAndCopiesKeepTheType) {
    CountdownEvent event(CountdownEvent::COUNTDOWN_COMPLETE);
    const CountdownEvent copy = event;
    // Comparing with the literal pins the string itself; a comparison with the constant would
    // still pass if the constant changed.
    EXPECT_EQ(copy.type, "countdownComplete");
    EXPECT_FALSE(copy.bubbles);
    EXPECT_EQ(CountdownEvent::COUNTDOWN_UPDATE, "countdownUpdate");
}

} // namespace
