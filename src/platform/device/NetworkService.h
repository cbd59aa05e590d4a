#pragma once
// Whether the network can be reached, and whether the connection is a mobile one, with a call on
// every change. On a desktop system a state the system cannot tell counts as reachable, so that
// downloads are tried rather than waiting for good.
#include <QNetworkInformation>
#include <QObject>
#include <functional>
#include <memory>

namespace device {

class NetworkService : public QObject {
public:
    using Changed = std::function<void(bool isReachable, bool isWWAN)>;

    // Whether the system reports network changes at all.
    virtual bool supported() const = 0;
    virtual bool isReachable() const = 0;
    virtual bool isWWAN() const = 0;
    void setOnChanged(Changed fn) { onChanged_ = std::move(fn); }

    static std::unique_ptr<NetworkService> create();
    // The rule: only a system that says it is disconnected is believed.
    static bool countsAsReachable(bool supported, QNetworkInformation::Reachability reachability);

protected:
    void report();

private:
    Changed onChanged_;
};

} // namespace device
