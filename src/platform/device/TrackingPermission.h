#pragma once
// The system's permission to track the player across apps (iOS only). Other systems have no
// such service: their form is unavailable.
#include <functional>
#include <memory>

namespace device {

class TrackingPermission {
public:
    enum class Status { NotDetermined, Authorized, Denied, Restricted, Unknown };

    virtual ~TrackingPermission() = default;

    virtual bool available() const = 0;
    virtual Status status() const = 0;
    // Asks the player with the system's own prompt; answered later with the new status.
    virtual void request(std::function<void(Status)> answered) = 0;

    // The form for the system the game runs on.
    static std::unique_ptr<TrackingPermission> create();
};

} // namespace device
