#pragma once
// The status bar, immersive mode and keep-awake of the device, for the hub. Built once per run;
// on a desktop system every call does nothing.
#include "platform/device/ApplicationService.h"

#include <QObject>
#include <memory>

class ApplicationUtil : public QObject {
public:
    // Hides the status bar at once when the service is there; a failure is ignored.
    explicit ApplicationUtil(QObject* parent = nullptr,
                             std::unique_ptr<device::ApplicationService> service = {});
    ~ApplicationUtil() override;

    bool supported() const;
    // Status bar hidden, immersive mode on; nothing when unsupported.
    void setStatusBar();
    void setKeepAwake(bool on);

private:
    std::unique_ptr<device::ApplicationService> service_;
};
