#pragma once
// A longer story text full screen over the chat, in a scrolling column, until the player closes
// it. A new one is made for each opening; it removes itself from the overlay layer when closed.
#include "core/MainView.h"
#include "story/Node.h"

namespace display {
class Image;
class TextField;
} // namespace display
namespace ui {
class ScrollContainer;
}

class Displaytext : public MainView {
public:
    // Used when the node names no font size.
    static constexpr double DEFAULT_FONTSIZE = 30;

    explicit Displaytext(const Node& node);

    void show();
    void hide();

    ui::ScrollContainer* scroller() const { return scroller_; }
    display::TextField* label() const { return label_; }
    display::Image* closeButton() const { return close_; }
    bool isHiding() const { return hiding_; }

private:
    Node node_;
    void build();

    ui::ScrollContainer* scroller_ = nullptr;
    display::TextField* label_ = nullptr;
    display::Image* close_ = nullptr;
    bool hiding_ = false;
};
