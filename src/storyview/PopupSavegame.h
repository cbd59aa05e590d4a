#pragma once
// The savegame choice inside the popup frame: a short explanation and two buttons, one to type
// the code of a game stored earlier, one to store this game on the server and get its code.
#include "core/MainView.h"

namespace display {
class Button;
}

class PopupSavegame : public MainView {
public:
    PopupSavegame();
    display::Button* enterButton() const { return enter_; }
    display::Button* generateButton() const { return generate_; }
    // True while cross-promotion pictures still download: the view then stays empty.
    bool waitsForPictures() const { return waiting_; }

private:
    void build();
    display::Button* enter_ = nullptr;
    display::Button* generate_ = nullptr;
    bool waiting_ = false;
};
