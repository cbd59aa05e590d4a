#include "economy/FirebaseUtil.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "platform/Guard.h"

FirebaseUtil::FirebaseUtil(std::unique_ptr<device::AnalyticsService> service) : service_(std::move(service)) {
    if (!service_ || !service_->isSupported()) {
        service_.reset();
        return;
    }
    const bool started = platform::guarded("analytics", [this] {
        // Without its configuration the service still takes events, but no user id.
        if (!service_->initialise()) return;
        // Made once per run, right after the first settings are in.
        if (const SettingsModel* settings = Start::activeSettings())
            userId_ = settings->getSettingString(QStringLiteral("app_id"));
        service_->setUserId(userId_);
    });
    if (!started) service_.reset();
}

void FirebaseUtil::trackEvent(const QString&, const QJsonObject&) {
    if (service_) service_->logEvent(QStringLiteral("add_to_cart"));
}
