/*
 * Keeps the attribution service only while it is supported and its configuration succeeds;
 * otherwise the pointer is dropped, and that pointer is what isActive() reads.
 */
#include "economy/AttributionSDK.h"

#include "core/Config.h"
#include "platform/Guard.h"

AttributionSDK::AttributionSDK(std::unique_ptr<device::AttributionService> service)
    : service_(std::move(service)) {
    if (!service_ || !service_->isSupported()) {
        service_.reset();
        return;
    }
    const Config* config = Config::getInstance();
    if (!platform::guarded("attribution", [&] {
            service_->configure(config->attributionAppIdAndroid(), config->attributionAppIdIos());
        }))
        service_.reset();
}
