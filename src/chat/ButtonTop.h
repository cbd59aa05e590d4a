#pragma once
// The round button at the bottom right of a chat that jumps back to the end of the list. It
// fades in and out; a tap reports "scrollToBottom".
#include "core/MainView.h"

namespace display {
class Button;
}

class ButtonTop : public MainView {
public:
    static inline const QString SCROLL_BOTTOM = QStringLiteral("scrollToBottom");
    static constexpr double SIZE = 76; // design px, the whole view scaled by stageScaleY

    ButtonTop();
    // true fades an invisible button in, false fades a visible one out; anything else is left.
    void show(bool visible);
    display::Button* button() const { return button_; }

private:
    display::Button* button_ = nullptr;
};
