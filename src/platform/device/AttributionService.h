#pragma once
// The install-attribution service, configured once with the game's app identifier on each phone
// system. The desktop has none; its form is unsupported and does nothing.
#include <QString>
#include <memory>

namespace device {

class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual bool isSupported() const = 0;
    // It may throw; the caller then goes without the service.
    virtual void configure(const QString& androidAppId, const QString& iosAppId) = 0;

    static std::unique_ptr<AttributionService> create();
};

} // namespace device
