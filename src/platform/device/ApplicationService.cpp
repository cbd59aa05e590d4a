#include "platform/device/ApplicationService.h"

namespace device {
namespace {

// Desktop systems: there is no status bar to hide and the screen's power is the user's matter.
class DesktopApplicationService : public ApplicationService {
public:
    bool supported() const override { return false; }
    void hideStatusBar() override {}
    void setKeepAwake(bool) override {}
};

} // namespace

std::unique_ptr<ApplicationService> ApplicationService::create() {
    return std::make_unique<DesktopApplicationService>();
}

} // namespace device
