#include "entries/Picture.h"

#include "entries/PlaceholderEntry.h"

Picture::Picture(Chat* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("picture")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void Picture::show() {
    placeholderEntry::show(this);
}
void Picture::hide() {
    placeholderEntry::hide(this);
}
