#pragma once
// A tween or delayed call of a juggler, held by value: it is removed from its juggler when the
// handle goes, is reset or takes another one. One that has completed is gone from the juggler
// already, and its handle removes nothing; a juggler that is gone first leaves the handle empty.
#include "platform/anim/Juggler.h"

#include <QPointer>

namespace anim {

class AnimHandle {
public:
    AnimHandle() = default;
    AnimHandle(Juggler& juggler, AnimId id);
    ~AnimHandle();
    AnimHandle(AnimHandle&& other) noexcept;
    // Removes the one held so far, then takes other's.
    AnimHandle& operator=(AnimHandle&& other) noexcept;
    AnimHandle(const AnimHandle&) = delete;
    AnimHandle& operator=(const AnimHandle&) = delete;

    // Removes it from its juggler; nothing when it has completed or there is none.
    void reset();
    // Whether it is still in its juggler (not completed, not removed).
    bool active() const;

private:
    QPointer<Juggler> juggler_;
    AnimId id_ = 0;
};

} // namespace anim
