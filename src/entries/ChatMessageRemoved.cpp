#include "entries/ChatMessageRemoved.h"

#include "entries/PlaceholderEntry.h"

ChatMessageRemoved::ChatMessageRemoved(Chat* parentChat, Node* node) : ChatEntry(QStringLiteral("removed")) {
    Q_UNUSED(parentChat);
    this->node = node;
    placeholderEntry::build(this);
}

void ChatMessageRemoved::show() {
    placeholderEntry::show(this);
}
void ChatMessageRemoved::hide() {
    placeholderEntry::hide(this);
}
