#include "entries/ChatMessageStatus.h"

#include "entries/PlaceholderEntry.h"

ChatMessageStatus::ChatMessageStatus(Chat* parentChat, Node* node) : ChatEntry(QStringLiteral("textstatus")) {
    Q_UNUSED(parentChat);
    this->node = node;
    placeholderEntry::build(this);
}

void ChatMessageStatus::show() {
    placeholderEntry::show(this);
}
void ChatMessageStatus::hide() {
    placeholderEntry::hide(this);
}
