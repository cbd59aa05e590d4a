/*
 * Passes app events, tracking flags and link shares on to a device service held in service_. The
 * constructor decides once whether that pointer is kept; afterwards the methods test it first, so
 * without a service events and flags do nothing and a share answers false at once. Share results
 * go to whichever hub is active when they arrive.
 */
#include "economy/FbUtil.h"
#include "core/hub/EconomyCalls.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "platform/Guard.h"

#include <cmath>

FbUtil::FbUtil(std::unique_ptr<device::SocialService> service) : service_(std::move(service)) {
    if (!service_ || !service_->isSupported()) {
        service_.reset();
        return;
    }
    // The flags are set inside the guarded call too, so a failure in either step drops the
    // service.
    if (!platform::guarded("social network", [this] {
            service_->initialise();
            updateTrackingFlags();
        }))
        service_.reset();
}

void FbUtil::updateTrackingFlags() {
    if (!service_) return;
    service_->setAdvertiserIdCollection(true);
    service_->setAdvertiserTracking(true);
}

void FbUtil::logAppEvent(const QJsonObject& payload) {
    if (!service_) return;
    QJsonObject parameters = payload;
    // Taken out of the copy, so the kind names the event without also being sent as a parameter.
    const QString name = parameters.take(QStringLiteral("kind")).toVariant().toString();
    // The revenue stays a parameter as well; as the value to sum it must be a finite number
    // (a numeric text counts).
    std::optional<double> valueToSum;
    const QJsonValue revenue = payload.value(QStringLiteral("revenue"));
    bool ok = revenue.isDouble();
    double value = revenue.toDouble();
    // The text " 4.99 " gives 4.99; a text such as "abc" clears ok and leaves the event without a
    // value to sum.
    if (revenue.isString()) value = revenue.toString().trimmed().toDouble(&ok);
    if (ok && std::isfinite(value)) valueToSum = value;
    QString userId;
    // Events are logged for the whole run, also between two starts.
    if (const SettingsModel* settings = Start::activeSettings()) {
        userId = settings->getSettingString(QStringLiteral("app_id"));
        if (userId == QLatin1String("null")) userId.clear();
    }
    service_->logAppEvent(name, parameters, valueToSum, userId);
}

void FbUtil::shareLink(const QString& link, const QString&, const QString&) {
    auto finished = [](bool success) {
        if (auto* hub = EconomyCalls::active()) hub->fbShareFinished(success);
    };
    if (!service_) return finished(false);
    service_->shareLink(link, [finished](device::SocialService::ShareResult result) {
        finished(result == device::SocialService::ShareResult::Completed);
    });
}
