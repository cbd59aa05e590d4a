#include "platform/display/EventDispatcher.h"

#include "platform/Guard.h"

#include <QPointer>
#include <QVarLengthArray>
#include <algorithm>

namespace display {

namespace {
ListenerId nextListenerId() {
    static ListenerId next = 1;
    return next++;
}
} // namespace

EventDispatcher::~EventDispatcher() {
    for (auto& e : listeners_) {
        e->alive = false;
        if (e->ownerConnection) QObject::disconnect(e->ownerConnection);
    }
}

ListenerId EventDispatcher::addEventListener(const QString& type, Listener fn, const QObject* owner) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextListenerId();
    entry->type = type;
    entry->fn = std::move(fn);
    entry->owner = owner;
    if (owner) {
        const ListenerId id = entry->id;
        entry->ownerConnection =
            QObject::connect(owner, &QObject::destroyed, this, [this, id] { removeEventListener(id); });
    }
    listeners_.push_back(entry);
    return entry->id;
}

ListenerHandle EventDispatcher::listen(const QString& type, Listener fn) {
    return ListenerHandle(*this, addEventListener(type, std::move(fn)));
}

void EventDispatcher::removeEventListener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](auto& e) { return e->id == id; });
    if (it == listeners_.end()) return;
    (*it)->alive = false;
    if ((*it)->ownerConnection) QObject::disconnect((*it)->ownerConnection);
    listeners_.erase(it);
}

void EventDispatcher::removeEventListeners(const QString& type) {
    auto keep = std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& e) {
        if (!type.isEmpty() && e->type != type) return false;
        e->alive = false;
        if (e->ownerConnection) QObject::disconnect(e->ownerConnection);
        return true;
    });
    listeners_.erase(keep, listeners_.end());
}

bool EventDispatcher::hasEventListener(const QString& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](auto& e) { return e->type == type; });
}

void EventDispatcher::invoke(Event& event) {
    std::vector<std::shared_ptr<Entry>> matching;
    for (auto& e : listeners_)
        if (e->type == event.type) matching.push_back(e);
    // Most objects an event passes on its way up have no listener of its kind.
    if (matching.empty()) return;
    QPointer<EventDispatcher> self(this);
    for (auto& e : matching) {
        if (!self) return;
        if (!e->alive) continue;
        event.currentTarget = this;
        // matching holds the entry, so its function outlives a call that removes it.
        platform::guarded("event listener", [&] { e->fn(event); });
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (!event.target) event.target = this;
    if (event.target == this) willDispatch(event);
    if (!event.bubbles) {
        invoke(event);
        return;
    }
    // Most events reach no listener at all on their way up: then there is nothing to guard.
    bool heard = false;
    for (EventDispatcher* node = this; node && !heard; node = node->bubbleParent())
        heard = node->hasEventListener(event.type);
    if (!heard) return;
    // The path is fixed before any listener runs: a listener that takes the target out of its
    // parent (a popup closing itself) does not keep the event from the former ancestors, and
    // one that a listener adds further up hears the event too.
    QVarLengthArray<QPointer<EventDispatcher>, 32> path;
    for (EventDispatcher* node = this; node; node = node->bubbleParent())
        path.emplace_back(node);
    for (auto& node : path) {
        if (!node) continue;
        node->invoke(event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchEventWith(const QString& type, bool bubbles, const QVariant& data) {
    // Made as a copy of its parts, not filled in afterwards: most events reach no listener, and
    // then making the event is most of what dispatching costs.
    Event event{type, data, bubbles};
    dispatchEvent(event);
}

} // namespace display
