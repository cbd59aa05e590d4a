#pragma once
// The player's own text or chosen answer: a right-aligned bubble with text and smileys, the time,
// the delivery ticks and, for an answer that changed a relationship, a label saying so. It never
// shows an avatar or a name and takes no taps.
#include "entries/ChatEntry.h"
#include "platform/anim/AnimHandle.h"

#include <QList>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display

class ChatMessageRight : public ChatEntry {
public:
    ChatMessageRight(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                     double gap = 0, int delay = 0);
    void show() override;
    void hide() override;
    void refreshContent() override;
    void updateTime(int day) override;
    void hideTime() override;
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }

    // The chapter's speaker, kept beside the payload's own one.
    const QVariantMap& chatTypeChapter() const { return chatTypeChapter_; }
    display::Image* bubble() const { return bubble_; }
    display::Image* bubble_arrow() const { return bubble_arrow_; }
    display::TextField* bubble_label() const { return bubble_label_; }
    display::Sprite* smileySprite() const { return smileySprite_; }
    display::TextField* time_label() const { return time_label_; }
    display::Sprite* tickSprite() const { return tickSprite_; }
    display::Image* tick_sent() const { return tick_sent_; }
    display::Image* tick_read() const { return tick_read_; }
    display::Image* tick_fail() const { return tick_fail_; }
    display::TextField* beziehung_label() const { return beziehung_label_; }

private:
    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    bool initialized_ = false;

    // The drawn parts, for the chat page and tests.
    display::Sprite* bubbleSprite_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::Image* bubble_arrow_ = nullptr;
    display::TextField* bubble_label_ = nullptr;
    display::Sprite* smileySprite_ = nullptr;
    display::TextField* time_label_ = nullptr;
    display::Sprite* tickSprite_ = nullptr;
    display::Image* tick_sent_ = nullptr;
    display::Image* tick_read_ = nullptr;
    display::Image* tick_fail_ = nullptr;
    display::TextField* beziehung_label_ = nullptr;

    void build();
    void buildLabel();
    void layoutText();
    void placeUnderBubble();
    void runTicks();
    void fadeTick(display::Image* tick, double delay);
    double maxBubbleWidth() const;
    bool timeShown_ = true;

    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    int delay_ = 0;
    bool ticksRun_ = false;
    anim::AnimHandle fade_;
};
