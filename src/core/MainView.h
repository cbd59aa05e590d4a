#pragma once
// Base of every view: a container with the hub at hand. Views build their children when they
// are added to the display tree and release what they hold in dispose().
#include "platform/display/Sprite.h"

class Hub;

class MainView : public display::Sprite {
public:
    MainView();

protected:
    int randomRange(int minNum, int maxNum);
    Hub* app = nullptr; // null for a view made where no hub exists (one tested alone)
};
