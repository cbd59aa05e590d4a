#pragma once
// A large sticker without a bubble: on the player's side unless the node puts it on the
// contact's, with the speaker's avatar on the left and, in a group chat, a small name bubble.
// It reports "pictureIsReady" whenever it is shown, so that the chat can go on.
#include "entries/ChatEntry.h"

#include <QVariantMap>

class ChatEntryAvatar;
namespace display {
class Image;
class TextField;
} // namespace display

class Sticker : public ChatEntry {
public:
    static inline const QString EVENT_PICTUREREADY = QStringLiteral("pictureIsReady");
    static constexpr double NAME_PADDING = 10;
    static constexpr double BOX_SIZE = 250;

    Sticker(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true, double gap = 0);
    ~Sticker() override;

    void show() override;
    void hide() override;
    void updateTime(int day) override;
    void hideTime() override;
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }
    void dispose() override;

    // Whether the sticker stands on the contact's side.
    bool isLeft() const { return left_; }
    display::Sprite* group() const { return group_; }
    display::Sprite* box() const { return box_; }
    display::TextField* nameLabel() const { return nameLabel_; }
    display::Image* nameBubble() const { return nameBubble_; }
    display::TextField* timeLabel() const { return timeLabel_; }
    ChatEntryAvatar* avatar() const { return avatar_; }
    // The texture shown in the box: the sticker's, or the placeholder when it is missing.
    QString shownTexture() const { return shownTexture_; }

private:
    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    bool initialized_ = false;

    void build();
    void fitName();
    void placeGroup();
    void showPicture();

    bool built_ = false;
    bool left_ = false;
    QString filename_;
    QString shownTexture_;
    bool holdsTexture_ = false;
    ChatEntryAvatar* avatar_ = nullptr;
    display::Sprite* group_ = nullptr;
    display::Sprite* nameGroup_ = nullptr;
    display::Image* nameBubble_ = nullptr;
    display::TextField* nameLabel_ = nullptr;
    display::Sprite* box_ = nullptr;
    display::TextField* timeLabel_ = nullptr;
};
