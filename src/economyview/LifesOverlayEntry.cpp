/*
 * Turns one heart offer into a tile: the static helpers format the two lines that the OfferTile
 * base draws.
 */
#include "economyview/LifesOverlayEntry.h"

#include "economy/IapsLifesModel.h"
#include "frame/ViewSupport.h"

// The base and both texts read the parameter, because item_ is constructed after the base.
LifesOverlayEntry::LifesOverlayEntry(const IapOffer& offer)
    : OfferTile(IapsLifesModel::iconOf(offer), quantityText(offer.quantity), priceText(offer.price)),
      item_(offer) {
    setName(QStringLiteral("LifesOverlayEntry"));
}

QString LifesOverlayEntry::quantityText(qint64 quantity) {
    return viewsupport::replaceFirst(
        viewsupport::lang(quantity == 1 ? QStringLiteral("x Herz") : QStringLiteral("x Herzen")),
        QString::number(quantity));
}

QString LifesOverlayEntry::priceText(qint64 price) {
    return QString::number(price) + QStringLiteral(" DuzE");
}
