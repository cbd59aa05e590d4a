#pragma once
// The hub's service of the economy's everyday calls: currency, lives and boosts changed, purchases waiting
// for their payment, the economy's overlays, adverts. The hub (app/App.h) implements it; a room reaches it as
// EconomyCalls::current() and includes this header alone, so it can ask the hub nothing else and a change
// of another service rebuilds nothing of it. Only forward declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class Economy;

class EconomyCalls {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static EconomyCalls& current();
    // The hub as this service, or null when there is none.
    static EconomyCalls* active();

    virtual Economy& economy() = 0;
    virtual bool changeCurrency(double amount, bool silent = false) = 0;
    virtual bool changeLifes(double amount) = 0;
    virtual void lifeUsed() = 0;
    virtual bool changeBoostAmount(const QString& type, double amount) = 0;
    virtual void addPendingPurchase(const QString& kind, double amount, double price,
                                    std::function<void(bool)> cb = {}) = 0;
    virtual void resolvePendingPurchases(bool success = true) = 0;
    virtual void dispatchCurrencyChange() = 0;
    virtual void dispatchLifesChange(const QString& kind) = 0;
    virtual void showPaymentOverlay() = 0;
    virtual void showLifesOverlay() = 0;
    virtual void showBoostKeyOverlay() = 0;
    virtual void showBoostBombOverlay() = 0;
    virtual void showBoostBlockOverlay() = 0;
    virtual bool adsActive() const = 0;
    virtual bool isAdReady(const QString& type) = 0;
    virtual bool playAd(const QString& type, bool checkCd = false) = 0;
    virtual void adIsReady(const QString& type) = 0;
    virtual void fbShareFinished(bool success) = 0;
    // Starts the advert layer delay ms later, once per run and never on a desktop system.
    virtual void initAdverts(int delay = 600) = 0;

    EconomyCalls(const EconomyCalls&) = delete;
    EconomyCalls& operator=(const EconomyCalls&) = delete;

protected:
    EconomyCalls() = default;
    virtual ~EconomyCalls() = default;
};
