#pragma once
// The analytics wrapper: the installation's app_id as user id, and one analytics event for every
// recorded event. The desktop's analytics service writes the events to the log.
#include "platform/device/AnalyticsService.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class FirebaseUtil {
public:
    // Starts the service and takes the app_id as it reads at this moment as the user id (on the
    // very first start there is none yet).
    explicit FirebaseUtil(
        std::unique_ptr<device::AnalyticsService> service = device::AnalyticsService::create());

    bool isActive() const { return service_ != nullptr; }
    // The service knows a single event: every tracking event is logged as "add_to_cart",
    // without parameters.
    void trackEvent(const QString& eventName, const QJsonObject& payload = {});

    QString userId() const { return userId_; }

private:
    std::unique_ptr<device::AnalyticsService> service_;
    QString userId_;
};
