/*
 * Steps a manual clock by hand and checks what tweens have written, which callbacks ran and
 * whether they are complete at chosen moments. A Tween is set up on a Box, added to a Juggler and
 * moved on by the Clock's frames; it reads and writes the Box by property name. Adding with false
 * leaves the tween with the test, which deletes it, while the plain form hands it to the juggler.
 * The clock and the error handler are shared by the whole process, so the fixture resets them
 * around each test.
 */
#include "platform/anim/Tween.h"
#include "platform/Guard.h"
#include "platform/anim/Juggler.h"
#include "platform/time/Clock.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using anim::Juggler;
using anim::Tween;
using timekeeping::Clock;

namespace {

// The simplest possible target: a map from property name to value. A name not yet written reads as
// 0, so a test that sets no start value animates from 0.
struct Box : anim::Animatable {
    std::map<QString, double> values;
    double animProperty(const QString& name) const override {
        auto it = values.find(name);
        return it == values.end() ? 0.0 : it->second;
    }
    void setAnimProperty(const QString& name, double value) override { values[name] = value; }
    double x() const { return animProperty("x"); }
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops whatever is still waiting on the shared clock, so that a pending count of 0 at the
        // end of a test speaks for that test alone.
        Clock::instance().cancelAll();
        Clock::instance().useManual();
    }
    void TearDown() override {
        juggler.purge();
        // The handlers set in these tests capture locals of the test body by reference. Those are
        // gone once TearDown runs, so the handler must not stay installed.
        platform::setErrorHandler({});
        Clock::instance().cancelAll();
    }
    // Frames fall every 16 ms from the add, so these tests sample at multiples of 16 ms.
    void advance(qint64 ms) { Clock::instance().advance(ms); }
    // Members are destroyed in reverse order, so the box goes before the juggler. The purge in
    // TearDown comes earlier still and has by then emptied the juggler of tweens that point at the
    // box.
    Juggler juggler;
    Box box;
};

// The tween using these runs from 20 to 120, a range of 100, so a percentage is simply added to
// 20. The back and elastic curves leave 0 to 100 on purpose: easeInBack at a quarter gives 20 -
// 6.413656, below the start.
struct EasingCase {
    const char* name;
    double quarter, half, threeQuarters; // eased progress in percent
};

// Reference values from the usual closed forms of each curve (back overshoot 1.70158, elastic
// period 0.3), so a name mapped to the wrong curve shows.
const EasingCase kEasings[] = {
    {"linear", 25, 50, 75},
    {"easeIn", 6.25, 25, 56.25},
    {"easeOut", 43.75, 75, 93.75},
    {"easeInOut", 12.5, 50, 87.5},
    {"easeOutIn", 37.5, 50, 62.5},
    {"easeInBack", -6.413656, -8.76975, 18.259031},
    {"easeOutBack", 81.740969, 108.76975, 106.413656},
    {"easeInOutBack", -9.968184, 50, 109.968184},
    {"easeInElastic", -0.552427, -1.5625, 8.838835},
    {"easeOutElastic", 91.161165, 101.5625, 100.552427},
    {"easeInOutElastic", -0.78125, 50, 100.78125},
    {"easeInBounce", 2.734375, 23.4375, 52.734375},
    {"easeOutBounce", 47.265625, 76.5625, 97.265625},
    {"easeInOutBounce", 11.71875, 50, 88.28125},
    {"easeOutQuart", 68.359375, 93.75, 99.609375},
    {"easeOutSine", 38.268343, 70.710678, 92.387953},
};

