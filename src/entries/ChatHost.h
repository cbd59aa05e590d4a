#pragma once
// What a chat entry asks of the chat page it stands in. The page implements it, so the entries,
// which the page builds, need nothing of the page itself.
#include <QVariantMap>

class ChatHost {
public:
    // The chat type record the page shows.
    virtual const QVariantMap& hostChatType() const = 0;
    // Whether the page's list has just moved or can still scroll; asking clears the "moved".
    virtual bool listMoves() = 0;

protected:
    ~ChatHost() = default;
};
