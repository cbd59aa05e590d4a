#include "entries/ChatAudioplayerRight.h"

#include "entries/PlaceholderEntry.h"

ChatAudioplayerRight::ChatAudioplayerRight(Chat* parentChat, Node* node, bool sound, bool showArrow,
                                           double gap)
    : ChatEntry(QStringLiteral("messageright")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatAudioplayerRight::show() {
    placeholderEntry::show(this);
}
void ChatAudioplayerRight::hide() {
    placeholderEntry::hide(this);
}
