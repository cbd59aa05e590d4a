#pragma once
// The pre-prompt shown before the system asks for permission to track: a panel with a headline,
// two paragraphs, four reasons and one button. The button is the only way out; the dimmed
// backdrop ignores touches.
#include "core/MainView.h"

#include <functional>

namespace display {
class Button;
class Image;
class Sprite;
} // namespace display

class PopupAd : public MainView {
public:
    static constexpr double PANEL_WIDTH = 600;
    static constexpr double PANEL_HEIGHT = 940;

    PopupAd();

    // Opens it: the backdrop dims, the panel grows in. cb is called once, with false, when the
    // button is pressed.
    void show(std::function<void(bool)> cb = {}, const QString& sound = QStringLiteral("popup"));
    // The button's answer: the closing animation, then cb(false).
    void hide();

    display::Button* button() const { return button_; }
    display::Sprite* panel() const { return panel_; }

private:
    void build();
    void stopAnimations();

    display::Image* dim_ = nullptr;
    display::Sprite* panel_ = nullptr;
    display::Button* button_ = nullptr;
    std::function<void(bool)> cb_;
    bool wired_ = false;
};
