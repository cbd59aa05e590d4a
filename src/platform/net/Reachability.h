#pragma once
// Whether the network can be reached, from the system's network-information service when one is
// available. Only a service that says the device is offline is believed: without a service, or
// when it cannot tell, the network counts as reachable, so downloads are tried (and fail on their
// own if there is no network) rather than waiting for a change that never comes.
#include <QObject>
#include <functional>

namespace net {

class Reachability : public QObject {
public:
    using Changed = std::function<void(bool isReachable, bool isWWAN)>;

    explicit Reachability(QObject* parent = nullptr);

    bool supported() const { return supported_; }
    // False only when the service reports the device disconnected.
    bool isReachable() const;
    // Whether the current connection is a mobile one.
    bool isWWAN() const;

    // Called on every change the service reports, with the values at that moment.
    void setOnChanged(Changed fn) { onChanged_ = std::move(fn); }

private:
    void report();
    bool supported_ = false;
    Changed onChanged_;
};

} // namespace net
