/*
 * Connects to the system's network-information backend and passes its changes to one callback.
 * Both signals lead to report(), which reads both values afresh instead of using the signal's
 * argument. Without a backend nothing is connected, so the callback stays silent and the two
 * queries give fixed answers: reachable, not mobile.
 */
#include "platform/net/Reachability.h"

#include "platform/Guard.h"

#include <QNetworkInformation>

namespace net {

Reachability::Reachability(QObject* parent) : QObject(parent) {
    // Loading is cheap after the first time; it fails when no backend plugin is installed.
    supported_ = QNetworkInformation::instance() != nullptr ||
                 QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!supported_ || !info) {
        supported_ = false;
        return;
    }
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this] { report(); });
    connect(info, &QNetworkInformation::transportMediumChanged, this, [this] { report(); });
}

bool Reachability::isReachable() const {
    if (!supported_) return true;
    // Compares with Disconnected alone, so Unknown, Local and Site also count as reachable.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool Reachability::isWWAN() const {
    if (!supported_) return false;
    return QNetworkInformation::instance()->transportMedium() ==
           QNetworkInformation::TransportMedium::Cellular;
}

void Reachability::report() {
    if (!onChanged_) return;
    const bool reachable = isReachable();
    const bool wwan = isWWAN();
    platform::guarded("Reachability changed", [&] { onChanged_(reachable, wwan); });
}

} // namespace net
