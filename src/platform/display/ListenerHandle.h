#pragma once
// A listener held by value: it is removed when its handle goes, is reset or takes another
// listener. A dispatcher that is gone first leaves the handle empty, so the handle may outlive
// what it listens to. ListenerGroup holds any number of them (a list's rows, a page's sources).
#include <QPointer>
#include <vector>

namespace display {

class EventDispatcher;
using ListenerId = quint64;

class ListenerHandle {
public:
    ListenerHandle() = default;
    ListenerHandle(EventDispatcher& source, ListenerId id);
    ~ListenerHandle();
    ListenerHandle(ListenerHandle&& other) noexcept;
    // Removes the listener held so far, then takes other's.
    ListenerHandle& operator=(ListenerHandle&& other) noexcept;
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;

    // Removes the listener; nothing when there is none or its dispatcher is gone.
    void reset();
    // Whether a listener is held and its dispatcher still exists.
    bool active() const;

private:
    QPointer<EventDispatcher> source_;
    ListenerId id_ = 0;
};

class ListenerGroup {
public:
    void add(ListenerHandle handle) { handles_.push_back(std::move(handle)); }
    // Removes every listener of the group.
    void clear() { handles_.clear(); }
    bool isEmpty() const { return handles_.empty(); }
    size_t size() const { return handles_.size(); }

private:
    std::vector<ListenerHandle> handles_;
};

} // namespace display
