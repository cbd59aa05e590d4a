/*
 * Builds a sheet's header, asks the model for its offers and turns the answer into rows. Control
 * runs from buildContent through the getIaps callback to fill, which ends by showing the sheet,
 * and from a tapped row to buy. A purchase either spends the currency and raises the stock, or
 * leaves the pack as a pending purchase. The callback and buy hold a QPointer to the sheet, since
 * it may be deleted before they go on.
 */
#include "minigameview/BoostOverlay.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economy/IapsLifesModel.h"
#include "economyview/OfferTile.h"
#include "frame/CurrencyShow.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "minigameview/BoostOverlayEntry.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include <QPointer>
#include <cmath>

BoostOverlay::BoostOverlay(Member m) : PurchaseOverlay(ItemEntrance::Slide), member(std::move(m)) {
    setName(QStringLiteral("BoostOverlay"));
}

void BoostOverlay::buildContent() {
    const double s = viewsupport::scaleY();
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 28 * s;
    format.color = Qt::white;
    format.hAlign = display::HAlign::Center;
    // On the header strip: the counter at its left end, the title centred across the stage,
    // both below the close button.
    currency_ = header()->addChildAt(new CurrencyShow(QStringLiteral("left")), 1);
    currency_->deactivateClickEvents();
    currency_->setPosition(13, 0);
    title_ = header()->addChildAt(
        new display::TextField(viewsupport::stageWidth(), 60 * s, viewsupport::lang(member.titleKey), format),
        2);
    title_->setTouchable(false);
    title_->setWordWrap(true);
    title_->setAutoSize(display::TextAutoSize::Vertical);
    title_->setPosition(0, 20 * s);
    Overlays::current().startLoading();
    QPointer<BoostOverlay> self(this);
    // The answer may come after the sheet is gone; self is null then and no rows are built.
    Start::current().iapsLifesModel().getIaps(
        [self](const QList<IapOffer>& offers) {
            if (self) self->fill(offers);
        },
        member.offerKind);
}

void BoostOverlay::fill(const QList<IapOffer>& offers) {
    const double s = viewsupport::scaleY();
    double y = 15 * s;
    for (const IapOffer& offer : offers) {
        auto* entry = tileGroup()->addChild(new BoostOverlayEntry(offer, member.picture, member.rowKey));
        entry->setPosition(std::floor((viewsupport::stageWidth() - entry->width()) / 2), std::floor(y));
        // Each row moves the next one down by its own height plus the gap, floored to whole
        // pixels. At scale 1 with rows 178 high they stand at 15, 208 and 401.
        y = std::floor(y + entry->height() + GAP * s);
        QPointer<BoostOverlayEntry> tapped(entry);
        entry->addEventListener(OfferTile::TAPPED, [this, tapped](const display::Event&) {
            if (tapped) buy(*tapped);
        });
        entries_.append(entry);
        addTile(entry);
    }
    // An invisible foot that lets the list scroll past its last row. It sits in the list's
    // content, not in the tile group, so the group's own y is added to the running y.
    auto* space = new HitArea(1, 80 * s);
    space->setTouchable(false);
    space->setY(tileGroup()->y() + y);
    list()->content()->addChild(space);
    Overlays::current().stopLoading();
    // An empty answer still opens the sheet, with its header and no rows.
    show();
}

void BoostOverlay::buy(const BoostOverlayEntry& entry) {
    const IapOffer offer = entry.item(); // a copy: the row may go while the purchase runs
    QPointer<BoostOverlay> self(this);
    // The result decides the branch: the stock grows only when the currency has been taken. A
    // price of 50 is passed as -50.
    if (EconomyCalls::current().changeCurrency(-double(offer.price))) {
        Start::current().settingsModel().saveEvent({{"kind", "boost_bought"},
                                                    {"boost_kind", member.boostKind},
                                                    {"boost_amount", offer.quantity},
                                                    {"price", offer.price}});
        EconomyCalls::current().changeBoostAmount(member.boostKind, double(offer.quantity));
    } else {
        // The missing-currency question is up; the pack is bought when currency arrives.
        EconomyCalls::current().addPendingPurchase(member.boostKind, double(offer.quantity),
                                                   double(offer.price));
    }
    // Both outcomes close the sheet, unless the calls above have led to its deletion.
    if (self) hide();
}
