#pragma once
// The savegame code entry inside the popup frame: an explanation, a digits-only field and the
// button that starts the restore with what was typed.
#include "core/MainView.h"

namespace display {
class Button;
}
namespace ui {
class TextInput;
}

class PopupSavegameEnter : public MainView {
public:
    static constexpr int MAX_CODE_CHARS = 10;

    PopupSavegameEnter();
    ui::TextInput* codeInput() const { return input_; }
    display::Button* enterButton() const { return enter_; }
    bool waitsForPictures() const { return waiting_; }

private:
    void build();
    void confirm();
    ui::TextInput* input_ = nullptr;
    display::Button* enter_ = nullptr;
    bool waiting_ = false;
};
