#pragma once
// Base of every view: a container with the hub at hand. Views build their children when they
// are added to the display tree (most of them once, through buildOnFirstStage) and release what
// they hold in dispose().
#include "platform/display/Sprite.h"

#include <functional>

class Hub;

class MainView : public display::Sprite {
public:
    MainView();

protected:
    // Runs build once, on the view's first ADDED_TO_STAGE, then listens no more: a view taken out
    // and added again keeps what it built. Called in the constructor where the view's own
    // listener would stand, so build runs in the same order among the view's ADDED_TO_STAGE
    // listeners.
    void buildOnFirstStage(std::function<void()> build);
    int randomRange(int minNum, int maxNum);
    Hub* app = nullptr; // null for a view made where no hub exists (one tested alone)
};
