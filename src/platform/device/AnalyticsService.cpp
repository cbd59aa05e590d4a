#include "platform/device/AnalyticsService.h"

#include "platform/Trace.h"

namespace device {
namespace {

// The desktop has no analytics service: what a phone would report goes to the log.
class DesktopAnalyticsService : public AnalyticsService {
public:
    bool isSupported() const override { return true; }
    bool initialise() override { return true; }
    void setUserId(const QString& userId) override { userId_ = userId; }
    void logEvent(const QString& name) override {
        platform::trace(QStringLiteral("log"), QStringLiteral("analytics"),
                        QJsonObject{{"event", name}, {"user_id", userId_}});
    }

private:
    QString userId_;
};

} // namespace

std::unique_ptr<AnalyticsService> AnalyticsService::create() {
    return std::make_unique<DesktopAnalyticsService>();
}

} // namespace device
