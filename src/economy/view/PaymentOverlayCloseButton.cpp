/*
 * Builds a touch area with a smaller cross inside it and turns a touch ending on either into one
 * BUTTON_CLICKED event.
 */
#include "economy/view/PaymentOverlayCloseButton.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

PaymentOverlayCloseButton::PaymentOverlayCloseButton() {
    // Built at once: the overlays place it by its size before it joins the stage.
    const double s = viewsupport::scaleY();
    area_ = addChild(new HitArea(121 * s, 76 * s));
    display::Image* cross = addChild(viewsupport::image(QStringLiteral("payments_closebtn")));
    cross->setWidth(73 * s);
    cross->setHeight(73 * s);
    cross->setTouchable(false);
    // With a scale of 1 the cross sits at x = 121 - 25 - 73 = 23 and y = (76 - 73) / 2 = 1.5,
    // leaving 25 free on its right.
    cross->setPosition(area_->width() - 25 * s - cross->width(), (area_->height() - cross->height()) / 2);
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended)) dispatchEventWith(BUTTON_CLICKED);
    });
}
