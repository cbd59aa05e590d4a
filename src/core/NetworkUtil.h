#pragma once
// Network reachability for the game: "networkHasChanged" {isReachable, isWWAN} on itself (the
// background downloader listens here) and on App (the lives counter) at every change the
// system reports. Built once per run.
#include "platform/device/NetworkService.h"
#include "platform/display/EventDispatcher.h"

#include <memory>

class NetworkUtil : public display::EventDispatcher {
public:
    static inline const QString NETWORK_CHANGED = QStringLiteral("networkHasChanged");

    explicit NetworkUtil(QObject* parent = nullptr, std::unique_ptr<device::NetworkService> service = {});
    ~NetworkUtil() override;

    bool supported() const;
    // Whether the network can be reached now; a state the system cannot tell counts as reachable.
    bool isReachable() const;
    bool isWWAN() const;

private:
    void onChanged(bool isReachable, bool isWWAN);
    std::unique_ptr<device::NetworkService> service_;
};
