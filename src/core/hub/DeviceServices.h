#pragma once
// The hub's service of the device's services (null where the device has none), the network's events and what
// a start notes. The hub (app/App.h) implements it; a room reaches it as DeviceServices::current() and
// includes this header alone, so it can ask the hub nothing else and a change of another service rebuilds
// nothing of it. Only forward declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

namespace display {
class EventDispatcher;
} // namespace display

class AdvertsAds;
class ApplicationUtil;
class FbUtil;
class NetworkUtil;
class ZipUtil;

class DeviceServices {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static DeviceServices& current();
    // The hub as this service, or null when there is none.
    static DeviceServices* active();

    // Where the device's network changes are dispatched (Hub::NETWORK_CHANGED): its network
    // watcher, or the hub's own object where there is none.
    virtual display::EventDispatcher& networkEvents() = 0;
    virtual NetworkUtil* networkUtility() const = 0;
    virtual ZipUtil* zipUtility() const = 0;
    virtual ApplicationUtil* applicationUtility() const = 0;
    virtual FbUtil* socialUtility() const = 0;
    virtual AdvertsAds* advertsService() const = 0;
    // Whether the app is in the foreground.
    virtual bool isAppActive() const = 0;
    // Whether a content import runs: the server fetches of cards and themes wait meanwhile.
    virtual bool isGameStopped() const = 0;
    // Whether this start is the installation's first, until a settings answer has been applied.
    virtual bool isFirstStart() const = 0;
    virtual void setFirstStart(bool first) = 0;
    // When the latest settings fetch started (ms since the epoch).
    virtual void setLatestAppStart(qint64 at) = 0;
    // The chapter sort a skip code jumped to (the next start opens there).
    virtual void setLastSkipChapter(int sort) = 0;
    // Sends the testers' log to the server; done tells whether it went.
    virtual void sendLogs(std::function<void(bool sent)> done = {}) = 0;

    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

protected:
    DeviceServices() = default;
    virtual ~DeviceServices() = default;
};
