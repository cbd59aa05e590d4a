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
    QVariantMap getChatType() const override { return chatType; }
    bool arrowShown() const override { return showArrow_; }

    QVariantMap chatTypeChapter;
    QVariantMap chatType;
    bool initialized = false;

    // The drawn parts, for the chat page and tests.
    display::Sprite* bubbleSprite = nullptr;
    display::Image* bubble = nullptr;
    display::Image* bubble_arrow = nullptr;
    display::TextField* bubble_label = nullptr;
    display::Sprite* smileySprite = nullptr;
    display::TextField* time_label = nullptr;
    display::Sprite* tickSprite = nullptr;
    display::Image* tick_sent = nullptr;
    display::Image* tick_read = nullptr;
    display::Image* tick_fail = nullptr;
    display::TextField* beziehung_label = nullptr;

private:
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
