#pragma once
// A thin bar across the screen right under the minigame page's header: as wide as the share of
// turns left, it shrinks as turns are used and turns red with the turns-left counter.
#include "core/MainView.h"

#include <QColor>

namespace display {
class Image;
}
struct Level;

class TurnsProgress : public MainView {
public:
    static constexpr double ANIMATION_SPEED = 0.6; // s
    static constexpr QRgb BG_COLOR = 0xEF6C00;
    static constexpr double BAR_HEIGHT = 5;

    TurnsProgress();

    void setLevel(Level* level);
    // Glides to the share of turns left; the colour changes at once.
    void updateProgress();

    display::Image* bar() const { return bar_; }
    // The width the bar is gliding to (or stands at).
    double targetWidth() const { return target_; }

private:
    void build();
    Level* level_ = nullptr;
    int turns_max_ = 0;
    display::Image* bar_ = nullptr;
    double target_ = 0;
};
