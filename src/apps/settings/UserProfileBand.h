#pragma once
// The full-width band every settings row and section stands on: a 1 px line, the ground in the
// theme's foreground colour and another 1 px line below it. It takes no touches.
#include "platform/display/Sprite.h"

namespace display {
class Image;
}

class UserProfileBand : public display::Sprite {
public:
    explicit UserProfileBand(double groundHeight);
    // A new band as the first child of parent, so that what the parent adds stands on it.
    static UserProfileBand* addTo(display::Sprite* parent, double groundHeight);

    void setGroundHeight(double height);
    double groundHeight() const { return groundHeight_; }

private:
    display::Image* top_ = nullptr;
    display::Image* ground_ = nullptr;
    display::Image* bottom_ = nullptr;
    double groundHeight_ = 0;
};
