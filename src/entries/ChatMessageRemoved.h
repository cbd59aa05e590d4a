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

    // The page that made the line; for a message withdrawn live, the page that played the
    // withdrawal, which may belong to another chat than the one that shows the line.
    ChatHost* parentChat = nullptr;
    bool initialized = false;
    bool appearDelay = false;

    display::Sprite* bubbleSprite = nullptr;
    display::Image* bubble = nullptr;
    display::TextField* bubble_label = nullptr;

private:
    void build();
    bool wasHidden_ = false;
    anim::AnimHandle transitionTween;
};
