// Purchases that wait for currency.
#include "core/App.h"

#include <QVariant>

namespace {
using PurchaseCallback = std::function<void(bool)>;
} // namespace

void App::addPendingPurchase(const QString& kind, double amount, double price, std::function<void(bool)> cb) {
    QVariantMap record{{"kind", kind}, {"amount", amount}, {"price", price}};
    // The key is left out for an empty callback, so pendingPurchaseCallback() then finds nothing
    // to convert.
    if (cb) record.insert(QStringLiteral("cb"), QVariant::fromValue(PurchaseCallback(std::move(cb))));
    pending_purchases.append(record);
}

// The oldest record of the kind wins, and it stays in the list. No match gives an empty map.
QVariantMap App::getPendingPurchase(const QString& kind) const {
    for (const QVariantMap& record : pending_purchases)
        if (record.value(QStringLiteral("kind")).toString() == kind) return record;
    return {};
}

// Gives an empty function when the record has no callback, so test the result before calling it.
std::function<void(bool)> App::pendingPurchaseCallback(const QVariantMap& purchase) {
    const QVariant cb = purchase.value(QStringLiteral("cb"));
    return cb.canConvert<PurchaseCallback>() ? cb.value<PurchaseCallback>() : PurchaseCallback();
}
