#pragma once
// A heart-pack tile of the lives overlay: its picture by kind and sort, how many hearts it gives
// and its price in currency.
#include "economy/IapOffer.h"
#include "economyview/OfferTile.h"

class LifesOverlayEntry : public OfferTile {
public:
    explicit LifesOverlayEntry(const IapOffer& item);

    const IapOffer& item() const { return item_; }

    // "x Herz" for one heart, else "x Herzen", with the quantity for "%s".
    static QString quantityText(qint64 quantity);
    // The price, a blank and "DuzE" (not translated).
    static QString priceText(qint64 price);

private:
    IapOffer item_;
};
