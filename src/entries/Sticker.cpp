#include "entries/Sticker.h"

#include "entries/PlaceholderEntry.h"

Sticker::Sticker(Chat* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("sticker")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void Sticker::show() {
    placeholderEntry::show(this);
}
void Sticker::hide() {
    placeholderEntry::hide(this);
}
