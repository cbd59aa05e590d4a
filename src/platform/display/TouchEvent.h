#pragma once
// The "touch" event: dispatched to the object under a touch, bubbling up its parents. Every
// current touch is in it; the one that changed has its own phase, the others Stationary.
// A listener gets it as a plain Event and reads it with TouchEvent::from(event).
#include "platform/display/Event.h"
#include "platform/display/Touch.h"

#include <optional>
#include <vector>

namespace display {

class TouchEvent : public Event {
public:
    static inline const QString TOUCH = QStringLiteral("touch");

    explicit TouchEvent(std::vector<Touch> touches);
    TouchEvent(const TouchEvent&) = delete;
    TouchEvent& operator=(const TouchEvent&) = delete;

    // The touch event behind event, or null when event is something else.
    static const TouchEvent* from(const Event& event);

    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch on target (or inside it), of that phase when given; null target: any.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> touches_;
};

} // namespace display
