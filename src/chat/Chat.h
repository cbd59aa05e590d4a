#pragma once
// The chat page of one chat type. (First form: the fields the entries rely on; the chat screen
// builds the page itself.)
#include "frame/Page.h"

#include <QVariantMap>

class ChatList;

class Chat : public Page {
public:
    explicit Chat(const QVariantMap& chatType) : chatType(chatType) {}
    // The chat type record the page shows.
    QVariantMap chatType;
    // The scrolling list of entries (its getHasScrolled / getCanScroll drive the entries'
    // first show).
    ChatList* chatContainer = nullptr;
};
