#pragma once
// The system's tracking permission as a test scripts it.
#include "platform/device/TrackingPermission.h"

#include <functional>

namespace testsupport {

class FakeTrackingPermission : public device::TrackingPermission {
public:
    bool offered = true;
    Status current = Status::NotDetermined;
    int requests = 0;
    std::function<void(Status)> pending;

    bool available() const override { return offered; }
    Status status() const override { return current; }
    void request(std::function<void(Status)> answered) override {
        ++requests;
        pending = std::move(answered);
    }
    // The player's answer to the system's prompt.
    void answer(Status status) {
        current = status;
        if (auto cb = std::move(pending)) cb(status);
    }
};

} // namespace testsupport
