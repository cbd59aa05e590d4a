#pragma once
// Named events with an optional data record, dispatched synchronously to listeners in the order
// they were added. A listener may remove itself or others, or delete the dispatcher, while an
// event is under way: removed listeners are not called, and dispatch stops for a dead target.
#include "platform/display/Event.h"
#include "platform/display/ListenerHandle.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace display {

using Listener = std::function<void(const Event&)>;

class EventDispatcher : public QObject {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // owner: when given, the listener goes away with that object (a view listening to App).
    ListenerId addEventListener(const QString& type, Listener fn, const QObject* owner = nullptr);
    // The listener held by the handle it returns: it goes with the handle.
    [[nodiscard]] ListenerHandle listen(const QString& type, Listener fn);
    void removeEventListener(ListenerId id);
    // Removes every listener of type, or every listener at all when type is empty.
    void removeEventListeners(const QString& type = QString());
    bool hasEventListener(const QString& type) const;

    void dispatchEvent(Event& event);
    void dispatchEventWith(const QString& type, bool bubbles = false, const QVariant& data = QVariant());

protected:
    // The next dispatcher up for bubbling events (the display parent); none by default.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Called once for every event dispatched on this object itself, before its listeners run
    // (the hub traces its events here).
    virtual void willDispatch(const Event&) {}

private:
    struct Entry {
        ListenerId id;
        QString type;
        Listener fn;
        const QObject* owner;
        QMetaObject::Connection ownerConnection;
        bool alive = true;
    };
    void invoke(Event& event);

    std::vector<std::shared_ptr<Entry>> listeners_;
};

} // namespace display
