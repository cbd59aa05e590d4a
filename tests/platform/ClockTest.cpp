#include "platform/time/Clock.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using timekeeping::Clock;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::instance().cancelAll();
        Clock::instance().useManual(1000000);
    }
    void TearDown() override { Clock::instance().cancelAll(); }
    Clock& clock = Clock::instance();
};

TEST_F(ClockTest, FiresInDeadlineOrderWithTiesInStartOrder) {
    std::vector<int> order;
    clock.singleShot(300, [&] { order.push_back(3); });
    clock.singleShot(100, [&] { order.push_back(1); });
    clock.singleShot(300, [&] { order.push_back(4); });
    clock.singleShot(200, [&] { order.push_back(2); });
    clock.advance(250);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    clock.advance(50);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(clock.now(), 1000300);
}

TEST_F(ClockTest, NowInsideCallbackIsTheDeadline) {
    qint64 seen = 0;
    clock.singleShot(40000, [&] { seen = clock.elapsed(); });
    clock.advance(100000);
    EXPECT_EQ(seen, 40000);
    EXPECT_EQ(clock.elapsed(), 100000);
}

TEST_F(ClockTest, TimerStartedByCallbackFiresWithinSameAdvance) {
    int fired = 0;
    clock.singleShot(10, [&] { clock.singleShot(10, [&] { ++fired; }); });
    clock.advance(20);
    EXPECT_EQ(fired, 1);
}

TEST_F(ClockTest, RepeatingTimerTicksAndCanCancelItself) {
    int ticks = 0;
    timekeeping::TimerId id = 0;
    id = clock.repeating(1000, [&] {
        if (++ticks == 3) clock.cancel(id);
    });
    clock.advance(10000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(clock.isActive(id));
}

TEST_F(ClockTest, DestroyedOwnerTakesItsTimersWithIt) {
    int fired = 0;
    auto owner = std::make_unique<QObject>();
    clock.singleShot(
        10, [&] { ++fired; }, owner.get());
    clock.repeating(
        10, [&] { ++fired; }, owner.get());
    owner.reset();
    clock.advance(100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(ClockTest, ARearmedSlotKeepsOnlyItsLatestWaitAndIsEmptyWhenItFires) {
    QObject owner;
    timekeeping::TimerId slot = 0;
    std::vector<int> fired;
    timekeeping::TimerId seenInside = 1;
    clock.rearm(
        slot, 50, [&] { fired.push_back(1); }, &owner);
    clock.advance(30);
    clock.rearm(
        slot, 50,
        [&] {
            fired.push_back(2);
            seenInside = slot;
        },
        &owner);
    clock.advance(40);
    EXPECT_TRUE(fired.empty()) << "the first wait was replaced, the second has 10 ms to go";
    clock.advance(10);
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_EQ(seenInside, 0u);
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(ClockTest, ThrowingCallbackDoesNotStopOthers) {
    int fired = 0;
    clock.singleShot(10, [] { throw std::runtime_error("boom"); });
    clock.singleShot(20, [&] { ++fired; });
    clock.advance(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(ClockTest, ValueTimerStopsWhenDestroyed) {
    int fired = 0;
    {
        timekeeping::Timer t;
        t.start(10, [&] { ++fired; });
        EXPECT_TRUE(t.active());
    }
    clock.advance(20);
    EXPECT_EQ(fired, 0);
}
