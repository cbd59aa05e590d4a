/*
 * Converts a touch's positions into an object's own space, or leaves them in stage pixels when the
 * space is null.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObjectContainer.h"

namespace display {

QPointF Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(globalPos) : globalPos;
}

QPointF Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(previousGlobalPos) : previousGlobalPos;
}

// Subtracts after converting, so a 10 pixel drag reads as 5 inside an object at scale 2.
QPointF Touch::getMovement(const DisplayObject* space) const {
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* obj) const {
    for (const DisplayObject* node = target.data(); node; node = node->parent())
        if (node == obj) return true;
    return false;
}

} // namespace display
