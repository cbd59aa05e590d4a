#pragma once
// The small centred line that stands where a contact's message has been withdrawn. It never
// groups, has no time, plays no sound and ignores touches.
#include "entries/ChatEntry.h"
#include "platform/anim/AnimHandle.h"

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display

class ChatMessageRemoved : public ChatEntry {
public:
    ChatMessageRemoved(ChatHost* parentChat, Node* node);
    void show() override;
    void hide() override;

    void setBubbleText(const QString& text);

    display::Image* bubble() const { return bubble_; }
    display::TextField* bubble_label() const { return bubble_label_; }

private:
    // The page that made the line; for a message withdrawn live, the page that played the
    // withdrawal, which may belong to another chat than the one that shows the line.
    ChatHost* parentChat_ = nullptr;
    bool initialized_ = false;
    bool appearDelay_ = false;

    display::Sprite* bubbleSprite_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::TextField* bubble_label_ = nullptr;

    void build();
    bool wasHidden_ = false;
    anim::AnimHandle transitionTween_;
};
