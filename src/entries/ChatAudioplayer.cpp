#include "entries/ChatAudioplayer.h"

#include "entries/PlaceholderEntry.h"

ChatAudioplayer::ChatAudioplayer(Chat* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("audioplayer")) {
    Q_UNUSED(parentChat);
    Q_UNUSED(sound);
    Q_UNUSED(showArrow);
    this->node = node;
    this->gap = gap;
    placeholderEntry::build(this);
}

void ChatAudioplayer::show() {
    placeholderEntry::show(this);
}
void ChatAudioplayer::hide() {
    placeholderEntry::hide(this);
}
