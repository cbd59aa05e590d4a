#pragma once
// The invisible spacer of a chat list: it holds room below the last entry (the list keeps one
// as its last child) and is never seen. Its size is in stage pixels.
#include "entries/ChatEntry.h"

namespace display {
class Image;
}

class EmptySpace : public ChatEntry {
public:
    explicit EmptySpace(double w = 1, double h = 80);
    void show() override;
    void hide() override;
    double requestedWidth() const { return w_; }
    double requestedHeight() const { return h_; }
    // The image that gives the spacer its size; made when it joins the display tree.
    display::Image* bg() const { return bg_; }

private:
    display::Image* bg_ = nullptr;
    void build();
    double w_, h_;
};
