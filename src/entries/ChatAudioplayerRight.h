#pragma once
// The player's own voice message: the voice message entry drawn as a bubble on the player's side,
// with a time label and the double tick under it. No avatar, no name.
#include "entries/ChatAudioplayer.h"

class ChatAudioplayerRight : public ChatAudioplayer {
public:
    ChatAudioplayerRight(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                         double gap = 0);

    display::TextField* time_label = nullptr;
    display::Sprite* tickSprite = nullptr;
    display::Image* tick_sent = nullptr;
    display::Image* tick_read = nullptr;

protected:
    void onAddedToStage() override;
};
