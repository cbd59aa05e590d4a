#include "entries/ChatMessageVcfCardRight.h"

#include "entries/PlaceholderEntry.h"

ChatMessageVcfCardRight::ChatMessageVcfCardRight(Chat* parentChat, Node* node, bool sound, bool showArrow,
                                                 double gap)
    : ChatEntry(QStringLiteral("messageright")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatMessageVcfCardRight::show() {
    placeholderEntry::show(this);
}
void ChatMessageVcfCardRight::hide() {
    placeholderEntry::hide(this);
}
