/*
 * Wraps a list of touches as a bubbling event and gives it back, typed, to code that holds only a
 * plain Event. The constructor puts the object's own address into data, from() checks that
 * address, and the lookups then filter the list. Their pointers aim into the event's own vector,
 * so they must not outlive the event.
 */
#include "platform/display/TouchEvent.h"

#include "platform/display/DisplayObject.h"

namespace display {

TouchEvent::TouchEvent(std::vector<Touch> touches) : touches_(std::move(touches)) {
    type = TOUCH;
    bubbles = true;
    // Marks the event so from() can tell a real touch event from a plain one of the same name.
    data = QVariant::fromValue(static_cast<const TouchEvent*>(this));
}

const TouchEvent* TouchEvent::from(const Event& event) {
    if (event.type != TOUCH || event.data.metaType() != QMetaType::fromType<const TouchEvent*>())
        return nullptr;
    const TouchEvent* touch = event.data.value<const TouchEvent*>();
    // An Event whose data points at some other touch event fails this comparison and yields null.
    return static_cast<const Event*>(touch) == &event ? touch : nullptr;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    for (const Touch& t : touches_)
        if ((!phase || t.phase == *phase) && (!target || t.isTouching(target))) return &t;
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const Touch& t : touches_)
        if ((!phase || t.phase == *phase) && (!target || t.isTouching(target))) out.push_back(&t);
    return out;
}

} // namespace display
