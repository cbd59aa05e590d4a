/*
 * Turns touches on a face into press feedback and a bubbling triggered event. Both constructors
 * end in init, which puts the face inside contents_, where the label joins it once needed; the
 * press scale and the fade act on contents_ and leave the button's own transform to its user.
 * Touches, setEnabled and the setters for textures, scale and alpha all go through setState, which
 * works out the look again from the stored settings.
 */
#include "platform/display/Button.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {
// Shortest distance from p to rect (0 inside).
double distanceTo(const QRectF& rect, QPointF p) {
    // The 0.0 wins on an axis where p lies within the rect. For a rect of 0..100 by 0..40 and p at
    // (130, 80), dx is 30 and dy 40, so the distance is 50.
    const double dx = std::max({rect.left() - p.x(), 0.0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0.0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
}
} // namespace

Button::Button(TexturePtr upState, const QString& text, TexturePtr downState, TexturePtr disabledState)
    : up_(std::move(upState)), down_(std::move(downState)), disabled_(std::move(disabledState)) {
    body_ = new Image(up_);
    face_ = body_;
    // A down texture shows the press by itself, so the shrink is turned off; a disabled texture
    // replaces the fade in the same way.
    if (down_) scaleWhenDown_ = 1.0;
    if (disabled_) alphaWhenDisabled_ = 1.0;
    init(text);
}

// body_ stays null here, so setState swaps no textures: a press shows by scale and disabling by
// alpha.
Button::Button(DisplayObject* face, const QString& text) : face_(face) {
    init(text);
}

void Button::init(const QString& text) {
    contents_ = addChild(new Sprite);
    if (face_) contents_->addChild(face_);
    if (!text.isEmpty()) setText(text);
    addEventListener(TouchEvent::TOUCH, [this](const Event& e) { onTouch(e); });
    // A scroll container that takes the touch over for a drag says so with "touchCancel" (its
    // data: the touch id); the button lets go and ignores the rest of that touch.
    addEventListener(QStringLiteral("touchCancel"), [this](const Event& e) {
        cancelledTouch_ = e.data.toInt();
        if (state_ == State::Down) setState(State::Up);
    });
}

void Button::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    setState(on ? State::Up : State::Disabled);
}

QString Button::text() const {
    return label_ ? label_->text() : QString();
}

void Button::setText(const QString& text) {
    // Clearing a label that was never made must not create one.
    if (text.isEmpty() && !label_) return;
    textField()->setText(text);
}

TextField* Button::textField() {
    if (!label_) {
        // Bounds set before the label existed win over the face's own; with neither, the label
        // starts with an empty area.
        const QRectF area = textBoundsSet_ ? textBounds_ : (face_ ? face_->getBounds(face_) : QRectF());
        label_ = contents_->addChild(new TextField(area.width(), area.height()));
        label_->setPosition(area.x(), area.y());
        label_->setTouchable(false);
    }
    return label_;
}

void Button::setTextFormat(const TextFormat& format) {
    textField()->setFormat(format);
}

void Button::setTextBounds(const QRectF& bounds) {
    textBounds_ = bounds;
    textBoundsSet_ = true;
    if (label_) {
        label_->setPosition(bounds.x(), bounds.y());
        label_->setSize(bounds.width(), bounds.height());
    }
}

void Button::setUpState(TexturePtr texture) {
    up_ = std::move(texture);
    // Applies the current state again, so the new texture shows at once if that state uses it.
    setState(state_);
}

void Button::setDownState(TexturePtr texture) {
    down_ = std::move(texture);
    setState(state_);
}

void Button::setDisabledState(TexturePtr texture) {
    disabled_ = std::move(texture);
    setState(state_);
}

void Button::setScaleWhenDown(double scale) {
    scaleWhenDown_ = scale;
    setState(state_);
}

void Button::setAlphaWhenDisabled(double alpha) {
    alphaWhenDisabled_ = alpha;
    setState(state_);
}

void Button::setState(State state) {
    state_ = state;
    // After dispose only the state is recorded; there is nothing left to update.
    if (!contents_) return;
    if (body_) {
        TexturePtr tex = up_;
        if (state == State::Down && down_) tex = down_;
        if (state == State::Disabled && disabled_) tex = disabled_;
        body_->setTexture(tex);
    }
    // Shrink towards the centre of the face so the label stays centred.
    const double scale = state == State::Down ? scaleWhenDown_ : 1.0;
    const QRectF face = face_ ? face_->getBounds(face_) : QRectF();
    contents_->setScale(scale);
    // A 100 by 40 face at the origin, scaled to 0.9, moves by (5, 2): its centre lands at 5 + 0.9
    // * 50 = 50, where it was.
    contents_->setPosition(face.center().x() * (1 - scale), face.center().y() * (1 - scale));
    contents_->setAlpha(state == State::Disabled ? alphaWhenDisabled_ : 1.0);
}

void Button::onTouch(const Event& event) {
    const TouchEvent* te = TouchEvent::from(event);
    if (!te || !enabled_) return;
    const Touch* touch = te->getTouch(this);
    if (!touch) {
        if (state_ == State::Down) setState(State::Up);
        return;
    }
    // A new touch may carry the id of a cancelled one and must count afresh.
    if (touch->phase == TouchPhase::Began) cancelledTouch_ = -1;
    if (touch->id == cancelledTouch_) {
        if (touch->phase == TouchPhase::Ended) cancelledTouch_ = -1;
        return;
    }
    if (touch->phase == TouchPhase::Began && state_ != State::Down) {
        setState(State::Down);
    } else if (touch->phase == TouchPhase::Moved) {
        // The state follows each move: going more than MAX_DRAG_DIST away releases the button,
        // coming back presses it again.
        const QRectF bounds = getBounds(nullptr);
        const bool near = distanceTo(bounds, touch->globalPos) <= MAX_DRAG_DIST;
        setState(near ? State::Down : State::Up);
    } else if (touch->phase == TouchPhase::Ended && state_ == State::Down) {
        // Up comes before the event, so a listener that disables the button does not have its
        // Disabled state overwritten.
        setState(State::Up);
        // Only a touch that ends over the button triggers it.
        if (distanceTo(getBounds(nullptr), touch->globalPos) <= 0) dispatchEventWith(TRIGGERED, true);
    }
}

void Button::dispose() {
    up_.reset();
    down_.reset();
    disabled_.reset();
    body_ = nullptr;
    face_ = nullptr;
    label_ = nullptr;
    contents_ = nullptr;
    DisplayObjectContainer::dispose();
}

} // namespace display
