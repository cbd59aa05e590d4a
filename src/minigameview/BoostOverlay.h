#pragma once
// The sheet that sells packs of one boost kind for currency: the offers of that kind from the
// price list as rows of quantity and price; a tap on a row buys the pack (too little currency
// asks for more and keeps the pack as a pending purchase) and the sheet hides. The three members
// differ only in the values they are made with (KeyBoostOverlay, BombBoostOverlay,
// BlockBoostOverlay). The frame is the one the currency and lives overlays share.
#include "economyview/PurchaseOverlay.h"

#include <QList>

namespace display {
class TextField;
}
class BoostOverlayEntry;
class CurrencyShow;
struct IapOffer;

class BoostOverlay : public PurchaseOverlay {
public:
    struct Member {
        QString titleKey;  // the sheet's title
        QString offerKind; // the offers it lists ("boost_key", ...)
        QString rowKey;    // the row's quantity text, "%s" for the quantity
        QString picture;   // the row's picture
        QString boostKind; // the stock it fills and the pending kind ("key", ...)
    };

    static constexpr double GAP = 15;

    const Member member;
    const QList<BoostOverlayEntry*>& entries() const { return entries_; }
    display::TextField* title() const { return title_; }
    // What the player has to pay with, at the header's left; taps on it open nothing.
    CurrencyShow* currencyShow() const { return currency_; }

protected:
    explicit BoostOverlay(Member member);
    void buildContent() override;

private:
    void fill(const QList<IapOffer>& offers);
    void buy(const BoostOverlayEntry& entry);

    QList<BoostOverlayEntry*> entries_;
    display::TextField* title_ = nullptr;
    CurrencyShow* currency_ = nullptr;
};
