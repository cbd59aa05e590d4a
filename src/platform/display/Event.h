#pragma once
#include <QString>
#include <QVariant>

namespace display {

class EventDispatcher;

// A named event with an optional data value (usually a QVariantMap record).
struct Event {
    QString type;
    QVariant data;
    bool bubbles = false;
    EventDispatcher* target = nullptr;        // where it was dispatched
    EventDispatcher* currentTarget = nullptr; // whose listeners run now

    void stopPropagation() const { stopped = true; }
    bool isStopped() const { return stopped; }

    mutable bool stopped = false;
};

} // namespace display
