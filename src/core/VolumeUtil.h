#pragma once
// Media volume and mute state of the device, for the sound gates. Built once per run; with the
// service unsupported (desktop systems) the device is never muted and the volume unknown (-1).
#include "platform/device/VolumeService.h"

#include <QObject>
#include <memory>

class VolumeUtil : public QObject {
public:
    // When supported: the volume keys act on the media volume, and monitoring starts.
    explicit VolumeUtil(QObject* parent = nullptr, std::unique_ptr<device::VolumeService> service = {});
    ~VolumeUtil() override;

    bool supported() const;
    // Monitoring of volume and mute on and off; nothing when unsupported.
    void setupEvents();
    void removeEvents();
    bool isMonitoring() const;
    // False when unsupported; true when the service says muted or the volume is 0 or less.
    bool isMuted() const;
    // From 0 to 1, or -1 when unsupported.
    double getVolume() const;

private:
    std::unique_ptr<device::VolumeService> service_;
};
