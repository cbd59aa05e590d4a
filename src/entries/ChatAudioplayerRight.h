#pragma once
// First form, so that the chat page can be built against it: the entry's contract with a plain
// placeholder body. The chat entries replace it with the real entry.
#include "chat/ChatEntry.h"

class ChatAudioplayerRight : public ChatEntry {
public:
    ChatAudioplayerRight(Chat* parentChat, Node* node, bool sound = true, bool showArrow = true,
                         double gap = 0);
    void show() override;
    void hide() override;
};
