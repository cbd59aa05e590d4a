#pragma once
// The social network's wrapper: app events, the two advertiser-tracking flags and the link share
// dialog. Phones only (the hub never builds it on a desktop system); a service that is
// unsupported or fails to start leaves the wrapper without effect.
#include "platform/device/SocialService.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class FbUtil {
public:
    // The social network's name, as the share reward's event names it.
    static inline const QString NETWORK = QStringLiteral("facebook");

    explicit FbUtil(std::unique_ptr<device::SocialService> service = device::SocialService::create());

    bool isActive() const { return service_ != nullptr; }
    // Both flags on, whatever the player answered to the tracking permission.
    void updateTrackingFlags();
    // One app event named after the payload's kind; every other field is a parameter of the same
    // name and value, and a numeric revenue is also the event's value to sum. The user id is the
    // app_id when it is set.
    void logAppEvent(const QJsonObject& payload);
    // The share dialog for link (title and description are not passed on); its result goes to
    // fbShareFinished of the hub.
    void shareLink(const QString& link, const QString& title = QString(),
                   const QString& description = QString());

private:
    std::unique_ptr<device::SocialService> service_;
};
