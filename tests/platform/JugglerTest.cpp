/*
 * Runs tweens, delayed calls and small probe objects on a juggler driven by a manual clock, and
 * checks when they fire, what they leave behind and who deletes them. Time stands still until
 * advance() is called, so the expected times are exact. The fixture's juggler and the main one
 * share a single clock, which is emptied before and after each test. Many cases change the juggler
 * from inside a running frame: a callback removes, adds or purges entries, or destroys a target.
 */
#include "platform/anim/Juggler.h"
#include "platform/Guard.h"
#include "platform/anim/DelayedCall.h"
#include "platform/anim/Tween.h"
#include "platform/time/Clock.h"

#include <QObject>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

using anim::Juggler;
using anim::Tween;
using timekeeping::Clock;

namespace {

// A target backed by a map: a name that was not set reads as 0, so a tween of such a property
// starts from 0.
struct Box : anim::Animatable {
    std::map<QString, double> values;
    double animProperty(const QString& name) const override {
        auto it = values.find(name);
        return it == values.end() ? 0.0 : it->second;
    }
    void setAnimProperty(const QString& name, double value) override { values[name] = value; }
    double x() const { return animProperty("x"); }
};

// A target that is a QObject, as display objects are: it owns its tweens.
struct ObjectBox : QObject, Box {};

// Tells when it is deleted.
struct Probe : anim::Advanceable {
    // The flag is written by the destructor, so it must outlive the probe, including one that the
    // juggler deletes.
    explicit Probe(bool* deleted, int framesToRun = 1) : deleted(deleted), left(framesToRun) {}
    ~Probe() override { *deleted = true; }
    void advanceTime(double seconds) override {
        // An advance of zero seconds does not count as a frame, so the probe completes only after
        // time has really passed.
        if (seconds > 0) --left;
    }
    bool isComplete() const override { return left <= 0; }
    bool* deleted;
    int left;
};

class JugglerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::instance().cancelAll();
        Clock::instance().useManual();
    }
    // The locals of the test body are gone by now, while leftover callbacks and the error handler
    // may still refer to them. They are dropped here without advancing the clock.
    void TearDown() override {
        juggler.purge();
        Juggler::main().purge();
        platform::setErrorHandler({});
        Clock::instance().cancelAll();
    }
    void advance(qint64 ms) { Clock::instance().advance(ms); }
    qint64 elapsed() const { return Clock::instance().elapsed(); }
    Juggler juggler;
};

TEST_F(JugglerTest, DelayedCallFiresAtItsTimeAndOnlyOnce) {
    std::vector<qint64> at;
    juggler.delayCall([&] { at.push_back(elapsed()); }, 1.0);
    // One millisecond short of the due time nothing may have fired; the next one must bring the
    // call at exactly 1000.
    advance(999);
    EXPECT_TRUE(at.empty());
    advance(1);
    EXPECT_EQ(at, std::vector<qint64>{1000});
    advance(5000);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_TRUE(juggler.isEmpty());
}

TEST_F(JugglerTest, CallsAddedBetweenFramesAreTimedFromTheirAdd) {
    juggler.delayCall([] {}, 10.0); // keeps the frames running
    // Frames come every 16 ms, and 18 of them make 288. The call below is added at 300 and due at
    // 400; timed from the last frame it would be due at 388.
    advance(300);                   // the last frame was at 288
    qint64 firedAt = -1;
    juggler.delayCall([&] { firedAt = elapsed(); }, 0.1);
    advance(200);
    EXPECT_EQ(firedAt, 400);
}

TEST_F(JugglerTest, RepeatCallFiresEveryIntervalCountTimes) {
    std::vector<qint64> at;
    juggler.repeatCall([&] { at.push_back(elapsed()); }, 0.25, 3);
    advance(2000);
    // None of these times is a multiple of the 16 ms frame, so calls fire at their own due times
    // and are not rounded to a frame.
    EXPECT_EQ(at, (std::vector<qint64>{250, 500, 750}));
    EXPECT_TRUE(juggler.isEmpty());
}

TEST_F(JugglerTest, RepeatCallForeverRunsUntilRemovedByItsOwnCall) {
    int calls = 0;
    // Declared before the call so that the lambda can capture it by reference; it is set before
    // time moves and the lambda first reads it.
    anim::AnimId id = 0;
    id = juggler.repeatCall(
        [&] {
            if (++calls == 4) juggler.removeByID(id);
        },
        0.1);
    advance(10000);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(juggler.isEmpty());
}

TEST_F(JugglerTest, RemoveByIdCancelsADelayedCall) {
    int fired = 0;
    const anim::AnimId id = juggler.delayCall([&] { ++fired; }, 0.5);
    const anim::AnimId other = juggler.delayCall([&] { fired += 10; }, 0.5);
    advance(200);
    EXPECT_TRUE(juggler.removeByID(id));
    // The id is already gone, so a second removal reports false. The final sum of 10 shows that
    // the other call was left alone.
    EXPECT_FALSE(juggler.removeByID(id));
    advance(1000);
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(juggler.removeByID(other)); // done and gone
}

