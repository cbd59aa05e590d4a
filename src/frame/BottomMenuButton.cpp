/*
 * Builds the button from the title outwards: the title's width sets the place of the icon, and
 * both set the size of the ground and the hit area. After that the touch handler alone drives it,
 * with hovered_ recording whether the ground is lit, so that fades start only when that changes or
 * a touch ends.
 */
#include "frame/BottomMenuButton.h"

#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>

BottomMenuButton::BottomMenuButton(const QString& name, const QString& icon, const QString& title)
    : viewName_(name) {
    // Sizes in pixels: the menu is a fixed strip.
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 24;
    format.color = QColor(0x7B7B7B);
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    title_ = new display::TextField(0, 0, title, format);
    title_->setWordWrap(false);
    title_->setAutoSize(display::TextAutoSize::Both);
    // The title is first measured at its natural width and then held to at least 60. A title 45
    // wide gets 60, which makes the button 80 wide and puts the 40 wide icon at 10 + 30 - 20 = 20,
    // over the title's middle.
    const double titleW = std::max(60.0, title_->width());
    title_->setAutoSize(display::TextAutoSize::Vertical);
    title_->setWidth(titleW);
    title_->setPosition(10, 10 + 40 + 10);

    icon_ = viewsupport::image(icon);
    icon_->readjustSize(40, 40);
    icon_->setPosition(title_->x() + titleW / 2 - 20, 10);

    const double w = title_->x() + titleW + 10;
    const double h = title_->y() + title_->height() + 10;
    ground_ = addChild(viewsupport::image(QStringLiteral("bg_clear")));
    ground_->readjustSize(w, h);
    ground_->setColor(QColor(0xD0D0D0));
    ground_->setAlpha(0);
    hitArea_ = addChild(new HitArea(w, h));
    addChild(icon_)->setTouchable(false);
    addChild(title_)->setTouchable(false);

    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
}

void BottomMenuButton::onTouch(const display::Event& e) {
    const auto* touch = display::TouchEvent::from(e);
    if (!touch) return;
    if (touch->getTouch(this, display::TouchPhase::Ended)) {
        hovered_ = false;
        fadeGround(0);
        // Sent last, with the state already reset, because a listener may change the page this
        // button stands on.
        dispatchEventWith(BUTTON_CLICKED);
        return;
    }
    if (touch->getTouch(this, display::TouchPhase::Hover)) {
        // Hover events keep coming while the pointer moves; only the first one starts the fade, or
        // each would begin it anew.
        if (!hovered_) fadeGround(0.5);
        hovered_ = true;
    } else if (hovered_ && !touch->getTouch(this)) {
        // The pointer has left: its event holds no touch on this button any more.
        hovered_ = false;
        fadeGround(0);
    }
}

void BottomMenuButton::fadeGround(double alpha) {
    // A fade still running is dropped first, so that two tweens do not pull the alpha in different
    // directions.
    anim::Juggler::main().removeTweens(ground_);
    anim::Juggler::main().tween(ground_, FADE_SECONDS, {{"alpha", alpha}});
}
