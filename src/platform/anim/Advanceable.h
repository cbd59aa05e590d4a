#pragma once
// Anything a juggler moves on in time: tweens, delayed calls, or an object of the game's own.
#include <limits>

class QObject;

namespace anim {

class Animatable;
class Juggler;

class Advanceable {
public:
    Advanceable() = default;
    Advanceable(const Advanceable&) = delete;
    Advanceable& operator=(const Advanceable&) = delete;
    // Deleting an object that is still in a juggler takes it out first, so no juggler keeps a
    // dangling pointer.
    virtual ~Advanceable();

    // Moves the object on by seconds of play time.
    virtual void advanceTime(double seconds) = 0;
    // True once the object has nothing more to do; its juggler then drops it.
    virtual bool isComplete() const = 0;
    // Seconds from the object's present to the next moment that must be met exactly (the end of
    // a delay or a pass, a due call). The juggler wakes at that moment even between two frames,
    // which is what makes a 0.3 s tween land on its end value at exactly 300 ms.
    virtual double timeToNextMark() const { return std::numeric_limits<double>::infinity(); }
    // What a tween moves (none for anything else); fixed for the object's life, so a juggler
    // reads it once, when the object is added.
    virtual const Animatable* tweenTarget() const { return nullptr; }

    // When the owner is destroyed, the juggler drops this object without calling it again.
    // Set it before the object is added.
    void setOwner(const QObject* owner) { owner_ = owner; }
    const QObject* owner() const { return owner_; }

    Juggler* juggler() const { return juggler_; }

protected:
    // True once the juggler has taken the object out. An object checks it after each callback
    // it runs, so a callback that removes its own tween (or destroys its owner) ends the step.
    bool wasRemoved() const { return removed_; }

private:
    friend class Juggler;
    const QObject* owner_ = nullptr;
    Juggler* juggler_ = nullptr;
    bool removed_ = false;
};

} // namespace anim
