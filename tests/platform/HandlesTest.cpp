// Listeners, tweens and delayed calls held by value: what each life of a handle (destroyed,
// reset, moved, re-armed, its source gone first, fired before it is reset) leaves running.
#include "platform/anim/AnimHandle.h"
#include "platform/anim/Juggler.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"
#include "platform/time/Clock.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using display::Event;
using display::EventDispatcher;
using display::ListenerGroup;
using display::ListenerHandle;

// One life of a listener handle: what it does to the handle between two dispatches of "x".
struct ListenerCase {
    const char* what;
    std::function<void(std::unique_ptr<EventDispatcher>& source, std::optional<ListenerHandle>& handle,
                       int& calls)>
        life;
    int callsOfFirst;  // the first listener, over a dispatch before and one after the life
    int callsOfSecond; // a second listener armed by the life, if any
};

// Each case dispatches once before and once after its life, so a first listener that survives
// counts 2 and one that is let go counts 1. In the re-armed case the new listener is registered
// before the assignment drops the old one, and it hears just the second dispatch, which gives 1
// and 1.
TEST(HandlesTest, AListenerLivesAsLongAsItsHandle) {
    int second = 0;
    const ListenerCase cases[] = {
        {"kept", [](auto&, auto&, int&) {}, 2, 0},
        {"destroyed", [](auto&, auto& handle, int&) { handle.reset(); }, 1, 0},
        {"reset", [](auto&, auto& handle, int&) { handle->reset(); }, 1, 0},
        {"reset twice", [](auto&, auto& handle, int&) { handle->reset(), handle->reset(); }, 1, 0},
        {"moved: the new handle keeps it, the old one lets go of it",
         [](auto&, auto& handle, int&) {
             // The listener is parked in a local, the emptied handle is destroyed, and the
             // listener is moved back into a fresh one. A count of 2 shows that destroying either
             // moved-from handle removed nothing.
             ListenerHandle moved(std::move(*handle));
             handle.reset(); // the moved-from handle goes: nothing is removed
             handle.emplace(std::move(moved));
         },
         2, 0},
        {"re-armed: the handle takes another listener and drops its first",
         [&second](auto& source, auto& handle, int&) {
             *handle = source->listen("x", [&second](const Event&) { ++second; });
         },
         1, 1},
        {"the dispatcher goes first",
         [](auto& source, auto& handle, int&) {
             // The handle now refers to a dispatcher that is gone, so active() must be false and
             // reset() must do nothing harmful. A new dispatcher is put in place because the loop
             // dispatches on source once more after the life.
             source.reset();
             EXPECT_FALSE(handle->active());
             handle->reset();
             source = std::make_unique<EventDispatcher>();
         },
         1, 0},
    };
    for (const ListenerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The table captures this counter by reference and is built once, so it has to be zeroed
        // for each case, while calls is new in each round.
        second = 0;
        int calls = 0;
        auto source = std::make_unique<EventDispatcher>();
        // Declared after source, so it is destroyed first: in the "kept" case the handle lets go
        // while its dispatcher still exists.
        std::optional<ListenerHandle> handle(source->listen("x", [&calls](const Event&) { ++calls; }));
        EXPECT_TRUE(handle->active());
        source->dispatchEventWith("x");
        c.life(source, handle, calls);
        source->dispatchEventWith("x");
        EXPECT_EQ(calls, c.callsOfFirst);
        EXPECT_EQ(second, c.callsOfSecond);
    }
}

TEST(HandlesTest, AListenerThatResetsItsOwnHandleWhileFiringIsNotCalledAgain) {
    EventDispatcher source;
    int calls = 0;
    // The handle is made empty first so that the lambda can capture it by reference, and it is
    // filled before the first dispatch.
    ListenerHandle handle;
    handle = source.listen("x", [&](const Event&) {
        ++calls;
        // This takes out the listener that is running at this moment, so the dispatcher has to
        // cope with losing it in the middle of its own dispatch.
        handle.reset();
    });
    source.dispatchEventWith("x");
    source.dispatchEventWith("x");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(source.hasEventListener("x"));
}

