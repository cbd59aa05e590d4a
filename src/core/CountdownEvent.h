#pragma once
// The event of CountdownTimer. It carries no data: listeners read the timer's fields.
#include "platform/display/Event.h"

class CountdownEvent : public display::Event {
public:
    static inline const QString COUNTDOWN_UPDATE = QStringLiteral("countdownUpdate");
    static inline const QString COUNTDOWN_COMPLETE = QStringLiteral("countdownComplete");

    explicit CountdownEvent(const QString& eventType) {
        type = eventType;
        bubbles = false;
    }
};