TEST_F(TweenTest, EasingsGiveTheirValuesAtStartMiddleAndEnd) {
    for (const EasingCase& c : kEasings) {
        SCOPED_TRACE(c.name);
        Box b;
        b.values["x"] = 20; // the start value is read when the tween starts
        // 0.32 s is 20 frames of 16 ms, so each step of 80 ms is 5 frames and lands on a quarter
        // of the way.
        auto* tween = new Tween(&b, 0.32, QString::fromLatin1(c.name));
        tween->animate("x", 120);
        juggler.add(tween, false);
        EXPECT_DOUBLE_EQ(b.x(), 20);
        advance(80);
        EXPECT_NEAR(b.x(), 20 + c.quarter, 1e-4);
        advance(80);
        EXPECT_NEAR(b.x(), 20 + c.half, 1e-4);
        advance(80);
        EXPECT_NEAR(b.x(), 20 + c.threeQuarters, 1e-4);
        EXPECT_FALSE(tween->isComplete());
        advance(80);
        // The samples on the way are compared with a tolerance because the table is rounded, but
        // the end must be hit exactly.
        EXPECT_EQ(b.x(), 120);
        EXPECT_TRUE(tween->isComplete());
        EXPECT_EQ(tween->progress(), 1.0);
        // The test still owns the tween after completion, which is why its state could be read
        // above. It has to be finished before the local box goes out of scope.
        delete tween;
    }
}

TEST_F(TweenTest, EveryNamedEasingExistsAndUnknownFallsBackToDefault) {
    const QStringList names = anim::easingNames();
    for (const EasingCase& c : kEasings)
        EXPECT_TRUE(names.contains(QString::fromLatin1(c.name))) << c.name;
    QString reported;
    platform::setErrorHandler([&](const QString&, const QString& what) { reported = what; });
    // An unknown name does not fail the construction. It is reported with the name in the message,
    // and the tween gets the same curve as one built without a name.
    Tween tween(&box, 1.0, QStringLiteral("easeSideways"));
    EXPECT_EQ(tween.easing().type(), QEasingCurve::OutQuad);
    EXPECT_TRUE(reported.contains("easeSideways"));
    EXPECT_EQ(Tween(&box, 1.0).easing().type(), QEasingCurve::OutQuad);
}

TEST_F(TweenTest, EndsExactlyOnTheEndValueAtItsTimeWhateverTheSteps) {
    box.values["alpha"] = 0.1;
    auto* tween = new Tween(&box, 0.3, "easeInOut");
    tween->fadeTo(0.7); // neither value is exact in binary
    juggler.add(tween, false);
    // The steps add up to 299 ms, one short of the end, and none is a multiple of the 16 ms frame.
    // The end must still fall at 300 ms and not wait for the frame at 304.
    advance(7);
    advance(123);
    advance(169);
    EXPECT_FALSE(tween->isComplete());
    EXPECT_LT(box.values["alpha"], 0.7);
    advance(1);
    EXPECT_TRUE(tween->isComplete());
    // Compared without tolerance: start plus difference may be off in the last bit, so the final
    // write has to be the end value itself.
    EXPECT_EQ(box.values["alpha"], 0.7);
    EXPECT_DOUBLE_EQ(tween->currentTime(), 0.3);
    EXPECT_DOUBLE_EQ(tween->totalTime(), 0.3);
    delete tween;
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsStartValuesWhenItEnds) {
    auto* tween = new Tween(&box, 0.32, "linear");
    tween->animate("x", 150);
    tween->setDelay(0.16);
    int started = 0;
    double xAtStart = -1;
    tween->onStart = [&] {
        ++started;
        xAtStart = box.x();
    };
    juggler.add(tween, false);
    advance(96);
    box.values["x"] = 50; // moved by someone else during the delay
    // 96 + 48 = 144 ms is nine frames, one short of the delay of 160 ms. Nothing has started, the
    // tween's own time is 0 and the box is left alone.
    advance(48);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(tween->currentTime(), 0);
    EXPECT_EQ(box.x(), 50);
    advance(16); // the delay ends exactly here
    EXPECT_EQ(started, 1);
    EXPECT_EQ(xAtStart, 50);
    advance(160);
    // Half-way from 50 to 150. A start value read at the time of the add would have been 0 and
    // would give 75 here.
    EXPECT_NEAR(box.x(), 100, 1e-9);
    advance(160);
    EXPECT_EQ(box.x(), 150);
    EXPECT_EQ(started, 1);
    delete tween;
}

