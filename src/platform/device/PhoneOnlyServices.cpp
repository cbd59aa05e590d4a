// The desktop forms of the services only phones have: each says it is unsupported and does nothing.
#include "platform/device/AttributionService.h"
#include "platform/device/MessengerShare.h"
#include "platform/device/SocialService.h"
#include "platform/device/TrackingPermission.h"

namespace device {
namespace {

// Callers need no check before the setters and events, which drop what they are given; only
// shareLink has an answer to give.
class DesktopSocialService : public SocialService {
public:
    bool isSupported() const override { return false; }
    void initialise() override {}
    void setAdvertiserIdCollection(bool) override {}
    void setAdvertiserTracking(bool) override {}
    void logAppEvent(const QString&, const QJsonObject&, std::optional<double>, const QString&) override {}
    // Answers Failed at once, before this call returns, so a caller waiting on the answer is not
    // left hanging; it must be ready for the handler to run inside the call.
    void shareLink(const QString&, std::function<void(ShareResult)> answered) override {
        if (answered) answered(ShareResult::Failed);
    }
};

class DesktopMessengerShare : public MessengerShare {
public:
    bool isSupported() const override { return false; }
    // False because no messenger took the text.
    bool sendText(const QString&) override { return false; }
};

class DesktopAttributionService : public AttributionService {
public:
    bool isSupported() const override { return false; }
    void configure(const QString&, const QString&) override {}
};

class DesktopTrackingPermission : public TrackingPermission {
public:
    bool available() const override { return false; }
    Status status() const override { return Status::Unknown; }
    // Gives the same answer as status(), also from inside the call; an empty handler is skipped.
    void request(std::function<void(Status)> answered) override {
        if (answered) answered(Status::Unknown);
    }
};

} // namespace

// Each create() defined here is the one its interface declares; the caller owns the object, which
// holds no state, so several can exist side by side.
std::unique_ptr<SocialService> SocialService::create() {
    return std::make_unique<DesktopSocialService>();
}

std::unique_ptr<MessengerShare> MessengerShare::create() {
    return std::make_unique<DesktopMessengerShare>();
}

std::unique_ptr<AttributionService> AttributionService::create() {
    return std::make_unique<DesktopAttributionService>();
}

std::unique_ptr<TrackingPermission> TrackingPermission::create() {
    return std::make_unique<DesktopTrackingPermission>();
}

} // namespace device
