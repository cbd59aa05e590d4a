#pragma once
// The phone's application services: the status bar, the immersive mode (system bars hidden) and
// keep-awake. A desktop system has none of them; its form says so and does nothing.
#include <memory>

namespace device {

class ApplicationService {
public:
    virtual ~ApplicationService() = default;

    virtual bool supported() const = 0;
    // Hides the status bar and switches the display to the immersive mode.
    virtual void hideStatusBar() = 0;
    // Whether the screen may dim and the device sleep while the app runs.
    virtual void setKeepAwake(bool on) = 0;

    // The form for the system the game runs on.
    static std::unique_ptr<ApplicationService> create();
};

} // namespace device
