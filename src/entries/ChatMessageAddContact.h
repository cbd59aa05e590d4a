#pragma once
// A contact card that a contact sends: another contact's avatar and name, a line, and the text
// "contact_add" that the player taps to add that contact. The tap does what typing the chapter's
// activation code on the add-contact pad does, once: it opens the chapter and uses the code up.
// Only the end of a tap on the add text acts; a touch that becomes a drag or a scroll does not.
#include "entries/ChatEntry.h"

#include <QVariantMap>

class ChatEntryAvatar;
class EntryTapArea;
namespace display {
class Image;
class Quad;
class TextField;
} // namespace display

class ChatMessageAddContact : public ChatEntry {
public:
    static constexpr bool NAME_LABEL_ACTIVE = false;
    static constexpr double BUBBLE_PADDING = 15;

    ChatMessageAddContact(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                          double gap = 0);

    void show() override;
    void hide() override;
    void refreshContent() override { setBubbleText(); }
    void updateTime(int day) override;
    void hideTime() override;
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }
    void dispose() override;

    // Puts the contact's current name into its label and places it.
    void setBubbleText();

    display::Sprite* bubbleGroup() const { return bubbleGroup_; }
    display::Image* bubble() const { return bubble_; }
    display::TextField* addLabel() const { return addLabel_; }
    display::TextField* contactName() const { return contactName_; }
    display::Quad* line() const { return line_; }
    display::TextField* timeLabel() const { return timeLabel_; }
    EntryTapArea* tapArea() const { return tapArea_; }
    ChatEntryAvatar* avatar() const { return avatar_; }
    ChatEntryAvatar* contactAvatar() const { return contactAvatar_; }

private:
    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    QVariantMap chatTypeContact_;
    QVariantMap& chatTypeChapterContact_ = chatTypeContact_;
    bool initialized_ = false;

    void build();
    void onAddTapped();
    int chapterId() const;

    bool built_ = false;
    ChatEntryAvatar* avatar_ = nullptr;
    ChatEntryAvatar* contactAvatar_ = nullptr;
    display::Sprite* bubbleGroup_ = nullptr;
    display::Image* arrow_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::TextField* addLabel_ = nullptr;
    display::Quad* line_ = nullptr;
    display::TextField* contactName_ = nullptr;
    display::TextField* timeLabel_ = nullptr;
    EntryTapArea* tapArea_ = nullptr;
};
