#include "entries/ChatMessageAddContact.h"

#include "entries/PlaceholderEntry.h"

ChatMessageAddContact::ChatMessageAddContact(Chat* parentChat, Node* node, bool sound, bool showArrow,
                                             double gap)
    : ChatEntry(QStringLiteral("message")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatMessageAddContact::show() {
    placeholderEntry::show(this);
}
void ChatMessageAddContact::hide() {
    placeholderEntry::hide(this);
}
