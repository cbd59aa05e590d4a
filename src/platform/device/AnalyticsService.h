#pragma once
// The analytics service: events by name for one user id. The desktop form writes each event to
// the run's log (a "log" line of the trace) instead.
#include <QString>
#include <memory>

namespace device {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual bool isSupported() const = 0;
    // Loads the service's configuration and starts it; false when the configuration could not be
    // loaded (events are still taken). It may throw.
    virtual bool initialise() = 0;
    virtual void setUserId(const QString& userId) = 0;
    virtual void logEvent(const QString& name) = 0;

    static std::unique_ptr<AnalyticsService> create();
};

} // namespace device
