#pragma once
// The round "1" on a contact row: the story's flag that the contact has news for the player.
#include "core/MainView.h"

namespace display {
class Image;
class TextField;
} // namespace display

class ChatBadge : public MainView {
public:
    ChatBadge();

    display::Image* ground() const { return ground_; }
    display::TextField* label() const { return label_; }

private:
    display::Image* ground_ = nullptr;
    display::TextField* label_ = nullptr;
};
