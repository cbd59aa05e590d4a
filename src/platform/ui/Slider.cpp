/*
 * Keeps one number inside a range and maps it to the place of a thumb along a strip, and back.
 * Changes to the value go through commit(), which snaps, stores, calls layout() and then reports;
 * touches get there by way of valueAt(), the inverse of centreFor(). Both conversions work on the
 * thumb's centre, which travels the length minus the thumb's own size. A drag belongs to the one
 * touch id that began it, and the state kept at its start serves until that touch ends.
 */
#include "platform/ui/Slider.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kDrawnThumb = 36;
constexpr double kDrawnTrack = 8;
} // namespace

Slider::Slider(double length, display::TexturePtr thumb, display::TexturePtr track, Direction direction)
    : direction_(direction), length_(length) {
    texturedTrack_ = track != nullptr;
    texturedThumb_ = thumb != nullptr;
    if (track)
        track_ = new display::Image(track);
    else
        track_ = new display::Quad(1, 1, trackColor_);
    if (thumb)
        thumb_ = new display::Image(thumb);
    else
        thumb_ = new display::Quad(kDrawnThumb, kDrawnThumb, thumbColor_);
    // The track goes in first so that the thumb is drawn over it and is hit before it.
    addChild(track_);
    addChild(thumb_);
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
    layout();
}

// Null pointers make layout(), thumbAlong() and crossSize() return early if they are called
// afterwards.
void Slider::dispose() {
    track_ = thumb_ = nullptr;
    DisplayObjectContainer::dispose();
}

void Slider::setRange(double minimum, double maximum) {
    min_ = minimum;
    // A maximum below the minimum is raised to it, since std::clamp in snap() needs ordered
    // bounds.
    max_ = std::max(minimum, maximum);
    commit(value_, true);
    // Needed even though commit() lays out: it returns early when the value stays the same, yet
    // the thumb's place shifts with the range.
    layout();
}

void Slider::setValue(double v) {
    commit(v, true);
}

void Slider::setStep(double step) {
    step_ = std::max(0.0, step);
    commit(value_, true);
}

void Slider::setLength(double length) {
    length_ = std::max(0.0, length);
    layout();
}

void Slider::setColors(const QColor& track, const QColor& thumb) {
    trackColor_ = track;
    thumbColor_ = thumb;
    if (auto* q = dynamic_cast<display::Quad*>(track_)) q->setColor(track);
    if (auto* q = dynamic_cast<display::Quad*>(thumb_)) q->setColor(thumb);
}

double Slider::snap(double v) const {
    // NaN passes through std::clamp and differs from itself, so commit() would see a change every
    // time.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (step_ > 0) {
        // Steps count from the minimum, not from zero.
        v = min_ + std::round((v - min_) / step_) * step_;
        // Keep 0.1-steps from collecting binary dust (0.30000000000000004).
        v = std::round(v * 1e9) / 1e9;
        // Rounding can overshoot a maximum that is off the grid: with 0 to 10 and step 4, 10
        // rounds to 12 and comes back to 10, so the end stays reachable.
        v = std::clamp(v, min_, max_);
    }
    return v;
}

void Slider::commit(double v, bool dispatch) {
    v = snap(v);
    if (v == value_) return;
    value_ = v;
    // Before the event, so listeners find the thumb already in its new place.
    layout();
    if (dispatch) dispatchEventWith(CHANGE, false, value_);
}

double Slider::thumbAlong() const {
    if (!thumb_) return 0;
    const QRectF b = thumb_->getBounds(thumb_);
    return direction_ == Direction::Horizontal ? b.width() : b.height();
}

double Slider::crossSize() const {
    if (!thumb_ || !track_) return 0;
    const QRectF t = thumb_->getBounds(thumb_), r = track_->getBounds(track_);
    return direction_ == Direction::Horizontal ? std::max(t.height(), r.height())
                                               : std::max(t.width(), r.width());
}

QRectF Slider::localBounds() const {
    const double cross = crossSize();
    return direction_ == Direction::Horizontal ? QRectF(0, 0, length_, cross) : QRectF(0, 0, cross, length_);
}

double Slider::centreFor(double value) const {
    const double range = max_ - min_;
    double ratio = range > 0 ? (value - min_) / range : 0;
    // Local y grows downwards, so the ratio is flipped to put the maximum at the top; valueAt()
    // flips it back.
    if (direction_ == Direction::Vertical) ratio = 1 - ratio;
    const double thumb = thumbAlong();
    return thumb / 2 + ratio * std::max(0.0, length_ - thumb);
}

