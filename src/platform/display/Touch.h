#pragma once
// One finger (or the mouse) as a touch event reports it, in stage pixels.
#include <QPointF>
#include <QPointer>

namespace display {

class DisplayObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

class Touch {
public:
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    QPointF globalPos;              // stage pixels
    QPointF previousGlobalPos;      // at the touch's previous report
    QPointF startGlobalPos;         // where it began
    QPointer<DisplayObject> target; // what it began on (hover: what it is over)
    int tapCount = 1;
    qint64 timestamp = 0; // Clock elapsed() ms

    QPointF getLocation(const DisplayObject* space) const;
    QPointF getPreviousLocation(const DisplayObject* space) const;
    QPointF getMovement(const DisplayObject* space) const;
    // True when the touch's target is obj or lies inside it.
    bool isTouching(const DisplayObject* obj) const;
};

} // namespace display