TEST_F(TweenTest, RepeatWithReverseGoesThereAndBack) {
    auto* tween = new Tween(&box, 0.16, "easeIn");
    tween->animate("x", 100);
    // The count is of passes, not of extra ones: there, back and there again. So onRepeat runs
    // twice, between passes, and an odd count with reverse ends on the end value.
    tween->setRepeatCount(3);
    tween->setReverse(true);
    int repeats = 0, completes = 0;
    tween->onRepeat = [&] { ++repeats; };
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween, false);
    advance(160);
    EXPECT_EQ(box.x(), 100);
    EXPECT_EQ(repeats, 1);
    advance(80); // half-way back: the curve runs backwards in time
    // easeIn is at 0.5 * 0.5 = 25% at its middle from either side. Easing the way back as a new
    // movement from 100 to 0 would give 75.
    EXPECT_NEAR(box.x(), 25, 1e-9);
    advance(80);
    EXPECT_EQ(box.x(), 0);
    EXPECT_EQ(repeats, 2);
    advance(80);
    EXPECT_NEAR(box.x(), 25, 1e-9);
    EXPECT_FALSE(tween->isComplete());
    advance(80);
    EXPECT_EQ(box.x(), 100);
    EXPECT_TRUE(tween->isComplete());
    advance(1000);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completes, 1);
    delete tween;
}

TEST_F(TweenTest, RepeatDelayPausesBetweenPasses) {
    auto* tween = new Tween(&box, 0.16, "linear");
    tween->animate("x", 100);
    tween->setRepeatCount(2);
    tween->setRepeatDelay(0.16);
    juggler.add(tween, false);
    advance(160);
    EXPECT_EQ(box.x(), 100);
    advance(144); // the pause: the value stays at the end of the first pass
    EXPECT_EQ(box.x(), 100);
    advance(16); // the second pass starts
    // The new pass writes its start value as soon as the pause is over, 160 ms after the first
    // pass ended.
    EXPECT_EQ(box.x(), 0);
    advance(80);
    EXPECT_NEAR(box.x(), 50, 1e-9);
    advance(80);
    EXPECT_TRUE(tween->isComplete());
    delete tween;
}

TEST_F(TweenTest, ForeverRepeatingTweenNeverCompletes) {
    auto* tween = new Tween(&box, 0.1, "linear");
    tween->animate("x", 10);
    // Zero means no limit. With passes of 100 ms, the tenth repeat falls exactly on the 1000 ms
    // mark and is counted.
    tween->setRepeatCount(0);
    int repeats = 0;
    tween->onRepeat = [&] { ++repeats; };
    juggler.add(tween, false);
    advance(1000);
    EXPECT_EQ(repeats, 10);
    EXPECT_FALSE(tween->isComplete());
    EXPECT_TRUE(juggler.contains(tween));
    // This tween never leaves the juggler by itself, so it has to be taken out before the delete
    // or the juggler would keep a dangling pointer.
    juggler.remove(tween);
    delete tween;
}

TEST_F(TweenTest, OnCompleteRunsExactlyOnceEvenWhenTimeRunsFarPast) {
    int completes = 0, updates = 0;
    auto* tween = new Tween(&box, 0.3);
    tween->moveTo(30, 40);
    tween->onUpdate = [&] { ++updates; };
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween); // owned: deleted once complete
    // One large step must still be run frame by frame. Frames at 16 to 288 ms give 18 updates, and
    // the end at 300 ms gives the nineteenth.
    advance(10000);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(box.x(), 30);
    EXPECT_EQ(box.values["y"], 40);
    // One update a frame up to the end, none after.
    EXPECT_EQ(updates, 19);
    EXPECT_TRUE(juggler.isEmpty());
    EXPECT_EQ(Clock::instance().pendingCount(), 0) << "an idle juggler keeps no timer";
}

