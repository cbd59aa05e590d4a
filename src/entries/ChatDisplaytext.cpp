#include "entries/ChatDisplaytext.h"

#include "entries/PlaceholderEntry.h"

ChatDisplaytext::ChatDisplaytext(Chat* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("displaytext")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatDisplaytext::show() {
    placeholderEntry::show(this);
}
void ChatDisplaytext::hide() {
    placeholderEntry::hide(this);
}
