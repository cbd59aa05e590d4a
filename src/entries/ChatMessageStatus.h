#pragma once
// First form, so that the chat page can be built against it: the entry's contract with a plain
// placeholder body. The chat entries replace it with the real entry.
#include "chat/ChatEntry.h"

class ChatMessageStatus : public ChatEntry {
public:
    ChatMessageStatus(Chat* parentChat, Node* node);
    void show() override;
    void hide() override;
};
