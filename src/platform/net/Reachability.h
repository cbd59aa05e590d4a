#pragma once
// Whether the network can be reached, from the system's network-information service when one is
// available. Without one nothing is known: supported() is false and isReachable() false, so a
// caller that needs certainty (the background downloader) waits, and one that does not simply
// tries its request.
#include <QObject>
#include <functional>

namespace net {

class Reachability : public QObject {
public:
    using Changed = std::function<void(bool isReachable, bool isWWAN)>;

    explicit Reachability(QObject* parent = nullptr);

    bool supported() const { return supported_; }
    // Online, or at least a local network or a captive site; false when unsupported or when the
    // service cannot tell.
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
