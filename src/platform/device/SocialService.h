#pragma once
// The social network's service: app events with their parameters, the two advertiser-tracking
// flags and the link share dialog. The desktop has none; its form is unsupported and does nothing.
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace device {

class SocialService {
public:
    enum class ShareResult { Completed, Cancelled, Failed };

    virtual ~SocialService() = default;

    virtual bool isSupported() const = 0;
    // It may throw; the caller then goes without the service.
    virtual void initialise() = 0;
    virtual void setAdvertiserIdCollection(bool on) = 0;
    virtual void setAdvertiserTracking(bool on) = 0;
    // valueToSum: the event's value that the service sums over events (a purchase's revenue),
    // none for an event without one. userId empty: none.
    virtual void logAppEvent(const QString& name, const QJsonObject& parameters,
                             std::optional<double> valueToSum, const QString& userId) = 0;
    // Opens the share dialog for link; answered once with its result.
    virtual void shareLink(const QString& link, std::function<void(ShareResult)> answered) = 0;

    static std::unique_ptr<SocialService> create();
};

} // namespace device