TEST_F(TweenTest, ZeroLengthTweenWithDelayEndsAtTheDelay) {
    int completes = 0;
    auto* tween = new Tween(&box, 0, "linear");
    tween->animate("x", 5);
    tween->setDelay(0.1);
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween);
    advance(99);
    EXPECT_EQ(completes, 0);
    advance(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(box.x(), 5);
}

TEST_F(TweenTest, ZeroLengthTweenEndsOnTheNextClockTurn) {
    int completes = 0;
    auto* tween = new Tween(&box, 0);
    tween->scaleTo(2);
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween);
    // Adding does not run the tween, even with nothing to wait for, so a caller can finish its own
    // work before onComplete runs. Advancing by 0 passes no time but runs what is already due.
    EXPECT_EQ(completes, 0);
    advance(0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(box.values["scaleX"], 2);
    EXPECT_EQ(box.values["scaleY"], 2);
}

TEST_F(TweenTest, RoundToIntWritesWholeNumbers) {
    auto* tween = new Tween(&box, 0.32, "linear");
    tween->animate("x", 10);
    tween->setRoundToInt(true);
    juggler.add(tween);
    // The raw value grows by 10 / 20 = 0.5 a frame, so every second frame would show a fraction
    // without the rounding.
    for (int frame = 0; frame < 20; ++frame) {
        advance(16);
        EXPECT_EQ(box.x(), std::round(box.x()));
    }
    EXPECT_EQ(box.x(), 10);
}

TEST_F(TweenTest, ThrowingCallbacksAreReportedAndTheTweenGoesOn) {
    QStringList reported;
    platform::setErrorHandler([&](const QString& where, const QString&) { reported << where; });
    int completes = 0;
    auto* tween = new Tween(&box, 0.032, "linear");
    tween->animate("x", 1);
    // A throw must reach the error handler and go no further. If it escaped, it would end the
    // frame and onComplete would not be reached.
    tween->onStart = [] { throw std::runtime_error("start"); };
    tween->onUpdate = [] { throw std::runtime_error("update"); };
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween);
    advance(100);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(box.x(), 1);
    EXPECT_EQ(reported.size(), 3); // onStart once, onUpdate on both frames
}

TEST_F(TweenTest, TweenRemovingItselfInOnUpdateStopsAtOnce) {
    int updates = 0, completes = 0;
    auto* tween = new Tween(&box, 0.32, "linear");
    tween->animate("x", 100);
    tween->onUpdate = [&] {
        // The tween is taken out while its own callback is on the stack, so the juggler has to
        // cope with its list changing during a frame. The value stays where the second frame put
        // it: 100 * 32 / 320 = 10.
        if (++updates == 2) juggler.remove(tween);
    };
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween);
    advance(1000);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(box.x(), 10, 1e-9);
    EXPECT_TRUE(juggler.isEmpty());
}

TEST_F(TweenTest, SequencedTweensHandOverExactly) {
    // The second starts when the first ends and reads the value the first left.
    auto* first = new Tween(&box, 0.3, "linear");
    first->animate("x", 100);
    auto* second = new Tween(&box, 0.3, "linear");
    second->animate("x", 200);
    // The delay equals the length of the first tween, so both meet at 300 ms. The first must write
    // its end value before the second reads its start, or the second would begin from 96, the
    // value of the frame at 288 ms.
    second->setDelay(0.3);
    double startOfSecond = -1;
    second->onStart = [&] { startOfSecond = box.x(); };
    juggler.add(first);
    juggler.add(second);
    advance(300);
    EXPECT_EQ(startOfSecond, 100);
    advance(180);
    // 180 of 300 ms is 60% of the way from 100 to 200.
    EXPECT_NEAR(box.x(), 160, 1e-9);
    advance(120);
    EXPECT_EQ(box.x(), 200);
}

} // namespace
