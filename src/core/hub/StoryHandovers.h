#pragma once
// The hub's service of the story's hand-overs between its engine and the chat pages: cached chats, entries
// replaced or refreshed, the chat list, writing finished, diary notes, tutorials. The hub (app/App.h)
// implements it; a room reaches it as StoryHandovers::current() and includes this header alone, so it can ask
// the hub nothing else and a change of another service rebuilds nothing of it. Only forward declarations
// here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

namespace display {
class DisplayObject;
} // namespace display

class ChatRelay;
class Page;
struct Node;

class StoryHandovers {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static StoryHandovers& current();
    // The hub as this service, or null when there is none.
    static StoryHandovers* active();

    virtual ChatRelay* cachedChat(int chatTypeId) const = 0;
    // The chat page the hub keeps for a chat type, null when it keeps none.
    virtual Page* cachedChatPage(int chatTypeId) const = 0;
    virtual void refreshNodeEntry(const Node& changedNode, const Node& node,
                                  std::function<void(const Node&)> cb = {}) = 0;
    virtual void replaceNode(const Node& removedNode, display::DisplayObject* newRemovedEntry,
                             const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual void replaceNode(const Node& removedNode) = 0;
    virtual void forceNextMessage(const Node& node) = 0;
    virtual void updateChatlist(const QVariantMap& chatType) = 0;
    virtual void uploadOnlineStatus(const QVariantMap& chatType) = 0;
    virtual void dispatchWritingFinished(const QVariantMap& node, int chatTypeId,
                                         const QString& status = QStringLiteral("finished")) = 0;
    virtual void dispatchAvatarClicked(const QVariantMap& chatType, const QVariantMap& chatTypeChapter) = 0;
    virtual void addDiaryNote(const Node& node) = 0;
    virtual bool continueStoryFrom(int nodeId) = 0;
    virtual void startTutorialOnce(const QString& kind) = 0;

    StoryHandovers(const StoryHandovers&) = delete;
    StoryHandovers& operator=(const StoryHandovers&) = delete;

protected:
    StoryHandovers() = default;
    virtual ~StoryHandovers() = default;
};
