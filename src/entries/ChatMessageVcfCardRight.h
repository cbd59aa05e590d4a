#pragma once
// A contact card that the player forwards: the linked contact's avatar and name above a caption
// saying whether a contact or a chat history was forwarded. A chat-history card (payload type 1)
// opens the linked contact's chat when tapped. A card whose linked chat type does not exist is
// skipped: it draws nothing, takes no room and logs the fault once.
#include "entries/ChatEntry.h"

namespace display {
class Image;
class Quad;
class Sprite;
class TextField;
} // namespace display
class ChatEntryAvatar;

class ChatMessageVcfCardRight : public ChatEntry {
public:
    ChatMessageVcfCardRight(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                            double gap = 0);
    void show() override;
    void hide() override;
    void refreshContent() override;
    void updateTime(int day) override;
    void hideTime() override;
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }

    // 0: a forwarded contact, 1: a forwarded chat history that opens the chat, -1: any other
    // value (the chat-history caption without a tap).
    int cardKind() const { return kind_; }
    // True when the linked chat type is missing and the card shows nothing.
    bool isSkipped() const { return chatTypeContact_.isEmpty(); }

    display::Sprite* bubbleSprite() const { return bubbleSprite_; }
    display::Image* bubble() const { return bubble_; }
    display::Image* bubble_arrow() const { return bubble_arrow_; }
    display::TextField* name_label() const { return name_label_; }
    display::TextField* caption_label() const { return caption_label_; }
    display::Quad* separator() const { return separator_; }
    display::TextField* time_label() const { return time_label_; }

private:
    QVariantMap chatTypeContact_;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    bool initialized_ = false;

    display::Sprite* bubbleSprite_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::Image* bubble_arrow_ = nullptr;
    ChatEntryAvatar* avatar_ = nullptr;
    display::TextField* name_label_ = nullptr;
    display::TextField* caption_label_ = nullptr;
    display::Quad* separator_ = nullptr;
    display::TextField* time_label_ = nullptr;

    void build();
    void setName();
    void onTap();
    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    int kind_ = -1;
};
