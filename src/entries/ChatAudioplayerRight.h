#pragma once
// The player's own voice message: the voice message entry drawn as a bubble on the player's side,
// with a time label and the double tick under it. No avatar, no name.
#include "entries/ChatAudioplayer.h"

class ChatAudioplayerRight : public ChatAudioplayer {
public:
    ChatAudioplayerRight(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                         double gap = 0);

    display::TextField* time_label() const { return time_label_; }
    display::Sprite* tickSprite() const { return tickSprite_; }
    display::Image* tick_sent() const { return tick_sent_; }
    display::Image* tick_read() const { return tick_read_; }

protected:
    void onAddedToStage() override;

private:
    display::TextField* time_label_ = nullptr;
    display::Sprite* tickSprite_ = nullptr;
    display::Image* tick_sent_ = nullptr;
    display::Image* tick_read_ = nullptr;
};
