#pragma once
// The page at the end of the first episode: a picture, a text and the game's two social links.
#include "frame/Page.h"

class PageContent;
namespace display {
class Button;
class TextField;
} // namespace display

class GameOver : public Page {
public:
    GameOver();
    display::Button* okButton() const { return ok_; }
    display::Button* fbButton() const { return fb_; }
    display::Button* instaButton() const { return insta_; }
    display::TextField* descLabel() const { return desc_; }

private:
    void build();
    PageContent* body_ = nullptr;
    display::Button* ok_ = nullptr;
    display::Button* fb_ = nullptr;
    display::Button* insta_ = nullptr;
    display::TextField* desc_ = nullptr;
};
