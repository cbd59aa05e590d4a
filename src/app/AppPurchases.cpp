// The economy's operations of the hub, handed over to the Economy of the current start; the
// currency and lives overlays with the missing-currency question.
#include "app/App.h"

#include "core/MyAssetManager.h"
#include "data/SettingsModel.h"
#include "economy/Economy.h"
#include "economy/EconomyHost.h"
#include "economyview/LifesOverlay.h"
#include "economyview/PaymentOverlay.h"
#include "economyview/PopupDuze.h"
#include "frame/Popup.h"
#include "minigame/GameboostsModel.h"
#include "minigame/GamecategoriesModel.h"
#include "minigameview/BlockBoostOverlay.h"
#include "minigameview/BombBoostOverlay.h"
#include "minigameview/KeyBoostOverlay.h"

#include <QPointer>
#include <QVariant>

namespace {

// The hub as the economy's host: the settings row, the hub's events and overlays, the stocks.
class HubEconomyHost : public EconomyHost {
public:
    explicit HubEconomyHost(App& app) : app_(app) {}

    SettingsModel* settings() const override { return app_.settingsModel(); }
    void currencyChanged() override { app_.dispatchCurrencyChange(); }
    void lifesChanged(const QString& kind) override { app_.dispatchLifesChange(kind); }
    void askForCurrency(double missing) override { app_.showPopupDuze(missing); }
    void offerLifes() override { app_.showLifesOverlay(); }
    std::optional<qint64> boostAmount(const QString& type) const override {
        if (!app_.gameboostsModel()) return std::nullopt;
        const GameboostsModel::Boost* boost = app_.gameboostsModel()->getBoostByType(type);
        if (!boost) return std::nullopt;
        return boost->amount;
    }
    void storeBoostAmount(const QString& type, qint64 amount) override {
        GameboostsModel* boosts = app_.gameboostsModel();
        GameboostsModel::Boost* boost = boosts ? boosts->getBoostByType(type) : nullptr;
        if (!boost) return;
        boost->amount = int(amount);
        boosts->saveBoost(*boost, {{QStringLiteral("amount"), amount}});
        boosts->dispatchBoostChange();
    }
    bool hasActiveCategory() const override {
        return app_.gamecategoriesModel() && app_.gamecategoriesModel()->getActiveCategory();
    }
    void reachActiveCategory() override {
        if (app_.gamecategoriesModel()) app_.gamecategoriesModel()->resolveActiveCategory(true);
    }

private:
    App& app_;
};

} // namespace

Economy& App::economy() {
    if (!economy_)
        economy_ = new Economy(std::make_unique<HubEconomyHost>(*this), startScope() ? startScope() : this);
    return *economy_;
}

bool App::changeCurrency(double amount, bool silent) {
    return economy().changeCurrency(amount, silent);
}

bool App::changeLifes(double amount) {
    return economy().changeLifes(amount);
}

void App::lifeUsed() {
    economy().lifeUsed();
}

bool App::changeBoostAmount(const QString& type, double amount) {
    return economy().changeBoostAmount(type, amount);
}

void App::addPendingPurchase(const QString& kind, double amount, double price, std::function<void(bool)> cb) {
    economy().addPendingPurchase(PendingPurchase{kind, amount, price, std::move(cb)});
}

const PendingPurchase* App::getPendingPurchase(const QString& kind) const {
    return economy_ ? economy_->pendingPurchase(kind) : nullptr;
}

void App::resolvePendingPurchases(bool success) {
    economy().resolvePendingPurchases(success);
}

void App::showPopupDuze(double missing) {
    // "Ja" into a currency overlay with nothing on it would lead nowhere: the player then only
    // hears that no more can be got now, and the purchases that waited are dropped.
    const bool canGetMore = PaymentOverlay::hasOffer();
    // The question of the last shortfall replaces the one before, view and all.
    auto* view = new PopupDuze(missing, canGetMore);
    popupDuze_ = view;
    QPointer<App> self(this);
    showPopupSprite(Popup::freedWhenLetGo(view),
                    canGetMore ? QStringLiteral("choice") : QStringLiteral("info"),
                    [self, canGetMore](bool yes) {
                        if (!self) return;
                        if (canGetMore && yes)
                            self->showPaymentOverlay();
                        else
                            self->resolvePendingPurchases(false);
                    });
}

namespace {

// Opens a new overlay of type T in slot; the one still on the overlay layer goes. The overlays'
// pictures are loaded on the first opening, not with the start (known by the atlas they would
// come in, or by one of the pictures themselves).
template <class T>
void openPurchaseOverlay(App* app, MyAssetManager* assets, QPointer<display::DisplayObject> App::*slot,
                         const QString& atlas) {
    QPointer<App> self(app);
    auto open = [self, slot] {
        if (!self) return;
        if ((self.data()->*slot)) self->removeOverlay((self.data()->*slot).data(), true);
        auto* overlay = new T();
        self.data()->*slot = overlay;
        self->addOverlay(overlay);
    };
    if (assets->getTextureAtlas(atlas) ||
        assets->checkStandaloneTextureName(QStringLiteral("payments_closebtn")))
        return open();
    assets->enqueue(QStringLiteral("assets/graphics/content/paymentscreen"));
    QPointer<QObject> scope(app->startScope());
    assets->loadQueue([scope, open] {
        if (scope) open();
    });
}

} // namespace

void App::showPaymentOverlay() {
    openPurchaseOverlay<PaymentOverlay>(this, assets_, &App::paymentOverlay_,
                                        QStringLiteral("paymentscreen_0"));
}

void App::showLifesOverlay() {
    openPurchaseOverlay<LifesOverlay>(this, assets_, &App::lifesOverlay_, QStringLiteral("paymentscreen"));
}

void App::showBoostKeyOverlay() {
    openPurchaseOverlay<KeyBoostOverlay>(this, assets_, &App::boostKeyOverlay_,
                                         QStringLiteral("paymentscreen"));
}

void App::showBoostBombOverlay() {
    openPurchaseOverlay<BombBoostOverlay>(this, assets_, &App::boostBombOverlay_,
                                          QStringLiteral("paymentscreen"));
}

void App::showBoostBlockOverlay() {
    openPurchaseOverlay<BlockBoostOverlay>(this, assets_, &App::boostBlockOverlay_,
                                           QStringLiteral("paymentscreen"));
}
