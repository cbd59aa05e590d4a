#pragma once
// A row of a boost offer sheet: the boost's picture, "x Key-Boosts" and the price in currency.
// A touch that ends on it, unless it scrolled the list, dispatches "offerTileTapped".
#include "core/MainView.h"
#include "economy/IapOffer.h"

namespace display {
class TextField;
}

class BoostOverlayEntry : public MainView {
public:
    static constexpr double WIDTH = 600;
    static constexpr double HEIGHT = 178;

    BoostOverlayEntry(const IapOffer& item, const QString& picture, const QString& rowKey);

    const IapOffer& item() const { return item_; }
    display::TextField* quantityLine() const { return quantity_; }
    display::TextField* priceLine() const { return price_; }

private:
    IapOffer item_;
    display::TextField* quantity_ = nullptr;
    display::TextField* price_ = nullptr;
};
