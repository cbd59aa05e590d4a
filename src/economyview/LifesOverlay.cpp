/*
 * Fills the purchase overlay with the heart packs of the price list and sells the one that is
 * tapped. buildContent requests the offers, fill receives them, lays the tiles out in a grid and
 * shows the overlay, and buy either pays at once or queues the purchase. The loading state begun
 * before the request is ended on both paths of fill.
 */
#include "economyview/LifesOverlay.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economy/IapsLifesModel.h"
#include "economyview/LifesOverlayEntry.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Sprite.h"
#include "platform/ui/ScrollContainer.h"

#include <QPointer>
#include <algorithm>

LifesOverlay::LifesOverlay() : PurchaseOverlay(ItemEntrance::Grow) {
    setName(QStringLiteral("LifesOverlay"));
}

void LifesOverlay::buildContent() {
    Overlays::current().startLoading();
    QPointer<LifesOverlay> self(this);
    Start::current().iapsLifesModel().getIaps(
        [self](const QList<IapOffer>& offers) {
            if (self) self->fill(offers);
        },
        IapsLifesModel::KIND_HEARTS);
}

void LifesOverlay::fill(const QList<IapOffer>& offers) {
    if (offers.isEmpty()) {
        // Nothing to buy: the overlay stays invisible.
        Overlays::current().stopLoading();
        return;
    }
    const double s = viewsupport::scaleY();
    const double gap = GAP * s;
    double bottom = 0;
    for (int i = 0; i < offers.size(); ++i) {
        auto* entry = tileGroup()->addChild(new LifesOverlayEntry(offers[i]));
        const double w = entry->width(), h = entry->height();
        // Placed by its centre, so that it grows from there.
        entry->setPivotX(w / 2);
        entry->setPivotY(h / 2);
        const int column = i % PER_ROW, row = i / PER_ROW;
        // The position is that of the pivot, so half the tile's size is added back. With w = 100
        // and a gap of 10, column 1 starts at 110 and has its centre at 160.
        entry->setPosition(column * (w + gap) + w / 2, row * (h + gap) + h / 2);
        bottom = std::max(bottom, row * (h + gap) + h);
        QPointer<LifesOverlayEntry> tapped(entry);
        entry->addEventListener(OfferTile::TAPPED, [this, tapped](const display::Event&) {
            if (tapped) buy(*tapped);
        });
        entries_.append(entry);
        addTile(entry);
    }
    tileGroup()->setX((viewsupport::stageWidth() - tileGroup()->width()) / 2);
    // An empty strip below the last row lets the list scroll a little past the tiles; it takes no
    // touches.
    auto* space = new HitArea(1, 80 * s);
    space->setTouchable(false);
    space->setY(tileGroup()->y() + bottom);
    spacer_ = list()->content()->addChild(space);
    Overlays::current().stopLoading();
    show();
}

void LifesOverlay::buy(const LifesOverlayEntry& entry) {
    const IapOffer offer = entry.item(); // a copy: the tile may go while the purchase runs
    // The purchase calls reach into the hub and may take this overlay away, so it is tested again
    // before hide().
    QPointer<LifesOverlay> self(this);
    // The price goes in as a negative change. Lives are granted and the event saved only if that
    // change is accepted; otherwise the pack is queued with its price as a positive number.
    if (EconomyCalls::current().changeCurrency(-double(offer.price))) {
        EconomyCalls::current().changeLifes(double(offer.quantity));
        Start::current().settingsModel().saveEvent(
            {{"kind", "hearts_bought"}, {"heart_amount", offer.quantity}, {"price", offer.price}});
    } else {
        // The missing-currency question is up; the pack is bought when currency arrives.
        EconomyCalls::current().addPendingPurchase(QStringLiteral("hearts"), double(offer.quantity),
                                                   double(offer.price));
    }
    if (self) hide();
}
