#include "entries/ChatMessageLeft.h"

#include "entries/PlaceholderEntry.h"

ChatMessageLeft::ChatMessageLeft(Chat* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("message")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatMessageLeft::show() {
    placeholderEntry::show(this);
}
void ChatMessageLeft::hide() {
    placeholderEntry::hide(this);
}
