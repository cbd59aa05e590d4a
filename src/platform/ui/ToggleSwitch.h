#pragma once
// An on/off switch: a track with a thumb at its left (off) or right (on) end. A tap flips it; the
// thumb can also be dragged across, and lands on the side where it is let go. The thumb slides
// to its end in ANIMATION_SECONDS. A touch that turned into a scroll of a container around it
// flips nothing.
//
// Events: "change" (data: the new state, a bool) whenever the state changes, also by setOn.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

#include <QColor>

namespace ui {

class ToggleSwitch : public display::DisplayObjectContainer {
public:
    static inline const QString CHANGE = QStringLiteral("change");
    static constexpr double ANIMATION_SECONDS = 0.15;
    // Sideways movement that makes a touch a drag of the thumb.
    static constexpr double DRAG_DISTANCE = 6;

    ToggleSwitch(double width = 100, double height = 50);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    void toggle(bool animated = true) { setOn(!on_, animated); }

    // Images instead of the drawn track (one per state) and thumb.
    void setTrackTextures(display::TexturePtr on, display::TexturePtr off);
    void setThumbTexture(display::TexturePtr thumb);
    void setColors(const QColor& on, const QColor& off, const QColor& thumb);
    display::DisplayObject* thumb() const { return thumb_; }
    bool isAnimating() const;

    QRectF localBounds() const override { return QRectF(0, 0, w_, h_); }
    QRectF boundsWith(const QTransform& toTarget) const override { return toTarget.mapRect(localBounds()); }
    display::DisplayObject* hitTest(QPointF localPoint) override;
    void dispose() override;

private:
    void onTouch(const display::Event& event);
    double thumbX(bool on) const;
    void moveThumb(bool animated);
    void showTrack(bool on);
    void rebuild();

    double w_, h_;
    bool on_ = false;
    display::TexturePtr trackOn_, trackOff_, thumbTexture_;
    QColor onColor_ = QColor(76, 217, 100), offColor_ = QColor(190, 190, 190),
           thumbColor_ = QColor(255, 255, 255);
    display::DisplayObject* trackOnView_ = nullptr;
    display::DisplayObject* trackOffView_ = nullptr;
    display::DisplayObject* thumb_ = nullptr;

    int touchId_ = -1;
    bool draggingThumb_ = false;
    double grabOffset_ = 0;
};

} // namespace ui
