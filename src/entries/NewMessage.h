#pragma once
// The centred "new message" marker that a chat page puts above the first message of a chapter
// the story has moved over to. It belongs to no node, takes no touches, plays no sound and
// shows no time; it becomes visible through the list.
#include "entries/ChatEntry.h"

namespace display {
class Image;
class TextField;
} // namespace display

class NewMessage : public ChatEntry {
public:
    explicit NewMessage(ChatHost* parentChat);

    void show() override;
    void hide() override;
    // Puts the text into the label and fits the bubble to it.
    void setBubbleText(const QString& text);
    void dispose() override;

    display::Image* bubble() const { return bubble_; }
    display::TextField* label() const { return label_; }

private:
    void build();
    ChatHost* parentChat_ = nullptr;
    bool initialized_ = false;
    bool built_ = false;
    display::Image* bubble_ = nullptr;
    display::TextField* label_ = nullptr;
};
