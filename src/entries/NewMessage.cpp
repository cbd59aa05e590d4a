#include "entries/NewMessage.h"

#include "entries/PlaceholderEntry.h"

NewMessage::NewMessage(Chat* parentChat) : ChatEntry(QStringLiteral("newmessage")) {
    Q_UNUSED(parentChat);
    placeholderEntry::build(this);
}

void NewMessage::show() {
    placeholderEntry::show(this);
}
void NewMessage::hide() {
    placeholderEntry::hide(this);
}
