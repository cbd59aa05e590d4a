#pragma once
// A thin bar across the screen right under the minigame page's header: as wide as the share of
// the level's turns left, it shrinks as turns are used and turns red with the turns-left counter.
// It shows what the play says (LevelPlay) and decides nothing.
#include "core/MainView.h"

#include <QColor>
#include <memory>

namespace display {
class Image;
}
class LevelPlay;

class TurnsProgress : public MainView {
public:
    static constexpr double ANIMATION_SPEED = 0.6; // s
    static constexpr QRgb BG_COLOR = 0xEF6C00;
    static constexpr double BAR_HEIGHT = 5;

    TurnsProgress();

    // Shows that play from now on, in the normal colour first; null shows nothing left.
    void setPlay(std::shared_ptr<const LevelPlay> play);
    // Glides to the share of turns left; the colour changes at once.
    void updateProgress();

    display::Image* bar() const { return bar_; }
    // The width the bar is gliding to (or stands at).
    double targetWidth() const { return target_; }

private:
    void build();
    std::shared_ptr<const LevelPlay> play_;
    display::Image* bar_ = nullptr;
    double target_ = 0;
};
