/*
 * Builds a touch area with a smaller cross in it and reports a finished touch as BUTTON_CLICKED;
 * the overlay that owns the button does the closing.
 */
#include "economyview/PaymentOverlayCloseButton.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

PaymentOverlayCloseButton::PaymentOverlayCloseButton()
    : PaymentOverlayCloseButton(QStringLiteral("payments_closebtn"), 73, 73) {}

PaymentOverlayCloseButton::PaymentOverlayCloseButton(const QString& texture, double width, double height) {
    // Built at once: the overlays place it by its size before it joins the stage.
    const double s = viewsupport::scaleY();
    area_ = addChild(new HitArea(121 * s, 76 * s));
    cross_ = addChild(viewsupport::image(texture));
    cross_->setWidth(width * s);
    cross_->setHeight(height * s);
    cross_->setTouchable(false);
    // The cross keeps 25 from the right edge and is centred vertically. Unscaled, the 73 by 73
    // cross lands at (23, 1.5) and the 31 by 36 one at (65, 20).
    cross_->setPosition(area_->width() - 25 * s - cross_->width(), (area_->height() - cross_->height()) / 2);
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended)) dispatchEventWith(BUTTON_CLICKED);
    });
}
