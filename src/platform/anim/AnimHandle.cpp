/*
 * Owns one animation in a juggler by its id and removes it from there on destruction, on reset or
 * when another handle is moved in. Moving empties the source, so a single handle is left to cancel
 * it.
 */
#include "platform/anim/AnimHandle.h"

#include <utility>

namespace anim {

AnimHandle::AnimHandle(Juggler& juggler, AnimId id) : juggler_(&juggler), id_(id) {}

AnimHandle::~AnimHandle() {
    reset();
}

AnimHandle::AnimHandle(AnimHandle&& other) noexcept
    : juggler_(std::exchange(other.juggler_, nullptr)), id_(std::exchange(other.id_, 0)) {}

AnimHandle& AnimHandle::operator=(AnimHandle&& other) noexcept {
    // Without this check, moving a handle onto itself would cancel its own animation.
    if (this != &other) {
        reset();
        juggler_ = std::exchange(other.juggler_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void AnimHandle::reset() {
    if (juggler_ && id_) juggler_->removeByID(id_);
    juggler_ = nullptr;
    id_ = 0;
}

bool AnimHandle::active() const {
    return juggler_ && id_ && juggler_->containsID(id_);
}

} // namespace anim
