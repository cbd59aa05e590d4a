/*
 * Draws a two-state switch as one track view per state plus a thumb, and follows one touch at a
 * time as either a tap or a drag. The constructor and the texture and color setters go through
 * rebuild(), which makes the views anew from the stored fields, so on_ holds the state and the
 * views just show it. Touches end in setOn(), which updates the track and the thumb before it
 * sends CHANGE. Slides run in the main Juggler, so tweens are taken off thumb_ before it is placed
 * by hand, replaced or dropped.
 */
#include "platform/ui/ToggleSwitch.h"

#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kInset = 3;
}

ToggleSwitch::ToggleSwitch(double width, double height) : w_(width), h_(height) {
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
    rebuild();
}

// The tweens go first, while thumb_ still names the view they move. With the pointers null, a
// later showTrack(), moveThumb() or onTouch() leaves the old views alone.
void ToggleSwitch::dispose() {
    if (thumb_) anim::Juggler::main().removeTweens(thumb_);
    thumb_ = trackOnView_ = trackOffView_ = nullptr;
    DisplayObjectContainer::dispose();
}

void ToggleSwitch::setTrackTextures(display::TexturePtr on, display::TexturePtr off) {
    trackOn_ = std::move(on);
    trackOff_ = std::move(off);
    rebuild();
}

void ToggleSwitch::setThumbTexture(display::TexturePtr thumb) {
    thumbTexture_ = std::move(thumb);
    rebuild();
}

void ToggleSwitch::setColors(const QColor& on, const QColor& off, const QColor& thumb) {
    onColor_ = on;
    offColor_ = off;
    thumbColor_ = thumb;
    rebuild();
}

void ToggleSwitch::rebuild() {
    if (thumb_) anim::Juggler::main().removeTweens(thumb_);
    removeChildren(0, -1, true);
    auto makeTrack = [this](const display::TexturePtr& texture,
                            const QColor& color) -> display::DisplayObject* {
        if (texture) {
            auto* image = new display::Image(texture);
            image->readjustSize(w_, h_);
            return image;
        }
        auto* quad = new display::Quad(w_, h_, color);
        quad->setCornerRadius(h_ / 2);
        return quad;
    };
    // A single texture serves both states; the drawn, colored track appears when neither is set.
    trackOffView_ = addChild(makeTrack(trackOff_ ? trackOff_ : trackOn_, offColor_));
    trackOnView_ = addChild(makeTrack(trackOn_ ? trackOn_ : trackOff_, onColor_));
    if (thumbTexture_) {
        thumb_ = addChild(new display::Image(thumbTexture_));
    } else {
        // The default height of 50 gives a circle of 50 - 6 = 44 across. Heights of 7 or less end
        // at a diameter of 1, not at zero or below.
        const double d = std::max(1.0, h_ - 2 * kInset);
        auto* quad = addChild(new display::Quad(d, d, thumbColor_));
        quad->setCornerRadius(d / 2);
        thumb_ = quad;
    }
    for (display::DisplayObject* child : children())
        child->setTouchable(false); // the switch takes the touches as a whole
    // A thumb image keeps its own size and is centered, so one taller than the switch sticks out
    // evenly above and below.
    thumb_->setY((h_ - thumb_->height()) / 2);
    showTrack(on_);
    moveThumb(false);
}

// Left edge of the thumb at rest. A 44 wide thumb in a switch of 100 sits at 3 when off and at 53
// when on.
double ToggleSwitch::thumbX(bool on) const {
    const double tw = thumb_ ? thumb_->width() : 0;
    return on ? w_ - tw - kInset : kInset;
}

bool ToggleSwitch::isAnimating() const {
    return thumb_ && anim::Juggler::main().containsTweens(thumb_);
}

void ToggleSwitch::showTrack(bool on) {
    if (trackOnView_) trackOnView_->setVisible(on);
    if (trackOffView_) trackOffView_->setVisible(!on);
}

void ToggleSwitch::moveThumb(bool animated) {
    if (!thumb_) return;
    anim::Juggler::main().removeTweens(thumb_);
    const double x = thumbX(on_);
    if (animated && thumb_->x() != x)
        anim::Juggler::main().tween(thumb_, ANIMATION_SECONDS, {{"x", x}});
    else
        thumb_->setX(x);
}

void ToggleSwitch::setOn(bool on, bool animated) {
    if (on == on_) {
        moveThumb(animated); // back into place after a drag that did not cross
        return;
    }
    // The state and the views change before the event goes out, so a listener that asks isOn()
    // gets the new value, and one that sets the same value again causes no second event.
    on_ = on;
    showTrack(on);
    moveThumb(animated);
    dispatchEventWith(CHANGE, false, on);
}

display::DisplayObject* ToggleSwitch::hitTest(QPointF localPoint) {
    if (!touchable() || !hasVisibleArea()) return nullptr;
    if (hasMask() && !maskContains(localPoint)) return nullptr;
    return localBounds().contains(localPoint) ? this : nullptr;
}

void ToggleSwitch::onTouch(const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    if (!te || !thumb_) return;
    if (touchId_ < 0) {
        const display::Touch* touch = te->getTouch(this, display::TouchPhase::Began);
        if (!touch) return;
        touchId_ = touch->id;
        draggingThumb_ = false;
        // Remembers where the thumb was gripped, so it does not jump under the finger. Pressing at
        // 20 with the thumb at 3 gives 17; moving to 50 then puts the thumb at 33.
        grabOffset_ = touch->getLocation(this).x() - thumb_->x();
        return;
    }
    for (const display::Touch& touch : te->touches()) {
        if (touch.id != touchId_) continue;
        const QPointF local = touch.getLocation(this);
        if (touch.phase == display::TouchPhase::Moved) {
            if (ScrollContainer::isTouchScrolling(this)) {
                // The list around us took the touch: forget the drag.
                if (draggingThumb_) moveThumb(true);
                // touchId_ stays set, so the end of this touch is still recognized and clears it.
                draggingThumb_ = false;
                return;
            }
            const double sideways = std::abs(touch.globalPos.x() - touch.startGlobalPos.x());
            if (!draggingThumb_ && sideways >= DRAG_DISTANCE) {
                draggingThumb_ = true;
                anim::Juggler::main().removeTweens(thumb_);
            }
            if (draggingThumb_) {
                // Containers further up do not get the move while the thumb follows it.
                event.stopPropagation();
                thumb_->setX(std::clamp(local.x() - grabOffset_, thumbX(false), thumbX(true)));
            }
        } else if (touch.phase == display::TouchPhase::Ended) {
            // The state is kept in a local and the fields are reset before setOn() or toggle()
            // runs listeners. After a drag the middle of the thumb decides: with a 44 wide thumb
            // in 100, x = 29 gives 51 and lands on, x = 28 gives exactly 50 and lands off.
            const bool dragged = draggingThumb_;
            touchId_ = -1;
            draggingThumb_ = false;
            if (dragged)
                setOn(thumb_->x() + thumb_->width() / 2 > w_ / 2, true);
            else if (!ScrollContainer::isTouchScrolling(this) && localBounds().contains(local))
                toggle(true);
        } else if (touch.phase == display::TouchPhase::Began) {
            touchId_ = -1; // the end of the last touch never came; take this one afresh
            // With touchId_ at -1 the second pass takes the branch for a new touch, so this goes
            // one level deep.
            onTouch(event);
        }
        return;
    }
}

} // namespace ui
