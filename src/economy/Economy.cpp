/*
 * Applies every change of currency, lives and boosts through the host, which supplies the
 * settings, the boost stocks and the announcements. Each change is checked first, then stored,
 * then announced, so listeners read the new balance. A currency gain also schedules
 * resolvePendingPurchases(), which hands each waiting purchase to settle(), and that spends
 * through changeCurrency() again. The host may have no settings, so the methods that need them ask
 * for them on each call.
 */
#include "economy/Economy.h"

#include "data/SettingBounds.h"
#include "data/SettingsModel.h"
#include "economy/EconomyHost.h"
#include "platform/Trace.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kCurrency = QStringLiteral("currency");
const QString kLifes = QStringLiteral("lifes");
const QString kLifesMax = QStringLiteral("lifes_max");

// The row keeps whole amounts as whole numbers.
QVariant stored(double value) {
    // 2.0 is stored as the integer 2 and 2.5 stays a double. Below 9.0e15 a double still holds
    // each whole number exactly and the cast to qint64 cannot overflow.
    return value == std::floor(value) && std::fabs(value) < 9.0e15 ? QVariant(qint64(value))
                                                                   : QVariant(value);
}

bool isBoostKind(const QString& kind) {
    return kind == QLatin1String("key") || kind == QLatin1String("block") || kind == QLatin1String("bomb");
}

} // namespace

