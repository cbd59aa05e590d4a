#pragma once
// The scrolling column of a chat page's entries. It places the entries by hand, one below the
// other after their gaps, keeps an invisible spacer as its last child and the typing indicators
// after the last real entry, moves short content down so that it ends just above the page's
// footer, makes only the entries inside the visible window visible, scrolls to its end unless
// the player has scrolled far up, and says when the page should offer the jump-to-end button.
#include "core/MainView.h"
#include "platform/anim/AnimHandle.h"
#include "platform/display/ListenerHandle.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <functional>

namespace display {
class Image;
class Sprite;
} // namespace display
namespace ui {
class ScrollContainer;
}
struct Node;
class ChatEntry;
class EmptySpace;
class SecureDesc;

class ChatList : public MainView {
public:
    static inline const QString SHOW_TOPBUTTON = QStringLiteral("showTopButton");
    static inline const QString HIDE_TOPBUTTON = QStringLiteral("hideTopButton");
    static constexpr double EMPTY_HEIGHT_MIN = 65; // design px of the spacer, times stageScaleY
    static constexpr double SCROLL_SPEED = 0.26;   // s of a scroll to the end and of a bottom move
    static constexpr int LIST_REFRESH = 6;         // frames between visibility passes while scrolling

    explicit ChatList(const QVariantMap& chatType = {});
    ~ChatList() override;

    // Entries ask these for their first fade (whether the list moves under them).
    // True once after a bottom-alignment update moved the list; asking clears it.
    bool getHasScrolled() {
        const bool was = hasScrolled_;
        hasScrolled_ = false;
        return was;
    }
    // Whether the list is not at its end.
    bool getCanScroll() const;

    // The page marks the list ready once its history is in: before that it neither scrolls to
    // its end nor refreshes while scrolling.
    bool isReady() const { return isReady_; }
    void markReady() { isReady_ = true; }
    double max_height() const { return max_height_; }

    display::Sprite* scrollContentWrapper() const { return scrollContentWrapper_; }
    ui::ScrollContainer* scrollContent() const { return scrollContent_; }
    EmptySpace* emptySpace() const { return emptySpace_; }
    SecureDesc* secureDesc() const { return secureDesc_; }
    ChatEntry* latestEntry() const { return latestEntry_; }

    // The entries in display order (spacer and indicators included).
    QList<ChatEntry*> items() const;
    int numItems() const;
    ChatEntry* getLatestChatEntry() const;

    void setHeight(double newHeight) override;
    void showSecureDesc();
    void hideSecureDesc();

    void updateContentPositionStart(bool animated = true, bool reset = false);
    void addItem(ChatEntry* item);
    void addWriting(ChatEntry* item);
    void repositionWritings();
    void removeWriting(const Node& node, bool scrollUpAndReposition = false,
                       std::function<void(Node*)> cb = {});
    // The list owns replacedObj from here on (also when nothing matched: it is then dropped).
    void replaceNode(const Node& replacedNode, ChatEntry* replacedObj, const Node& replacingNode,
                     std::function<void(const Node&)> cb = {});
    void refreshNodeEntry(const Node& node);
    void removeItem(ChatEntry* item);
    void removeAllNodes();
    void popAllItems();
    void popAllFinishedItems();
    void removeItemByNodeId(int node_id);
    void popItem();
    void repositionItems(bool invalidate = false);
    void fixPositions(bool scroll = false);
    void refreshList();
    void scrollToEnd(bool force = false, double speed = SCROLL_SPEED);

    // Entries taken out without disposal belong to whoever took them; the list keeps those it
    // removed itself until it goes, so that nothing leaks.
    void dispose() override;

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onFrame();
    void onScrollComplete();
    void updateScrollPolicy();
    void ensureSpacer();
    void placeAfterAnchor(ChatEntry* item);
    // Puts item gap below anchor (below the spacer's top, to the whole pixel with floorSpace,
    // without one) and the spacer below it.
    void placeBelow(ChatEntry* item, const ChatEntry* anchor, bool floorSpace = false);
    void finishWritingRemoval(ChatEntry* indicator, Node* node, std::function<void(Node*)> cb);
    // Takes an entry out of the list without disposal; the list keeps it parked.
    void takeOut(ChatEntry* item);
    double scale() const;
    bool isWriting(const ChatEntry* item) const;
    bool isSpacer(const ChatEntry* item) const;

    bool isReady_ = false;
    bool hasScrolled_ = false;
    double max_height_ = 0;
    int current_refresh_val_ = 0;
    QVariantMap chatType_;

    display::Sprite* scrollContentWrapper_ = nullptr;
    ui::ScrollContainer* scrollContent_ = nullptr;
    EmptySpace* emptySpace_ = nullptr;
    SecureDesc* secureDesc_ = nullptr;
    ChatEntry* latestEntry_ = nullptr;
    display::Image* scrollimage_ = nullptr;
    display::ListenerHandle frameListener_;
    anim::AnimHandle moveTween_;
    QList<QPointer<ChatEntry>> parked_;
};
