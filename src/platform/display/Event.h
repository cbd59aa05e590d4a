#pragma once
#include <QString>
#include <QVariant>

namespace display {

class EventDispatcher;

// A named event with an optional data value (usually a QVariantMap record).
struct Event {
    Event() = default;
    Event(const QString& type, const QVariant& data, bool bubbles)
        : type(type), data(data), bubbles(bubbles) {}

    QString type;
    QVariant data;
    bool bubbles = false;
    EventDispatcher* target = nullptr;        // where it was dispatched
    EventDispatcher* currentTarget = nullptr; // whose listeners run now

    void stopPropagation() const { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    mutable bool stopped_ = false;
};

} // namespace display
