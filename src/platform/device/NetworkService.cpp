#include "platform/device/NetworkService.h"

#include "platform/Guard.h"

#include <QNetworkInformation>

namespace device {
namespace {

// Desktop systems: Qt's network-information backend when one is installed.
class DesktopNetworkService : public NetworkService {
public:
    DesktopNetworkService() {
        QNetworkInformation* info = QNetworkInformation::instance();
        if (!info && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            info = QNetworkInformation::instance();
        if (!info) return;
        supported_ = true;
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { report(); });
        connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { report(); });
    }

    bool supported() const override { return supported_; }

    bool isReachable() const override {
        if (!supported_) return true;
        // Only a system that says it is offline is believed; "unknown" is tried.
        return QNetworkInformation::instance()->reachability() !=
               QNetworkInformation::Reachability::Disconnected;
    }

    bool isWWAN() const override {
        return supported_ && QNetworkInformation::instance()->transportMedium() ==
                                 QNetworkInformation::TransportMedium::Cellular;
    }

private:
    bool supported_ = false;
};

} // namespace

void NetworkService::report() {
    if (!onChanged_) return;
    const bool reachable = isReachable();
    const bool wwan = isWWAN();
    platform::guarded("NetworkService changed", [&] { onChanged_(reachable, wwan); });
}

std::unique_ptr<NetworkService> NetworkService::create() {
    return std::make_unique<DesktopNetworkService>();
}

} // namespace device
