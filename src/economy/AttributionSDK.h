#pragma once
// The install-attribution wrapper: it configures the service once with the game's app
// identifiers and sends it nothing else. Phones only; an error leaves it without effect.
#include "platform/device/AttributionService.h"

#include <memory>

class AttributionSDK {
public:
    explicit AttributionSDK(
        std::unique_ptr<device::AttributionService> service = device::AttributionService::create());

    bool isActive() const { return service_ != nullptr; }

private:
    std::unique_ptr<device::AttributionService> service_;
};
