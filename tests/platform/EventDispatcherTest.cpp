/*
 * Registers lambdas under event names, dispatches an event, and checks which of them ran through
 * counters or a list captured by reference. The results are read as soon as dispatchEventWith
 * returns, so the tests rely on listeners running inside that call. The harder cases change things
 * under the dispatcher: a listener removes another, deletes the dispatcher or throws, or an owner
 * dies between adding and dispatching.
 */
#include "platform/display/EventDispatcher.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using display::Event;
using display::EventDispatcher;

TEST(EventDispatcherTest, ListenersRunInOrderAddedWithData) {
    EventDispatcher d;
    std::vector<QString> seen;
    d.addEventListener("x", [&](const Event& e) { seen.push_back("a" + e.data.toString()); });
    d.addEventListener("y", [&](const Event&) { seen.push_back("never"); });
    d.addEventListener("x", [&](const Event& e) { seen.push_back("b" + e.data.toString()); });
    d.dispatchEventWith("x", false, QStringLiteral("1"));
    EXPECT_EQ(seen, (std::vector<QString>{"a1", "b1"}));
}

TEST(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalled) {
    EventDispatcher d;
    int second = 0;
    display::ListenerId id2 = 0;
    // id2 is captured by reference because the second listener does not exist yet. It gets its
    // value below, before the first dispatch reads it.
    d.addEventListener("x", [&](const Event&) { d.removeEventListener(id2); });
    id2 = d.addEventListener("x", [&](const Event&) { ++second; });
    d.dispatchEventWith("x");
    d.dispatchEventWith("x");
    EXPECT_EQ(second, 0);
}

TEST(EventDispatcherTest, DispatcherDeletedByItsListenerStopsSafely) {
    auto* d = new EventDispatcher;
    int after = 0;
    // The rest of the test must not touch d after this listener has run; the counter is a local,
    // so it can still be read.
    d->addEventListener("x", [&](const Event&) { delete d; });
    d->addEventListener("x", [&](const Event&) { ++after; });
    d->dispatchEventWith("x");
    EXPECT_EQ(after, 0);
}

TEST(EventDispatcherTest, OwnerDestroyedRemovesListener) {
    EventDispatcher d;
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    // The last argument ties the listener to a QObject, whose destruction must take the listener
    // out without a removal call.
    d.addEventListener(
        "x", [&](const Event&) { ++calls; }, owner.get());
    owner.reset();
    d.dispatchEventWith("x");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcherTest, ThrowingListenerIsContainedAndOthersRun) {
    EventDispatcher d;
    int calls = 0;
    d.addEventListener("x", [](const Event&) { throw std::runtime_error("bad handler"); });
    d.addEventListener("x", [&](const Event&) { ++calls; });
    d.dispatchEventWith("x");
    EXPECT_EQ(calls, 1);
}
