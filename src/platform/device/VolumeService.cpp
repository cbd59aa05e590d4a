#include "platform/device/VolumeService.h"

namespace device {
namespace {

// Desktop systems: the mixer belongs to the user, so the game never reads it as muted.
class DesktopVolumeService : public VolumeService {
public:
    bool supported() const override { return false; }
    void useMediaVolumeKeys() override {}
    void startMonitoring(Changed) override {}
    void stopMonitoring() override {}
    bool isMonitoring() const override { return false; }
    bool isMuted() const override { return false; }
    double volume() const override { return -1; }
};

} // namespace

std::unique_ptr<VolumeService> VolumeService::create() {
    return std::make_unique<DesktopVolumeService>();
}

} // namespace device
