#pragma once
// The question of the player's orientation: three tiles (male, female, none) over the dimmed
// screen. The answer goes to the callback; the popup itself stores nothing.
#include "core/MainView.h"

#include <QString>
#include <functional>

namespace display {
class Button;
class Image;
class TextField;
} // namespace display

class PopupOrientation : public MainView {
public:
    using Callback = std::function<void(const QString& answer)>;

    explicit PopupOrientation(Callback cb);

    void show();
    // The tiles' press handler; "none" when it runs without a pressed tile.
    void hide(const display::Event* event = nullptr);
    void hideFinished();

    display::Sprite* content() const { return content_; }
    display::Button* tile(const QString& answer) const;
    display::TextField* description() const { return desc_; }

private:
    void build();
    void stopAnimations();

    Callback cb_;
    display::Image* dim_ = nullptr;
    display::Sprite* content_ = nullptr;
    display::Image* bg_ = nullptr;
    display::TextField* desc_ = nullptr;
    std::vector<display::Button*> tiles_;
    bool answered_ = false;
};