TEST(HandlesTest, AGroupRemovesAllItsListenersAtOnceAndMayOutliveThem) {
    auto first = std::make_unique<EventDispatcher>();
    EventDispatcher second;
    int calls = 0;
    ListenerGroup group;
    group.add(first->listen("x", [&](const Event&) { ++calls; }));
    group.add(second.listen("x", [&](const Event&) { ++calls; }));
    group.add(second.listen("y", [&](const Event&) { ++calls; }));
    first->dispatchEventWith("x");
    second.dispatchEventWith("y");
    EXPECT_EQ(calls, 2);

    first.reset(); // one source goes before the group
    // The group still holds a handle to the destroyed dispatcher. Clearing has to pass over that
    // one and still remove both listeners from second, so the two dispatches below leave the count
    // at 2.
    group.clear();
    EXPECT_TRUE(group.isEmpty());
    second.dispatchEventWith("x");
    second.dispatchEventWith("y");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(second.hasEventListener("x"));
}

// The members are public because the lives in AnimCase are plain functions that take the fixture
// and use call() on it.
class AnimHandleTest : public ::testing::Test {
public:
    // The clock is one shared instance. Pending work of an earlier test is dropped, and manual
    // time then moves only through advance().
    void SetUp() override {
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useManual();
    }
    void TearDown() override {
        // The juggler is null here after the test that destroys it early.
        if (juggler) juggler->purge();
        timekeeping::Clock::instance().cancelAll();
    }
    static void advance(qint64 ms) { timekeeping::Clock::instance().advance(ms); }
    // The counter is captured by reference, so it must outlive the pending call. The handle joins
    // the juggler with the id that delayCall returns.
    anim::AnimHandle call(int& calls, double seconds = 0.5) {
        return anim::AnimHandle(*juggler, juggler->delayCall([&calls] { ++calls; }, seconds));
    }
    std::unique_ptr<anim::Juggler> juggler = std::make_unique<anim::Juggler>();
};

// One life of the handle of a call due at 500 ms, lived at 200 ms.
struct AnimCase {
    const char* what;
    std::function<void(AnimHandleTest&, std::optional<anim::AnimHandle>& handle, int& second)> life;
    int callsOfFirst;
    int callsOfSecond;
};

TEST_F(AnimHandleTest, ACallLivesAsLongAsItsHandle) {
    const AnimCase cases[] = {
        {"kept", [](auto&, auto&, int&) {}, 1, 0},
        {"destroyed", [](auto&, auto& handle, int&) { handle.reset(); }, 0, 0},
        {"reset", [](auto&, auto& handle, int&) { handle->reset(); }, 0, 0},
        {"moved",
         [](auto&, auto& handle, int&) {
             anim::AnimHandle moved(std::move(*handle));
             handle.reset();
             handle.emplace(std::move(moved));
         },
         1, 0},
        {"re-armed", [](AnimHandleTest& t, auto& handle, int& second) { *handle = t.call(second); }, 0, 1},
    };
    for (const AnimCase& c : cases) {
        SCOPED_TRACE(c.what);
        int first = 0, second = 0;
        std::optional<anim::AnimHandle> handle(call(first));
        advance(200);
        EXPECT_TRUE(handle->active());
        c.life(*this, handle, second);
        // Time reaches 1200 ms, past the first call at 500 and past the re-armed one, which was
        // made at 200 and is due at 700. A call that has not fired by now was really cancelled.
        advance(1000);
        EXPECT_EQ(first, c.callsOfFirst);
        EXPECT_EQ(second, c.callsOfSecond);
        juggler->purge();
    }
}

TEST_F(AnimHandleTest, ACompletedCallIsNotActiveAndItsResetRemovesNothingElse) {
    int first = 0, other = 0;
    anim::AnimHandle handle = call(first, 0.1);
    // The call was due at 100 ms, so it has fired and the handle is left with the id of a finished
    // call.
    advance(200);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(handle.active());
    const anim::AnimId later = juggler->delayCall([&other] { ++other; }, 0.5);
    // Resetting with that old id must not take out the call added just above, which still fires
    // within the next 600 ms.
    handle.reset();
    EXPECT_TRUE(juggler->containsID(later));
    advance(600);
    EXPECT_EQ(other, 1);
}

TEST_F(AnimHandleTest, AHandleMayOutliveItsJuggler) {
    int calls = 0;
    anim::AnimHandle handle = call(calls);
    // The call is still pending here. It goes with the juggler, and the handle has to notice that
    // by itself.
    juggler.reset();
    EXPECT_FALSE(handle.active());
    handle.reset();
    advance(1000);
    EXPECT_EQ(calls, 0);
}

} // namespace
