#pragma once
// The tutorial highlight: the circle that points at the button the player should tap next. Only
// the picture; the hub places, fades and pulses it. Its origin is the circle's centre, and it
// never takes a touch, so the button under it still gets the tap.
#include "core/MainView.h"

namespace display {
class Image;
}

class TutCircle : public MainView {
public:
    static constexpr double SIZE = 100; // design units, times the vertical stage scale

    TutCircle();
    display::Image* icon() const { return icon_; }

private:
    display::Image* icon_ = nullptr;
};
