/*
 * Pairs a dispatcher with a listener id so that only one handle at a time owes the removal. Moving
 * empties the source handle, while destruction and move assignment let go of a held listener
 * through reset().
 */
#include "platform/display/ListenerHandle.h"

#include "platform/display/EventDispatcher.h"

#include <utility>

namespace display {

ListenerHandle::ListenerHandle(EventDispatcher& source, ListenerId id) : source_(&source), id_(id) {}

ListenerHandle::~ListenerHandle() {
    reset();
}

ListenerHandle::ListenerHandle(ListenerHandle&& other) noexcept
    : source_(std::exchange(other.source_, nullptr)), id_(std::exchange(other.id_, 0)) {}

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept {
    // Moving a handle onto itself must skip reset(), which would remove the listener.
    if (this != &other) {
        reset();
        source_ = std::exchange(other.source_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ListenerHandle::reset() {
    if (source_ && id_) source_->removeEventListener(id_);
    source_ = nullptr;
    id_ = 0;
}

bool ListenerHandle::active() const {
    return source_ && id_;
}

} // namespace display