double Slider::valueAt(double centre) const {
    const double thumb = thumbAlong();
    const double travel = length_ - thumb;
    // A thumb as long as the strip or longer has no travel; the check avoids dividing by zero.
    double ratio = travel > 0 ? std::clamp((centre - thumb / 2) / travel, 0.0, 1.0) : 0;
    if (direction_ == Direction::Vertical) ratio = 1 - ratio;
    return min_ + ratio * (max_ - min_);
}

double Slider::along(QPointF local) const {
    return direction_ == Direction::Horizontal ? local.x() : local.y();
}

void Slider::layout() {
    if (!track_ || !thumb_) return;
    const bool horizontal = direction_ == Direction::Horizontal;
    // The track: the whole length, its texture's (or the drawn) thickness, centred across.
    double thickness = kDrawnTrack;
    if (auto* image = dynamic_cast<display::Image*>(track_); image && texturedTrack_) {
        const auto& tex = image->texture();
        thickness = tex ? (horizontal ? tex->height() : tex->width()) : kDrawnTrack;
        image->readjustSize(horizontal ? length_ : thickness, horizontal ? thickness : length_);
    } else if (auto* quad = dynamic_cast<display::Quad*>(track_)) {
        quad->setSize(horizontal ? length_ : thickness, horizontal ? thickness : length_);
        quad->setCornerRadius(thickness / 2);
    }
    if (auto* quad = dynamic_cast<display::Quad*>(thumb_); quad && !texturedThumb_)
        quad->setCornerRadius(kDrawnThumb / 2);
    // Read after the track has been resized above, because the track's thickness counts in it.
    const double cross = crossSize();
    const QRectF thumb = thumb_->getBounds(thumb_);
    const double centre = centreFor(value_);
    if (horizontal) {
        track_->setPosition(0, (cross - thickness) / 2);
        thumb_->setPosition(centre - thumb.width() / 2, (cross - thumb.height()) / 2);
    } else {
        track_->setPosition((cross - thickness) / 2, 0);
        thumb_->setPosition((cross - thumb.width()) / 2, centre - thumb.height() / 2);
    }
}

display::DisplayObject* Slider::hitTest(QPointF localPoint) {
    if (!touchable() || !hasVisibleArea()) return nullptr;
    if (hasMask() && !maskContains(localPoint)) return nullptr;
    if (display::DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint)) return hit;
    // Reached where neither child was hit, such as the gap beside a thin track.
    return localBounds().contains(localPoint) ? this : nullptr;
}

void Slider::onTouch(const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    if (!te) return;
    // Listeners may delete the slider during a dispatch, so self is tested before members are used
    // again.
    QPointer<Slider> self(this);
    if (!dragging_) {
        const display::Touch* touch = te->getTouch(this, display::TouchPhase::Began);
        if (!touch) return;
        const double at = along(touch->getLocation(this));
        const bool onThumb = touch->isTouching(thumb_);
        if (!onThumb && trackInteraction_ == TrackInteraction::None) return; // the touch is someone else's
        event.stopPropagation();
        dragging_ = true;
        touchId_ = touch->id;
        valueAtStart_ = value_;
        // With length 300, thumb 36 and range 0 to 100, value 50 has its centre at 150. Grabbing
        // at 160 stores 10; moving to 226 gives centre 216, and (216 - 18) / 264 is 0.75, so 75.
        grabOffset_ = onThumb ? at - centreFor(value_) : 0;
        dispatchEventWith(BEGIN_INTERACTION);
        if (self && !onThumb) commit(valueAt(at), liveDragging_);
        return;
    }
    for (const display::Touch& touch : te->touches()) {
        // Other fingers are skipped and their events are not stopped here.
        if (touch.id != touchId_) continue;
        if (touch.phase != display::TouchPhase::Moved && touch.phase != display::TouchPhase::Ended) return;
        event.stopPropagation();
        commit(valueAt(along(touch.getLocation(this)) - grabOffset_), liveDragging_);
        if (!self || touch.phase != display::TouchPhase::Ended) return;
        // Cleared before the closing events, so their listeners see isDragging() as false.
        dragging_ = false;
        touchId_ = -1;
        if (!liveDragging_ && value_ != valueAtStart_) dispatchEventWith(CHANGE, false, value_);
        if (self) dispatchEventWith(END_INTERACTION);
        return;
    }
}

} // namespace ui
