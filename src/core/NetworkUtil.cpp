/*
 * Passes each change the service reports first to listeners on this object, then to those on the
 * hub; the queries go straight to the service.
 */
#include "core/NetworkUtil.h"

#include "core/Hub.h"
#include "platform/display/Sprite.h"

#include <QVariantMap>

NetworkUtil::NetworkUtil(QObject* parent, std::unique_ptr<device::NetworkService> service)
    : service_(service ? std::move(service) : device::NetworkService::create()) {
    setParent(parent);
    service_->setOnChanged([this](bool reachable, bool wwan) { onChanged(reachable, wwan); });
}

NetworkUtil::~NetworkUtil() {
    // The callback captures this, so it is cleared before the members are torn down.
    if (service_) service_->setOnChanged(nullptr);
}

bool NetworkUtil::supported() const {
    return service_->supported();
}

bool NetworkUtil::isReachable() const {
    return service_->isReachable();
}

bool NetworkUtil::isWWAN() const {
    return service_->isWWAN();
}

void NetworkUtil::onChanged(bool isReachable, bool isWWAN) {
    const QVariantMap record{{"isReachable", isReachable}, {"isWWAN", isWWAN}};
    dispatchEventWith(NETWORK_CHANGED, false, record);
    // Without a hub, only this object's own listeners hear of the change.
    if (Hub::active()) Hub::current().sprite().dispatchEventWith(Hub::NETWORK_CHANGED, false, record);
}