TEST_F(JugglerTest, DestroyedOwnerCancelsItsDelayedCall) {
    int fired = 0;
    auto* owner = new QObject;
    juggler.delayCall([&] { ++fired; }, 0.5, owner);
    advance(100);
    delete owner;
    // The entry must be gone as soon as the owner is deleted, before the clock moves again.
    EXPECT_TRUE(juggler.isEmpty());
    advance(1000);
    EXPECT_EQ(fired, 0);
}

TEST_F(JugglerTest, DestroyedTargetTakesItsTweensWithIt) {
    auto* box = new ObjectBox;
    auto* tween = new Tween(box, 1.0);
    tween->animate("x", 100);
    int completes = 0;
    tween->onComplete = [&] { ++completes; };
    juggler.add(tween);
    juggler.tween(box, 2.0, {{"alpha", 0.0}});
    advance(320);
    EXPECT_TRUE(juggler.containsTweens(box));
    // Both tweens are in mid-run here, one added by hand and one made by the juggler. Both have to
    // leave at once, and the completion callback must not run for a target that died.
    delete box;
    EXPECT_TRUE(juggler.isEmpty());
    advance(2000); // nothing touches the dead target
    EXPECT_EQ(completes, 0);
}

TEST_F(JugglerTest, TargetDestroyedByACallbackDuringAFrameIsSafe) {
    Box first;
    auto* doomed = new ObjectBox;
    bool dead = false;
    // onUpdate runs on each frame of the killer, so this flag keeps it from deleting the target a
    // second time.
    QObject::connect(doomed, &QObject::destroyed, [&] { dead = true; });
    auto* killer = new Tween(&first, 1.0, "linear");
    killer->animate("x", 1);
    killer->onUpdate = [&] {
        if (!dead) delete doomed;
    };
    juggler.add(killer);
    juggler.tween(doomed, 1.0, {{"x", 100}}); // advanced after the killer in the same frame
    advance(1000);
    EXPECT_TRUE(dead);
    EXPECT_EQ(first.x(), 1);
    EXPECT_TRUE(juggler.isEmpty());
}

TEST_F(JugglerTest, TweenOwnedByADestroyedTargetThatDestroysItselfInOnUpdate) {
    auto* box = new ObjectBox;
    auto* tween = new Tween(box, 1.0);
    tween->animate("x", 100);
    int updates = 0;
    tween->onUpdate = [&] {
        ++updates;
        // The lambda and its captures are stored in the tween that is being removed, so the tween
        // has to live until this callback has returned.
        delete box; // removes (and later deletes) this very tween
    };
    juggler.add(tween);
    advance(1000);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(juggler.isEmpty());
}

TEST_F(JugglerTest, ObjectRemovedDuringAFrameIsNotAdvancedAgain) {
    Box a, b;
    auto* second = new Tween(&b, 1.0, "linear");
    second->animate("x", 100);
    auto* first = new Tween(&a, 1.0, "linear");
    first->animate("x", 100);
    first->onUpdate = [&] { juggler.remove(second); };
    juggler.add(first);
    juggler.add(second);
    // This is a single frame, so first is advanced and its callback removes second once, before
    // second gets its turn.
    advance(16);
    EXPECT_GT(a.x(), 0);
    EXPECT_EQ(b.x(), 0); // removed before its turn in the first frame
    EXPECT_EQ(juggler.count(), 1);
}

TEST_F(JugglerTest, ObjectAddedDuringAFrameStartsWithTheNextFrame) {
    Box a, b;
    auto* first = new Tween(&a, 1.0, "linear");
    first->animate("x", 100);
    bool added = false;
    first->onUpdate = [&] {
        // The callback runs on each frame, and without this check it would add another tween each
        // time.
        if (added) return;
        added = true;
        juggler.tween(&b, 0.16, {{"x", 100}, {"easing", "linear"}});
    };
    juggler.add(first);
    advance(16);
    EXPECT_EQ(b.x(), 0);
    advance(16);
    EXPECT_NEAR(b.x(), 10, 1e-9); // 16 ms of its 160, counted from the frame that added it
    // 16 and 144 ms make up the full 160, so the added tween ends exactly on its target value.
    advance(144);
    EXPECT_EQ(b.x(), 100);
}

TEST_F(JugglerTest, PurgeFromACallbackIsSafe) {
    Box a, b;
    juggler.tween(&b, 1.0, {{"x", 100}});
    // The purge sits between two tweens, so it empties the juggler with one entry already handled
    // and another still to come in the same pass.
    juggler.delayCall([&] { juggler.purge(); }, 0.1);
    juggler.tween(&a, 1.0, {{"x", 100}});
    advance(100);
    EXPECT_TRUE(juggler.isEmpty());
    const double bAtPurge = b.x();
    advance(1000);
    EXPECT_EQ(b.x(), bAtPurge);
    // An empty juggler must leave nothing scheduled on the clock either.
    EXPECT_EQ(Clock::instance().pendingCount(), 0);
}

