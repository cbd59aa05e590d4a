#pragma once
// Advances tweens, delayed calls and other Advanceables with the platform clock.
//
// While it holds anything, a juggler runs a repeating 16 ms frame timer of timekeeping::Clock
// and moves every object on by the clock's exact elapsed time since the last frame. It also
// wakes at each object's next mark (the end of a delay or pass, a due call), so a 0.3 s tween
// ends on its end value at exactly 300 ms and a delayed call fires at its time, on the manual
// clock of the tests as in play.
//
// Ownership: an added object is owned by the juggler unless added with owned = false; an
// owned object is deleted when it completes, is removed, or the juggler goes. Forget the
// pointer once it is gone. Objects added during a frame start with the next frame; objects
// removed during a frame are not called again, and deletion waits until the frame has ended,
// so a callback may remove its own tween. An object's owner (Advanceable::setOwner; a tween's
// target when that is a QObject) removes it when destroyed.
#include "platform/anim/Advanceable.h"
#include "platform/anim/Animatable.h"
#include "platform/time/Clock.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace anim {

using AnimId = quint64;

class Juggler : public QObject {
public:
    Juggler();
    ~Juggler() override;

    // The game's juggler.
    static Juggler& main();

    // Adds the object (again: nothing happens; from another juggler: it moves here). Returns
    // its id for removeByID.
    AnimId add(Advanceable* object, bool owned = true);
    void remove(Advanceable* object);
    bool removeByID(AnimId id);
    bool containsID(AnimId id) const;
    bool contains(const Advanceable* object) const;
    void removeTweens(const Animatable* target);
    bool containsTweens(const Animatable* target) const;
    // Removes everything.
    void purge();
    int count() const;
    bool isEmpty() const { return count() == 0; }

    // A tween of target's numeric properties to the map's values. Keys that configure the
    // tween instead: "easing" (a name, default "easeOut"), "delay", "repeatCount",
    // "repeatDelay", "reverse", "roundToInt".
    AnimId tween(Animatable* target, double seconds, const QVariantMap& properties,
                 std::function<void()> onComplete = {});
    // fn after seconds; with owner, its destruction cancels the call.
    AnimId delayCall(std::function<void()> fn, double seconds, const QObject* owner = nullptr);
    // fn every interval seconds, count times (0: until removed).
    AnimId repeatCall(std::function<void()> fn, double interval, int count = 0,
                      const QObject* owner = nullptr);

private:
    struct Entry {
        Advanceable* object;
        const Animatable* target; // the tween's, read once: removeTweens runs per entry part
        AnimId id;
        bool owned;
        qint64 lagMs; // clock time between the last frame and the add, not to be credited
        QMetaObject::Connection ownerConnection;
    };
    void onFrame();
    void advance(qint64 ms);
    void removeAt(size_t index, bool destroy);
    void detach(Advanceable* object); // from ~Advanceable
    void removeOwnedBy(const QObject* owner);
    void schedule();
    void compact();
    void rebase();

    friend class Advanceable;

    std::vector<Entry> entries_;
    std::vector<Advanceable*> doomed_; // deleted at the end of the frame
    AnimId nextId_ = 1;
    qint64 lastMs_ = 0;
    qint64 lastAdvanceMs_ = -1;
    bool advancing_ = false;
    bool addedSinceAdvance_ = false;
    timekeeping::Timer frameTimer_;
    timekeeping::Timer markTimer_;
    qint64 markAt_ = -1;
};

} // namespace anim
