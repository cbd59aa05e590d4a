#pragma once
// The device's media volume and mute state. A desktop system offers neither: its form is
// unsupported, reports the volume as unknown (-1) and the device as never muted.
#include <functional>
#include <memory>

namespace device {

class VolumeService {
public:
    using Changed = std::function<void(double volume, bool muted)>;

    virtual ~VolumeService() = default;

    virtual bool supported() const = 0;
    // The hardware volume keys act on the media (music) volume.
    virtual void useMediaVolumeKeys() = 0;
    // Watches the volume and the mute state (on iOS the ring/silent switch); changed is called
    // on every change. stopMonitoring ends the watch and drops the subscription.
    virtual void startMonitoring(Changed changed) = 0;
    virtual void stopMonitoring() = 0;
    virtual bool isMonitoring() const = 0;
    virtual bool isMuted() const = 0;
    // From 0 to 1; -1 when unknown.
    virtual double volume() const = 0;

    static std::unique_ptr<VolumeService> create();
};

} // namespace device
