// Purchases that wait for currency, and the delayed start of the advert layer.
#include "app/App.h"

#include "core/Config.h"
#include "platform/Guard.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <QVariant>

namespace {
using PurchaseCallback = std::function<void(bool)>;
} // namespace

void App::addPendingPurchase(const QString& kind, double amount, double price, std::function<void(bool)> cb) {
    QVariantMap record{{"kind", kind}, {"amount", amount}, {"price", price}};
    if (cb) record.insert(QStringLiteral("cb"), QVariant::fromValue(PurchaseCallback(std::move(cb))));
    pending_purchases.append(record);
}

QVariantMap App::getPendingPurchase(const QString& kind) const {
    for (const QVariantMap& record : pending_purchases)
        if (record.value(QStringLiteral("kind")).toString() == kind) return record;
    return {};
}

std::function<void(bool)> App::pendingPurchaseCallback(const QVariantMap& purchase) {
    const QVariant cb = purchase.value(QStringLiteral("cb"));
    return cb.canConvert<PurchaseCallback>() ? cb.value<PurchaseCallback>() : PurchaseCallback();
}

std::function<QObject*()>& App::advertsAdsFactory() {
    static std::function<QObject*()> factory;
    return factory;
}

std::function<QObject*()>& App::attributionSdkFactory() {
    static std::function<QObject*()> factory;
    return factory;
}

void App::initAdverts(int delay) {
    timekeeping::Clock::instance().singleShot(
        std::max(0, delay),
        [this] {
            // Desktop systems have neither service.
            if (config->os() == QLatin1String("win")) return;
            // Both live for the whole run; a failure to build one is passed over.
            if (!advertsAds && advertsAdsFactory())
                platform::guarded("advert layer", [this] {
                    advertsAds = advertsAdsFactory()();
                    if (advertsAds && !advertsAds->parent()) advertsAds->setParent(this);
                });
            if (!attributionSDK && attributionSdkFactory())
                platform::guarded("attribution", [this] {
                    attributionSDK = attributionSdkFactory()();
                    if (attributionSDK && !attributionSDK->parent()) attributionSDK->setParent(this);
                });
        },
        startScope_);
}
