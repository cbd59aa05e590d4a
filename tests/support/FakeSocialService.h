#pragma once
// The social network's service as a test scripts it: what it was asked is written to a log the
// test keeps; a share waits until the test answers it (shareAnswer).
#include "platform/device/SocialService.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace testsupport {

struct SocialLog {
    int initialised = 0;
    QList<std::pair<QString, bool>> flags; // in the order they were set
    struct Event {
        QString name;
        QJsonObject parameters;
        std::optional<double> valueToSum;
        QString userId;
    };
    QList<Event> events;
    QStringList sharedLinks;
};

class FakeSocial : public device::SocialService {
public:
    FakeSocial(SocialLog& log, bool supported = true, bool throws = false)
        : log_(log), supported_(supported), throws_(throws) {}
    bool isSupported() const override { return supported_; }
    void initialise() override {
        ++log_.initialised;
        if (throws_) throw std::runtime_error("no social network");
    }
    void setAdvertiserIdCollection(bool on) override { log_.flags.append({"collection", on}); }
    void setAdvertiserTracking(bool on) override { log_.flags.append({"tracking", on}); }
    void logAppEvent(const QString& name, const QJsonObject& parameters, std::optional<double> valueToSum,
                     const QString& userId) override {
        log_.events.append({name, parameters, valueToSum, userId});
    }
    void shareLink(const QString& link, std::function<void(ShareResult)> answered) override {
        log_.sharedLinks << link;
        shareAnswer = std::move(answered);
    }
    std::function<void(ShareResult)> shareAnswer;

private:
    SocialLog& log_;
    bool supported_, throws_;
};

} // namespace testsupport
