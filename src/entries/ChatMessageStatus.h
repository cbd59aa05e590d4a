#pragma once
// A centred status line of a chat (a contact went offline, a warning, a message not delivered):
// a small rounded bubble with an optional icon and one line of text. It never groups, has no
// time and ignores touches.
#include "entries/ChatEntry.h"
#include "platform/anim/AnimHandle.h"

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display

class ChatMessageStatus : public ChatEntry {
public:
    ChatMessageStatus(ChatHost* parentChat, Node* node);
    void show() override;
    void hide() override;

    // Sets the line's text (the first "%chat_type_name%" becomes the speaker's name) and sizes
    // the bubble around it.
    void setBubbleText(const QString& text);
    // The sound the chat page plays for this line, by its icon.
    QString getSound() const;

    display::Image* bubble() const { return bubble_; }
    display::Image* icon() const { return icon_; }
    display::TextField* bubble_label() const { return bubble_label_; }

private:
    ChatHost* parentChat_ = nullptr;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    bool initialized_ = false;
    bool appearDelay_ = false;

    display::Sprite* bubbleSprite_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::Image* icon_ = nullptr;
    display::TextField* bubble_label_ = nullptr;
    void build();
    bool wasHidden_ = false;
    anim::AnimHandle transitionTween_;
};
