/*
 * Lays out one offer row completely in its constructor, so the sheet can read the row's height
 * right after making it. Pictures and texts take no touches; one hit area, added last over the
 * full row, receives them and turns a finished touch into the tap event the sheet listens for.
 */
#include "minigameview/BoostOverlayEntry.h"

#include "economyview/OfferTile.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/ScrollContainer.h"

using namespace viewsupport;

BoostOverlayEntry::BoostOverlayEntry(const IapOffer& offer, const QString& picture, const QString& rowKey)
    : item_(offer) {
    setName(QStringLiteral("BoostOverlayEntry"));
    const double s = scaleY();
    auto place = [s](display::Image* img, double x, double y, double w, double h) {
        img->setPosition(x * s, y * s);
        img->setWidth(w * s);
        img->setHeight(h * s);
        img->setTouchable(false);
    };
    place(addChild(image(QStringLiteral("item_buy_bg"))), 0, 0, WIDTH, HEIGHT);
    place(addChild(image(picture)), 75, 34, 115, 115);
    place(addChild(image(QStringLiteral("payitem_font-back"))), WIDTH - 310, 20, 310, 142);
    auto line = [&](const QString& text, double size, double y) {
        display::TextFormat format;
        format.font = QStringLiteral("Lato-Bold");
        format.size = size * s;
        format.color = Qt::white;
        format.hAlign = display::HAlign::Center;
        auto* field = addChild(new display::TextField(260 * s, (size + 12) * s, text, format));
        field->setWordWrap(false);
        field->setTouchable(false);
        // The text column is 260 wide and ends 10 short of the right edge: 600 - 10 - 260 puts its
        // left side at 330, inside the panel that begins at 290.
        field->setPosition((WIDTH - 10 - 260) * s, y * s);
        return field;
    };
    quantity_ = line(replaceFirst(lang(rowKey), QString::number(offer.quantity)), 33, 30);
    // The sum gives 112; with a field 42 + 12 = 54 high the price ends at 166, within the row's
    // 178.
    price_ = line(QString::number(offer.price) + QStringLiteral(" DuzE"), 42, 30 + 45 + 37);
    auto* hit = addChild(new HitArea(WIDTH * s, HEIGHT * s));
    hit->addEventListener(display::TouchEvent::TOUCH, [this, hit](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        // A drag of the list that ends here buys nothing.
        if (touch && touch->getTouch(hit, display::TouchPhase::Ended) &&
            !ui::ScrollContainer::isTouchScrolling(hit))
            dispatchEventWith(OfferTile::TAPPED);
    });
}