TEST_F(JugglerTest, RemoveTweensTakesOnlyThatTargetsTweens) {
    Box a, b;
    juggler.tween(&a, 1.0, {{"x", 10}});
    juggler.tween(&a, 1.0, {{"y", 10}});
    juggler.tween(&b, 1.0, {{"x", 10}});
    juggler.delayCall([] {}, 1.0);
    EXPECT_TRUE(juggler.containsTweens(&a));
    juggler.removeTweens(&a);
    EXPECT_FALSE(juggler.containsTweens(&a));
    EXPECT_TRUE(juggler.containsTweens(&b));
    // What remains is the tween of b and the delayed call, which has no target.
    EXPECT_EQ(juggler.count(), 2);
    advance(1000);
    EXPECT_EQ(a.x(), 0);
    EXPECT_EQ(b.x(), 10);
}

TEST_F(JugglerTest, TweenFromAMapReadsItsSettings) {
    Box box;
    box.values["x"] = 0;
    int completes = 0;
    juggler.tween(&box, 0.32,
                  {{"x", 100}, {"alpha", 0.5}, {"easing", "linear"}, {"delay", 0.16}, {"roundToInt", true}},
                  [&] { ++completes; });
    // The whole delay has passed but none of the tween's own time, so x has not moved.
    advance(160);
    EXPECT_EQ(box.x(), 0);
    // 80 of 320 ms is a quarter, so x is 25. alpha would be 0.125 and rounds to 0.
    advance(80);
    EXPECT_EQ(box.x(), 25);
    EXPECT_EQ(box.values["alpha"], 0); // rounded
    // The total is now 480 ms, the delay of 160 plus the 320 of the tween.
    advance(240);
    EXPECT_EQ(box.x(), 100);
    EXPECT_EQ(completes, 1);
}

TEST_F(JugglerTest, OwnedObjectsAreDeletedWhenDoneAndOthersAreNot) {
    bool ownedDeleted = false, keptDeleted = false, removedDeleted = false;
    juggler.add(new Probe(&ownedDeleted));
    auto* kept = new Probe(&keptDeleted);
    // With false the juggler only advances the object. It lets go of it once complete, and the
    // test has to delete it.
    juggler.add(kept, false);
    auto* removed = new Probe(&removedDeleted, 100);
    juggler.add(removed);
    advance(16);
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(keptDeleted);
    EXPECT_TRUE(kept->isComplete());
    EXPECT_FALSE(juggler.contains(kept));
    // This probe still has frames to run, so it is the removal that deletes it, not its
    // completion.
    juggler.remove(removed);
    EXPECT_TRUE(removedDeleted);
    delete kept;
}

TEST_F(JugglerTest, DeletingAnObjectTakesItOut) {
    Box box;
    auto* tween = new Tween(&box, 1.0);
    tween->animate("x", 1);
    // Added without ownership, so the delete below is the test's to make, and the juggler has to
    // drop its entry when the tween dies.
    juggler.add(tween, false);
    delete tween;
    EXPECT_TRUE(juggler.isEmpty());
    advance(100);
}

TEST_F(JugglerTest, AddingTwiceKeepsOneEntry) {
    Box box;
    auto* tween = new Tween(&box, 1.0);
    tween->animate("x", 1);
    const anim::AnimId id = juggler.add(tween);
    // A second entry would advance the same tween twice per frame, so the first id is returned
    // instead.
    EXPECT_EQ(juggler.add(tween), id);
    EXPECT_EQ(juggler.count(), 1);
}

TEST_F(JugglerTest, ThrowingCallIsReportedAndOthersStillRun) {
    int reported = 0, fired = 0;
    platform::setErrorHandler([&](const QString&, const QString&) { ++reported; });
    // Both calls are due at the same moment and the throwing one was added first, so its exception
    // must not stop the pass.
    juggler.delayCall([] { throw std::runtime_error("boom"); }, 0.1);
    juggler.delayCall([&] { ++fired; }, 0.1);
    advance(100);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(fired, 1);
}

TEST_F(JugglerTest, MainJugglerRunsOnTheClock) {
    Box box;
    // Nothing here starts the main juggler; adding a tween has to be enough for the clock to drive
    // it.
    Juggler::main().tween(&box, 0.3, {{"x", 50}});
    advance(300);
    EXPECT_EQ(box.x(), 50);
    EXPECT_TRUE(Juggler::main().isEmpty());
}

TEST_F(JugglerTest, SwitchingTheClockToManualTimeDoesNotStallARunningJuggler) {
    Box box;
    // This distant call keeps the juggler running across the switch, so it still has frame times
    // near 5000 behind it when the clock returns to 0. The next call must be timed from the new 0
    // and fire at 200.
    juggler.delayCall([] {}, 100.0);
    advance(5000);
    Clock::instance().useManual(); // elapsed time starts again at 0
    qint64 firedAt = -1;
    juggler.delayCall([&] { firedAt = elapsed(); }, 0.2);
    advance(1000);
    EXPECT_EQ(firedAt, 200);
}

} // namespace
