/*
 * Builds a tinted icon over a larger touch area when first added to the stage, and turns a
 * finished touch into a click sound and the event named at construction.
 */
#include "frame/HeaderIconButton.h"

#include "frame/Header.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

HeaderIconButton::HeaderIconButton(const QString& icon, const QString& tintKey, const QString& eventName)
    : icon_(icon), tintKey_(tintKey), eventName_(eventName) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void HeaderIconButton::onAddedToStage() {
    const double sY = viewsupport::scaleY();
    const double height = Header::HEADER_HEIGHT * sY;
    const double side = 43 * sY;
    // The area starts at x = 0 and the icon at 22, so the gap to its left takes touches too: 22 +
    // 43 = 65 units.
    hitArea_ = addChild(new HitArea(22 * sY + side, height));

    display::Image* skin = viewsupport::image(icon_);
    skin->readjustSize(side, side);
    skin->setColor(viewsupport::themeColor(tintKey_));
    button_ = addChild(new display::Button(skin));
    button_->setPosition(22 * sY, (height - side) / 2);

    // Listens on the whole object, not on button_, so a touch beside the icon counts as well.
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (!touch || !touch->getTouch(this, display::TouchPhase::Ended)) return;
        playSound();
        dispatchEventWith(eventName_);
    });
}

void HeaderIconButton::playSound() {
    viewsupport::playSound(QStringLiteral("click"));
}
