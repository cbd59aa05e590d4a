#pragma once
// The analytics wrapper. There is no analytics service on the desktop: its events go to the
// trace as "log" lines, so testers see what a phone build would report.
#include <QJsonObject>
#include <QString>

class FirebaseUtil {
public:
    // Takes the installation's app_id as the analytics user id, as it reads at this moment.
    FirebaseUtil();

    // The service knows a single event: every tracking event is logged as "add_to_cart",
    // without parameters.
    void trackEvent(const QString& eventName, const QJsonObject& payload);

    QString userId() const { return userId_; }

private:
    QString userId_;
};
