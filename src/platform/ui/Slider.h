#pragma once
// A value between a minimum and a maximum, picked by dragging a thumb along a track. The thumb
// and the track are images when textures are given (a nine-slice track stretches), else drawn
// bars. A touch on the track jumps the thumb there unless track interaction is off. While the
// thumb is held the slider keeps the touch to itself, so a scroll container around it stays
// put.
//
// Events: "change" (data: the new value) whenever the value changes, also by setValue;
// "beginInteraction" and "endInteraction" around a drag.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

#include <QColor>

namespace ui {

class Slider : public display::DisplayObjectContainer {
public:
    static inline const QString CHANGE = QStringLiteral("change");
    static inline const QString BEGIN_INTERACTION = QStringLiteral("beginInteraction");
    static inline const QString END_INTERACTION = QStringLiteral("endInteraction");

    enum class Direction { Horizontal, Vertical }; // vertical: the minimum at the bottom
    enum class TrackInteraction { ToValue, None };

    explicit Slider(double length, display::TexturePtr thumb = nullptr, display::TexturePtr track = nullptr,
                    Direction direction = Direction::Horizontal);

    double minimum() const { return min_; }
    double maximum() const { return max_; }
    void setMinimum(double v) { setRange(v, max_); }
    void setMaximum(double v) { setRange(min_, v); }
    void setRange(double minimum, double maximum);
    double value() const { return value_; }
    void setValue(double v); // clamped and snapped to the step
    double step() const { return step_; }
    void setStep(double step); // 0: any value

    // Off: "change" comes once at the end of a drag instead of at every move.
    bool liveDragging() const { return liveDragging_; }
    void setLiveDragging(bool on) { liveDragging_ = on; }
    TrackInteraction trackInteraction() const { return trackInteraction_; }
    void setTrackInteraction(TrackInteraction mode) { trackInteraction_ = mode; }
    bool isDragging() const { return dragging_; }

    Direction direction() const { return direction_; }
    double length() const { return length_; }
    void setLength(double length);
    void setColors(const QColor& track, const QColor& thumb);
    display::DisplayObject* thumb() const { return thumb_; }
    display::DisplayObject* track() const { return track_; }

    QRectF localBounds() const override;
    QRectF boundsWith(const QTransform& toTarget) const override { return toTarget.mapRect(localBounds()); }
    // The whole strip takes touches, not only the thin track.
    display::DisplayObject* hitTest(QPointF localPoint) override;
    void dispose() override;

private:
    void onTouch(const display::Event& event);
    double snap(double v) const;
    double along(QPointF local) const;        // the touch's place on the axis
    double valueAt(double thumbCentre) const; // axis position to value
    double centreFor(double value) const;     // value to axis position
    void commit(double v, bool dispatch);
    void layout();
    double thumbAlong() const; // the thumb's size on the axis
    double crossSize() const;

    Direction direction_;
    double length_;
    double min_ = 0, max_ = 100, value_ = 0, step_ = 0;
    bool liveDragging_ = true;
    TrackInteraction trackInteraction_ = TrackInteraction::ToValue;
    display::DisplayObject* track_ = nullptr;
    display::DisplayObject* thumb_ = nullptr;
    bool texturedThumb_ = false, texturedTrack_ = false;
    QColor trackColor_ = QColor(180, 180, 180), thumbColor_ = QColor(255, 255, 255);

    int touchId_ = -1;
    bool dragging_ = false;
    double grabOffset_ = 0;   // finger to thumb centre, so grabbing it off-centre does not jump
    double valueAtStart_ = 0; // to tell at the end whether a quiet drag changed anything
};

} // namespace ui
