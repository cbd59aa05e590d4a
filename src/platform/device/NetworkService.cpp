/*
 * Reads reachability and transport from Qt's process-wide network information object and passes
 * both on at each change signal. The derived class answers the questions and makes the
 * connections; the base's report asks it for the current state and calls the handler, if one is
 * set.
 */
#include "platform/device/NetworkService.h"

#include "platform/Guard.h"

#include <QNetworkInformation>

namespace device {
namespace {

// Desktop systems: Qt's network-information backend when one is installed.
class DesktopNetworkService : public NetworkService {
public:
    DesktopNetworkService() {
        // instance() is null until a backend is loaded, so it is asked again after a successful
        // load; with no backend supported_ stays false and nothing is connected.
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
        // Without support the instance may be null, so it is not touched and Unknown is passed.
        return countsAsReachable(supported_, supported_ ? QNetworkInformation::instance()->reachability()
                                                        : QNetworkInformation::Reachability::Unknown);
    }

    bool isWWAN() const override {
        return supported_ && QNetworkInformation::instance()->transportMedium() ==
                                 QNetworkInformation::TransportMedium::Cellular;
    }

private:
    bool supported_ = false;
};

} // namespace

bool NetworkService::countsAsReachable(bool supported, QNetworkInformation::Reachability reachability) {
    // "Unknown" is tried: downloads then fail on their own rather than wait for a change that
    // never comes.
    return !supported || reachability != QNetworkInformation::Reachability::Disconnected;
}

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
