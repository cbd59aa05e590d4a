/*
 * Builds the picture and the two text lines in the constructor, all multiplied by scaleY(), and
 * turns a finished touch into a TAPPED event. The tile does not act on the tap itself; its owner
 * listens for TAPPED and decides what happens.
 */
#include "economyview/OfferTile.h"

#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

OfferTile::OfferTile(const QString& picture, const QString& upperText, const QString& lowerText,
                     double lowerFontSize) {
    // Built at once: the overlays lay their tiles out by size before they join the stage.
    const double s = viewsupport::scaleY();
    const double w = WIDTH * s;
    const double h = HEIGHT * s;
    picture_ = addChild(viewsupport::image(picture));
    picture_->setWidth(w);
    picture_->setHeight(h);

    display::TextFormat upper;
    upper.font = QStringLiteral("Lato-Bold");
    upper.size = 28 * s;
    upper.color = QColor::fromRgb(UPPER_COLOR);
    upper.hAlign = display::HAlign::Center;
    upper.vAlign = display::VAlign::Top;
    upper_ = addChild(new display::TextField(w, 40 * s, upperText, upper));
    upper_->setWordWrap(false);
    upper_->setTouchable(false);
    // The line box is 40 high, so before scaling it spans 25 to 65 from the top.
    upper_->setY(25 * s);

    display::TextFormat lower;
    lower.font = QStringLiteral("Lato-Regular");
    lower.size = lowerFontSize * s;
    lower.color = Qt::white;
    lower.hAlign = display::HAlign::Center;
    lower.vAlign = display::VAlign::Center;
    const double lineHeight = 44 * s;
    lower_ = addChild(new display::TextField(w, lineHeight, lowerText, lower));
    lower_->setWordWrap(false);
    lower_->setTouchable(false);
    // Half the line height is taken off so that the middle of the box, not its top, lies 30 above
    // the foot: 243 - 30 - 22 = 191, with the middle at 213.
    lower_->setY(h - 30 * s - lineHeight / 2);

    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (!touch || !touch->getTouch(this, display::TouchPhase::Ended)) return;
        // A drag of the list that began on the tile buys nothing.
        if (ui::ScrollContainer::isTouchScrolling(this)) return;
        dispatchEventWith(TAPPED);
    });
}
