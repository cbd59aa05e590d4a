#pragma once
// The lives overlay: the heart packs of the price list, three tiles to a row, each bought with
// currency. Too little currency asks whether to get more and keeps the pack as a pending
// purchase; either way the overlay hides. Closing it keeps the pending purchases.
#include "economyview/PurchaseOverlay.h"

#include <QList>

class LifesOverlayEntry;

class LifesOverlay : public PurchaseOverlay {
public:
    static constexpr int PER_ROW = 3;
    static constexpr double GAP = 15;

    LifesOverlay();

    const QList<LifesOverlayEntry*>& entries() const { return entries_; }
    // The empty space below the last row, so that it scrolls clear of the bottom edge.
    display::DisplayObject* spacer() const { return spacer_; }

protected:
    void buildContent() override;

private:
    void fill(const QList<struct IapOffer>& offers);
    void buy(const LifesOverlayEntry& entry);

    QList<LifesOverlayEntry*> entries_;
    display::DisplayObject* spacer_ = nullptr;
};