Economy::Economy(std::unique_ptr<EconomyHost> host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {}

// Defined here because the header only forward-declares EconomyHost, and deleting it needs the
// full type.
Economy::~Economy() = default;

bool Economy::changeCurrency(double amount, bool silent) {
    SettingsModel* settings = host_->settings();
    if (!settings) return false;
    // NaN would pass the balance check below, since comparisons with it are false.
    if (!std::isfinite(amount)) {
        platform::trace(QStringLiteral("log"), kCurrency, {{"refused", "not a number"}});
        return false;
    }
    const double held = settings->getSetting(kCurrency).toDouble();
    // Spending exactly what is held is allowed.
    if (amount < 0 && held < -amount) {
        platform::trace(QStringLiteral("log"), kCurrency,
                        {{"amount", amount}, {"currency", held}, {"refused", "short"}});
        // Only the missing part is asked for: holding 30 and spending 50 asks for 20.
        if (!silent) host_->askForCurrency(-amount - held);
        return false;
    }
    const double balance = std::max(0.0, held + amount);
    settings->setSetting(kCurrency, stored(balance));
    platform::trace(QStringLiteral("log"), kCurrency, {{"amount", amount}, {"currency", balance}});
    if (amount > 0) {
        QPointer<Economy> self(this);
        // Delayed so that the caller finishes before buyers' callbacks run. Several gains in a row
        // each start a timer; the first to fire empties the queue and the later ones find nothing
        // to do.
        timekeeping::Clock::instance().singleShot(
            SETTLE_DELAY_MS,
            [self] {
                if (self) self->resolvePendingPurchases(true);
            },
            this);
    }
    host_->currencyChanged();
    return true;
}

bool Economy::changeLifes(double amount) {
    SettingsModel* settings = host_->settings();
    if (!settings || !std::isfinite(amount)) return false;
    const qint64 lifes = settings->getSettingInt(kLifes);
    // Compared before truncation: with 2 lives, -2.5 is refused, while -1.5 passes and takes one
    // life.
    if (amount < 0 && double(lifes) < -amount) {
        host_->offerLifes();
        return false;
    }
    // Purchases and rewards may raise lives above the maximum.
    const auto change = qint64(std::trunc(std::clamp(amount, -9.0e15, 9.0e15)));
    settings->setSetting(kLifes, lifes + change);
    host_->lifesChanged(amount > 0 ? QStringLiteral("add") : QStringLiteral("sub"));
    return true;
}

void Economy::lifeUsed() {
    SettingsModel* settings = host_->settings();
    if (!settings) return;
    const qint64 lifesMax = settings->getSettingInt(kLifesMax);
    const qint64 lifes = settings->getSettingInt(kLifes);
    // With no life left nothing is taken, and nothing is reported to the server either.
    if (lifes <= 0) return;
    // The loss stands whatever the server answers.
    settings->setSetting(kLifes, lifes - 1);
    QPointer<Economy> self(this);
    // The count sent is the one held before this loss, next to the maximum.
    settings->saveLifeUsed(
        [self](const QJsonObject& answer) {
            if (self) self->lifeUsedAnswered(answer);
        },
        int(std::clamp<qint64>(lifesMax, 0, SettingBounds::LIFES_MAX)),
        int(std::clamp<qint64>(lifes, 0, SettingBounds::LIFES_MAX)));
}

void Economy::lifeUsedAnswered(const QJsonObject& answer) {
    // The answer comes later, when the settings may no longer be there.
    if (!host_->settings()) return;
    // A failed request (only con_error) brings back nothing and is no bad answer.
    if (!answer.contains(QStringLiteral("con_error"))) {
        const QString source = QStringLiteral("devices/lifeUsed");
        // Only an answer that also says when the next life comes gives lives back.
        if (SettingBounds::checkedAmount(QStringLiteral("life_cd"),
                                         answer.value(QStringLiteral("life_cd")).toVariant(),
                                         SettingBounds::WAIT_MS, source, 1000))
            fillRegenerated(answer, source);
    }
    // Announced as a loss whatever came back: the counter then asks for the next countdown.
    host_->lifesChanged(QStringLiteral("sub"));
}

bool Economy::lifesRegenerated(const QJsonObject& answer, const QString& source) {
    if (!host_->settings() || !fillRegenerated(answer, source)) return false;
    host_->lifesChanged(QStringLiteral("add"));
    return true;
}

bool Economy::fillRegenerated(const QJsonObject& answer, const QString& source) {
    SettingsModel* settings = host_->settings();
    if (!settings) return false;
    const std::optional<qint64> regenerated = SettingBounds::checkedAmount(
        QStringLiteral("new_life"), answer.value(QStringLiteral("new_life")).toVariant(),
        {0, SettingBounds::LIFES_MAX}, source);
    if (!regenerated || *regenerated < 1) return false;
    const qint64 lifes = settings->getSettingInt(kLifes);
    const qint64 lifesMax = settings->getSettingInt(kLifesMax);
    // With a maximum of 5, 3 lives and 4 regenerated give 5; 8 lives stay 8, because the outer max
    // never lowers the count.
    const qint64 filled = std::max(lifes, std::min(lifes + *regenerated, lifesMax));
    if (filled == lifes) return false;
    settings->setSetting(kLifes, filled);
    return true;
}

bool Economy::changeBoostAmount(const QString& type, double amount) {
    if (!std::isfinite(amount)) return false;
    const std::optional<qint64> held = host_->boostAmount(type);
    if (!held) return false;
    const auto change = qint64(std::trunc(std::clamp(amount, -9.0e15, 9.0e15)));
    // Checked after truncation, unlike the lives: holding 1, a change of -1.5 becomes -1 and
    // leaves 0.
    if (change < 0 && *held < -change) return false;
    host_->storeBoostAmount(type, std::max<qint64>(0, *held + change));
    return true;
}

void Economy::dropPurchasesOfPlay(int play) {
    // 0 stands for no particular play here, so purchases carrying it are never dropped this way.
    if (play == 0) return;
    pending_.removeIf([play](const PendingPurchase& p) { return p.play == play; });
}

void Economy::addPendingPurchase(PendingPurchase purchase) {
    pending_.append(std::move(purchase));
}

// The pointer refers into the queue and holds only until the queue next changes.
const PendingPurchase* Economy::pendingPurchase(const QString& kind) const {
    for (const PendingPurchase& purchase : pending_)
        if (purchase.kind == kind) return &purchase;
    return nullptr;
}

void Economy::resolvePendingPurchases(bool success) {
    if (pending_.isEmpty()) return;
    // Emptied before the first callback runs, so a purchase queued by a callback lands in the new
    // list and a nested call cannot settle the same purchase twice.
    const QList<PendingPurchase> taken = std::exchange(pending_, {});
    QPointer<Economy> self(this);
    for (const PendingPurchase& purchase : taken) {
        // A callback may have reloaded the game, which drops this economy with its start.
        if (!self) return;
        settle(purchase, success);
    }
}

// Decides by kind who pays: a skip, hearts and boosts are charged here, while other kinds only
// hear the result. Currency is taken before anything is delivered, and a price of 0 passes and
// delivers for free.
void Economy::settle(const PendingPurchase& purchase, bool success) {
    auto answer = [&purchase](bool ok) {
        if (purchase.cb) purchase.cb(ok);
    };
    // Currency bought with currency: nothing to deliver and no one to tell.
    if (purchase.kind == QLatin1String("currency")) return;
    // A price that is no positive number would turn the purchase into a gain.
    const bool payable = std::isfinite(purchase.price) && purchase.price >= 0;
    if (purchase.kind == QLatin1String("gamecategory_skip")) {
        // Paid only while there is a category to reach.
        if (!success || !payable || !host_->hasActiveCategory() || !changeCurrency(-purchase.price, true))
            return answer(false);
        host_->reachActiveCategory();
        return answer(true);
    }
    const bool paysHere = purchase.kind == QLatin1String("hearts") || isBoostKind(purchase.kind);
    if (!paysHere) return answer(success); // the buyer tries again itself
    // Silent: a purchase the new balance still cannot pay fails without a further question.
    if (!success || !payable || !changeCurrency(-purchase.price, true)) return answer(false);
    answer(true);
    const auto amount = qint64(std::trunc(std::clamp(purchase.amount, -9.0e15, 9.0e15)));
    // Rounded for the event only; the charge above used the exact price, so 99.5 is paid but
    // logged as 100.
    const auto price = qint64(std::llround(purchase.price));
    SettingsModel* settings = host_->settings();
    if (purchase.kind == QLatin1String("hearts")) {
        changeLifes(double(amount));
        if (settings)
            settings->saveEvent({{"kind", "hearts_bought"}, {"heart_amount", amount}, {"price", price}});
        return;
    }
    if (settings)
        settings->saveEvent({{"kind", "boost_bought"},
                             {"boost_kind", purchase.kind},
                             {"boost_amount", amount},
                             {"price", price}});
    changeBoostAmount(purchase.kind, double(amount));
}
