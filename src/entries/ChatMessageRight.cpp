#include "entries/ChatMessageRight.h"

#include "entries/PlaceholderEntry.h"

ChatMessageRight::ChatMessageRight(Chat* parentChat, Node* node, bool sound, bool showArrow, double gap,
                                   int delay)
    : ChatEntry(QStringLiteral("messageright")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    Q_UNUSED(delay);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatMessageRight::show() {
    placeholderEntry::show(this);
}
void ChatMessageRight::hide() {
    placeholderEntry::hide(this);
}
