#pragma once
// The burst of rays that turns behind a popup (and behind the minigame's win popup): 40 rays in a
// full circle around the burst's origin, turning once every 30 s while the burst is on the
// display.
#include "core/MainView.h"

class AnimationStreifen : public MainView {
public:
    static constexpr int RAY_COUNT = 40;
    static constexpr double TURN_SECONDS = 30;

    AnimationStreifen();

    void startAnimation();
    void stopAnimation();
    bool isTurning() const { return turning_; }
    // The angle of the turn in radians, kept even while the burst is hidden.
    double turnAngle() const { return angle_; }

    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;
    void dispose() override;

private:
    void build();
    bool shownOnScreen() const;

    display::Sprite* inner_ = nullptr;
    double angle_ = 0;
    bool turning_ = false;
};
