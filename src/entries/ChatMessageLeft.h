#pragma once
// The contact's text message on the left of a chat: the speaker's avatar and name, the text in
// the node's font, an optional row of smileys and quote of an earlier message, and the time
// below the bubble. History entries show at once and silently; live ones fade in with a sound.
#include "entries/ChatEntry.h"

#include <QVariantMap>

class ChatEntryAvatar;
namespace display {
class Image;
class TextField;
} // namespace display

class ChatMessageLeft : public ChatEntry {
public:
    static constexpr double BUBBLE_PADDING = 15;
    static constexpr double COMMENT_PADDING = 20;

    ChatMessageLeft(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                    double gap = 0);
    ~ChatMessageLeft() override;

    void show() override;
    void hide() override;
    void refreshContent() override;
    void updateTime(int day) override;
    void hideTime() override;
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }
    void dispose() override;

    // Lays out name, quote, text and smileys and sizes the bubble; changeText first replaces the
    // text label by one in font.
    void setBubbleText(const QString& text_id, const QString& font = QString(), bool changeText = false);
    // "witcherfont" is set in "Theban"; anything else in the theme's chat font.
    QString getFontName(const QString& font) const;

    // The parts, for the tests and the chat page's layout.
    display::Sprite* bubbleGroup() const { return bubbleGroup_; }
    display::Image* bubble() const { return bubble_; }
    display::Image* arrow() const { return arrow_; }
    display::TextField* nameLabel() const { return nameLabel_; }
    display::TextField* textLabel() const { return textLabel_; }
    display::TextField* timeLabel() const { return timeLabel_; }
    display::Sprite* smileyRow() const { return smileyRow_; }
    display::Sprite* quoteBlock() const { return quoteBlock_; }
    ChatEntryAvatar* avatar() const { return avatar_; }

private:
    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    Node* node_comment_ = nullptr;
    QVariantMap node_comment_chattype_;
    QString font_;
    bool initialized_ = false;
    void build();
    void buildQuote();
    void showQuotePicture(const QString& texture);
    void placeTime();
    double maxBubbleWidth() const;
    display::TextField* makeTextLabel(const QString& fontName) const;

    bool built_ = false;
    QString language_;
    ChatEntryAvatar* avatar_ = nullptr;
    display::Sprite* bubbleGroup_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::Image* arrow_ = nullptr;
    display::TextField* nameLabel_ = nullptr;
    display::TextField* textLabel_ = nullptr;
    display::Sprite* smileyRow_ = nullptr;
    display::TextField* timeLabel_ = nullptr;
    display::Sprite* quoteBlock_ = nullptr;
    display::TextField* quoteName_ = nullptr;
    display::TextField* quoteText_ = nullptr;
    display::Sprite* quotePicture_ = nullptr;
    display::Image* quoteBar_ = nullptr;
    display::Image* quoteBg_ = nullptr;
    QString quoteTexture_; // a story picture the quote holds a use of
};
