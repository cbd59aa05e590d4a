#pragma once
// What the story's relays hand to the chat page of a chat type (App::cachedChat finds it). The
// chat page implements it (its list does the work); a chat page that is not in the chat cache
// answers 0 as its chat type.
#include <QString>
#include <functional>

struct Node;
namespace display {
class DisplayObject;
} // namespace display

class ChatRelay {
public:
    virtual ~ChatRelay() = default;
    virtual int relayChatTypeId() const = 0;
    virtual void refreshNodeEntry(const Node& node) = 0;
    // Puts entry (may be null: the entry just goes) in the place of node's entry, lays the
    // list out, then cb(nextNode) 0.1 s later when cb is given.
    virtual void replaceNode(const Node& node, display::DisplayObject* entry, const Node& nextNode,
                             std::function<void(const Node&)> cb) = 0;
    virtual void removeAllNodes() = 0;
    virtual void fixPositions(bool scroll) = 0;
    virtual void setOnlineStatus() = 0;
    virtual bool isNextNodeSameType(const QString& kind, const Node& node) = 0;
};
