/*
 * Lays a chat's entries out from top to bottom in a scroll container and keeps a spacer below
 * them, whose lower edge gives the height of the content. A new entry is placed below the previous
 * one. Then the view is sized and slid into place, and entries outside it are hidden until they
 * scroll back in. Entries taken out are parked, not deleted, and freed with the list if they have
 * found no other parent. Leaving the stage destroys the container, so code here tests it before
 * use.
 */
#include "chat/ChatList.h"

#include "chat/ChatWriting.h"
#include "chat/EmptySpace.h"
#include "chat/SecureDesc.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "entries/ChatEntry.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/Node.h"

#include <algorithm>
#include <cmath>

namespace {
// The fallback of 640 serves a list that is built before the configuration exists.
double stageWidth() {
    Config* config = Config::getInstance();
    return config ? config->stageWidth() : 640;
}
} // namespace

ChatList::ChatList(const QVariantMap& chatType) : chatType_(chatType) {
    setName(QStringLiteral("ChatList"));
    scrollContentWrapper_ = new display::Sprite();
    addChild(scrollContentWrapper_);

    // The height of 1 only holds until updateContentPositionStart sizes the view from its content
    // and the available area.
    scrollContent_ = new ui::ScrollContainer(stageWidth(), 1);
    scrollContent_->setVerticalScrollPolicy(ui::ScrollPolicy::On);
    scrollContent_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scrollContent_->setDecelerationRate(0.99);
    scrollContent_->setHasElasticEdges(true);
    // A small finger movement already scrolls, as on a phone's chat.
    scrollContent_->setMinimumDragDistance(12 * scale());
    scrollContent_->setMinimumPageThrowVelocity(3);
    scrollContent_->setThrowElasticity(0.05);
    // It starts at 1 and not at 0, because updateContentPositionStart takes 0 to mean that the
    // list is pinned to the top and would return before moving it.
    scrollContent_->setPosition(0, 1);
    Config* config = Config::getInstance();
    scrollContent_->setVerticalScrollBarThumb(
        MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")),
        7 * (config ? config->stageScaleX() : 1.0), 169);
    scrollContentWrapper_->addChild(scrollContent_);

    scrollContent_->addEventListener(
        ui::ScrollContainer::SCROLL_COMPLETE, [this](const display::Event&) { onScrollComplete(); }, this);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
    ensureSpacer();
}

ChatList::~ChatList() {
    // An entry with a parent belongs to that tree and is left alone. The weak pointers are already
    // null for entries deleted elsewhere.
    for (const QPointer<ChatEntry>& entry : parked_)
        if (entry && !entry->parent()) delete entry.data();
}

void ChatList::dispose() {
    // This follows the same rule as the destructor, but calls dispose on the entries first.
    // Clearing parked_ afterwards leaves the destructor nothing to free a second time.
    for (const QPointer<ChatEntry>& entry : parked_)
        if (entry && !entry->parent()) {
            entry->dispose();
            delete entry.data();
        }
    parked_.clear();
    MainView::dispose();
}

double ChatList::scale() const {
    Config* config = Config::getInstance();
    return config ? config->stageScaleY() : 1.0;
}

bool ChatList::isWriting(const ChatEntry* item) const {
    return item && item->type() == QLatin1String("writing");
}

bool ChatList::isSpacer(const ChatEntry* item) const {
    return item && item->type() == QLatin1String("emptyspace");
}

QList<ChatEntry*> ChatList::items() const {
    // The result is a copy in child order, with the spacer and the writing indicators included.
    // Callers can therefore take entries out while they walk through it.
    QList<ChatEntry*> out;
    if (!scrollContent_) return out;
    const auto& children = scrollContent_->content()->children();
    out.reserve(qsizetype(children.size()));
    for (display::DisplayObject* child : children)
        if (auto* entry = dynamic_cast<ChatEntry*>(child)) out << entry;
    return out;
}

int ChatList::numItems() const {
    // This counts the raw children, so a list that holds nothing but its spacer gives 1 and not 0.
    return scrollContent_ ? scrollContent_->content()->numChildren() : 0;
}

ChatEntry* ChatList::getLatestChatEntry() const {
    // Searched from the bottom up, since the spacer and writing indicators usually stand below the
    // last real message.
    const QList<ChatEntry*> all = items();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!isSpacer(*it) && !isWriting(*it)) return *it;
    return nullptr;
}

bool ChatList::getCanScroll() const {
    return scrollContent_ &&
           scrollContent_->verticalScrollPosition() < scrollContent_->maxVerticalScrollPosition();
}

void ChatList::ensureSpacer() {
    if (!scrollContent_) return;
    // Can be called at any time: it creates the spacer only when there is none and attaches it
    // only when it is not in the content. Methods that read emptySpace_ call it first.
    if (!emptySpace_) {
        emptySpace_ = new EmptySpace(1, EMPTY_HEIGHT_MIN * scale());
        emptySpace_->setY(0);
    }
    if (emptySpace_->parent() != scrollContent_->content()) scrollContent_->content()->addChild(emptySpace_);
}

void ChatList::onAddedToStage() {
    ensureSpacer();
    // The active test keeps a second arrival on the stage from adding another frame listener.
    if (!frameListener_.active())
        frameListener_ = listen(ENTER_FRAME, [this](const display::Event&) { onFrame(); });
}

void ChatList::onRemovedFromStage() {
    frameListener_.reset();
    // The order matters: scrolling and tweens stop while the container still exists, and the
    // entries leave it before it is removed, so that they survive in parked_. The spacer is not
    // parked because it is deleted right below.
    if (!scrollContent_) return;
    scrollContent_->stopScrolling();
    anim::Juggler::main().removeTweens(scrollContent_);
    for (ChatEntry* entry : items()) {
        scrollContent_->content()->removeChild(entry);
        if (entry != emptySpace_) parked_ << entry;
    }
    delete emptySpace_;
    emptySpace_ = nullptr;
    if (secureDesc_) {
        secureDesc_->removeFromParent(true);
        secureDesc_ = nullptr;
    }
    scrollContent_->removeFromParent(true);
    scrollContent_ = nullptr;
    latestEntry_ = nullptr;
}

void ChatList::onFrame() {
    if (!scrollContent_ || !isReady_ || !scrollContent_->isScrolling()) return;
    // While scrolling, visibility is worked out only on each LIST_REFRESH-th frame, which spares a
    // walk through the entries on the others. refreshList sets the counter back to 0.
    if (++current_refresh_val_ >= LIST_REFRESH) refreshList();
}

void ChatList::onScrollComplete() {
    if (!scrollContent_) return;
    // scrollToEnd hides the scroll bar thumb. Here it becomes visible again but fully transparent,
    // and gets its full alpha 200 milliseconds later.
    if (display::DisplayObject* thumb = scrollContent_->verticalScrollBarThumb();
        thumb && !thumb->visible()) {
        thumb->setVisible(true);
        thumb->setAlpha(0);
        QPointer<display::DisplayObject> guard(thumb);
        timekeeping::Clock::instance().singleShot(
            200,
            [guard] {
                if (guard) guard->setAlpha(1);
            },
            thumb);
    }
    refreshList();
}

void ChatList::setHeight(double newHeight) {
    // The area is what remains below the wrapper's top: a height of 1000 with the wrapper at 80
    // leaves 920. Content shorter than that gives a smaller view, so for it the position is worked
    // out again on each call.
    max_height_ = newHeight - scrollContentWrapper_->y();
    if (scrollContent_ && scrollContent_->viewHeight() != max_height_) updateContentPositionStart(false);
}

void ChatList::showSecureDesc() {
    Config* config = Config::getInstance();
    if (!secureDesc_) {
        secureDesc_ = new SecureDesc();
        addChild(secureDesc_);
    }
    const double stageH = config ? config->stageHeight() : 1136;
    // The note is centred on 30 percent of the stage height. With 1136 that is 340.8, and a note
    // 100 high starts at 290.8.
    secureDesc_->setPosition(0, stageH * 0.3 - secureDesc_->height() / 2);
    secureDesc_->setVisible(true);
}

void ChatList::hideSecureDesc() {
    if (secureDesc_) secureDesc_->setVisible(false);
}

void ChatList::updateScrollPolicy() {
    if (!scrollContent_) return;
    // Scrolling is allowed only once the list has reached the top of its area. A list that still
    // sits lower has all its content in view.
    const bool scrolls = scrollContent_->y() <= 0;
    scrollContent_->setVerticalScrollPolicy(scrolls ? ui::ScrollPolicy::On : ui::ScrollPolicy::Off);
    scrollContent_->setHasElasticEdges(scrolls);
}

void ChatList::updateContentPositionStart(bool animated, bool reset) {
    if (!scrollContent_) return;
    ensureSpacer();
    // Short chats rest at the bottom of the area. With an area of 900 and content of 300, the view
    // is 300 high and its target is 600. Content of 1200 gives a view of 900 and the target 0,
    // which pins the list.
    const double contentHeight = emptySpace_->y() + emptySpace_->height();
    const double h = std::max(0.0, std::min(max_height_, contentHeight));
    scrollContent_->setSize(stageWidth(), h);
    hasScrolled_ = false;
    // Any value other than 0 lifts the pin. With 1 the code below works out the place anew, which
    // is needed after entries were removed and the content may no longer fill the area.
    if (reset) scrollContent_->setY(1);
    // Once the content has filled the area the list stays pinned to its top until a reset.
    if (scrollContent_->y() == 0) return;
    const double target = std::clamp(max_height_ - h, 0.0, std::max(0.0, max_height_));
    if (target == scrollContent_->y()) return;
    hasScrolled_ = true;
    anim::Juggler& juggler = anim::Juggler::main();
    // A running slide is dropped before the new one starts, otherwise two tweens would pull the
    // same y towards different targets.
    juggler.removeTweens(scrollContent_);
    if (animated) {
        auto* tween = new anim::Tween(scrollContent_, SCROLL_SPEED);
        tween->animate(QStringLiteral("y"), target);
        QPointer<ChatList> self(this);
        tween->onUpdate = [self] {
            // The policy is updated on each step of the slide, so the list becomes scrollable as
            // soon as it reaches the top.
            if (self) self->updateScrollPolicy();
        };
        tween->onComplete = [self] {
            if (!self) return;
            self->updateScrollPolicy();
            self->refreshList();
        };
        moveTween_ = {juggler, juggler.add(tween)};
    } else {
        scrollContent_->setY(target);
        updateScrollPolicy();
        refreshList();
    }
}

void ChatList::addItem(ChatEntry* item) {
    if (!scrollContent_ || !item) return;
    ensureSpacer();
    // An entry that is shown again must leave parked_, which holds only entries outside the list.
    parked_.removeAll(item);
    if (latestEntry_ && !item->arrowShown()) latestEntry_->hideTime();
    display::Sprite* content = scrollContent_->content();
    content->addChild(item);
    // The anchor is the latest real entry and not the last child, since writing indicators may
    // stand in between. repositionWritings then moves these below the new entry, which is why
    // latestEntry_ is set before it runs.
    placeBelow(item, latestEntry_, true);
    content->setChildIndex(emptySpace_, content->numChildren() - 1);
    latestEntry_ = item;
    repositionWritings();
    updateContentPositionStart();
    refreshList();
}

void ChatList::placeAfterAnchor(ChatEntry* item) {
    display::Sprite* content = scrollContent_->content();
    ChatEntry* anchor = nullptr;
    const QList<ChatEntry*> all = items();
    // The anchor may be another writing indicator, so a second one lands below the first. It is
    // searched for before the item is added, or the item would find itself.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!isSpacer(*it)) {
            anchor = *it;
            break;
        }
    content->addChild(item);
    placeBelow(item, anchor);
    content->setChildIndex(emptySpace_, content->numChildren() - 1);
}

void ChatList::placeBelow(ChatEntry* item, const ChatEntry* anchor, bool floorSpace) {
    const double space = floorSpace ? std::floor(emptySpace_->y()) : emptySpace_->y();
    // An anchor at 100.6 with height 50 and a gap of 10 at scale 1 puts the item at 160. Without
    // an anchor it starts from the spacer, and floorSpace matters only in that case.
    const double top = anchor ? std::floor(anchor->y()) + anchor->height() + item->gap() * scale()
                              : space + item->gap() * scale();
    item->setY(top);
    const double bottom = item->y() + item->height();
    // The spacer is only pushed down here. Moving it up after a removal is the work of
    // repositionItems.
    if (bottom > emptySpace_->y()) emptySpace_->setY(bottom);
}

void ChatList::addWriting(ChatEntry* item) {
    if (!scrollContent_ || !item) return;
    ensureSpacer();
    parked_.removeAll(item);
    // An indicator already in the list is taken out first, otherwise it could be chosen as its own
    // anchor. latestEntry_ stays unchanged, since an indicator is not a message.
    if (item->parent() == scrollContent_->content()) scrollContent_->content()->removeChild(item);
    placeAfterAnchor(item);
    updateContentPositionStart();
    refreshList();
}

void ChatList::repositionWritings() {
    if (!scrollContent_) return;
    QList<ChatEntry*> writings;
    const QList<ChatEntry*> all = items();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (isWriting(*it)) writings << *it;
    if (writings.isEmpty()) return;
    // Moved within the list, not taken out: an indicator that left the tree would build itself
    // again and lose its pen's state. Collected from the bottom up, so the lowest goes first.
    display::Sprite* content = scrollContent_->content();
    for (ChatEntry* writing : writings)
        content->setChildIndex(writing, content->numChildren() - 1);
    content->setChildIndex(emptySpace_, content->numChildren() - 1);
    // They are placed in the order in which they were moved, so the child above each one already
    // has its final position.
    for (ChatEntry* writing : writings) {
        const int index = content->getChildIndex(writing);
        placeBelow(writing,
                   index > 0 ? dynamic_cast<const ChatEntry*>(content->getChildAt(index - 1)) : nullptr);
    }
}

void ChatList::removeWriting(const Node& node, bool scrollUpAndReposition, std::function<void(Node*)> cb) {
    // The callback runs only when an indicator for this node is found. Without one, or without a
    // container, the method returns silently, so a caller cannot rely on being called back.
    if (!scrollContent_) return;
    ChatEntry* indicator = nullptr;
    const QList<ChatEntry*> all = items();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (isWriting(*it) && (*it)->node() && (*it)->node()->id == node.id) {
            indicator = *it;
            break;
        }
    if (!indicator) return;
    Node* bound = indicator->node();
    if (!scrollUpAndReposition) {
        finishWritingRemoval(indicator, bound, std::move(cb));
        return;
    }
    // The indicator vanishes and shrinks while the entries below it slide up.
    indicator->setAlpha(0);
    QPointer<ChatList> self(this);
    QPointer<ChatEntry> guard(indicator);
    auto* tween = new anim::Tween(indicator, 0.13, QStringLiteral("linear"));
    tween->animate(QStringLiteral("scaleY"), 0.0);
    tween->onUpdate = [self] {
        // The layout is worked out from the entries' current heights, so repeating it on each step
        // closes the gap as the indicator shrinks.
        if (self) self->repositionItems(true);
    };
    tween->onComplete = [self, guard, bound, cb] {
        // On the next frame: the tween is still being advanced here.
        timekeeping::Clock::instance().singleShot(
            0,
            [self, guard, bound, cb] {
                // The list or the indicator may have gone between the end of the tween and this
                // turn; in that case the callback is dropped as well.
                if (!self || !guard) return;
                self->finishWritingRemoval(guard.data(), bound, cb);
            },
            self.data());
    };
    anim::Juggler::main().add(tween);
}

void ChatList::finishWritingRemoval(ChatEntry* indicator, Node* node, std::function<void(Node*)> cb) {
    if (!scrollContent_) return;
    anim::Juggler::main().removeTweens(indicator);
    // The position and the shrunken scale are set back because the indicator is used again for
    // later messages.
    indicator->setY(0);
    indicator->setScaleY(1);
    // Resetting stops the pen, which frees the indicator for the next message.
    if (auto* writing = dynamic_cast<ChatWriting*>(indicator)) writing->resetState();
    takeOut(indicator);
    repositionItems(true);
    updateContentPositionStart(true);
    // The callback comes last, so whatever it adds meets a list that is already closed up and
    // positioned.
    if (cb) cb(node);
}

void ChatList::takeOut(ChatEntry* item) {
    // An entry taken out stays alive in parked_, and is listed there once. The gap it leaves is
    // not closed here, so callers reposition the items afterwards.
    if (!scrollContent_ || !item || item->parent() != scrollContent_->content()) return;
    scrollContent_->content()->removeChild(item);
    if (item == latestEntry_) latestEntry_ = nullptr;
    if (!parked_.contains(item)) parked_ << item;
}

void ChatList::replaceNode(const Node& replacedNode, ChatEntry* replacedObj, const Node& replacingNode,
                           std::function<void(const Node&)> cb) {
    // The replacement belongs to this method from here on: it is either put into the list or
    // destroyed at the end. The callback is scheduled even if the replaced node has no entry here.
    bool placed = false;
    if (scrollContent_) {
        display::Sprite* content = scrollContent_->content();
        for (ChatEntry* entry : items()) {
            if (!entry->node() || entry->node()->id != replacedNode.id) continue;
            // The index and the latest mark are read before takeOut, which removes the child and
            // clears latestEntry_. Both are then passed on to the replacement.
            const int index = content->getChildIndex(entry);
            const bool wasLatest = entry == latestEntry_;
            takeOut(entry);
            if (replacedObj) {
                replacedObj->setY(entry->y());
                content->addChildAt(replacedObj, index);
                placed = true;
                if (wasLatest) latestEntry_ = replacedObj;
            }
            break;
        }
        repositionItems(!replacedObj);
        // Without a replacement the list has become shorter, so the pin is lifted and the view may
        // settle lower again.
        if (!replacedObj) updateContentPositionStart(false, true);
    }
    if (replacedObj && !placed) {
        replacedObj->dispose();
        display::DisplayObject::destroy(replacedObj);
    }
    // The closure keeps its own copy of the node, because the reference passed in need not live
    // until the delay has run out.
    if (cb)
        timekeeping::Clock::instance().singleShot(
            qint64(std::lround(Config::NODE_REPLACE_DELAY * 1000)),
            [cb, replacingNode] { cb(replacingNode); }, this);
}

void ChatList::refreshNodeEntry(const Node& node) {
    for (ChatEntry* entry : items())
        if (entry->node() && entry->node()->id == node.id) {
            entry->refreshContent();
            break;
        }
    // The refreshed content may have a different height, so the entries below have to move.
    repositionItems();
}

void ChatList::removeItem(ChatEntry* item) {
    if (!scrollContent_ || !item || item->parent() != scrollContent_->content()) return;
    takeOut(item);
    repositionItems();
}

void ChatList::removeAllNodes() {
    if (!scrollContent_) return;
    // The three kinds are treated differently: the spacer is only detached and rebuilt below,
    // writing indicators are parked and reset, and the remaining entries are destroyed for good.
    for (ChatEntry* entry : items()) {
        if (entry == emptySpace_) {
            scrollContent_->content()->removeChild(entry);
        } else if (isWriting(entry)) {
            // The page's pooled indicators live on; they are only taken out, and free again.
            takeOut(entry);
            if (auto* writing = dynamic_cast<ChatWriting*>(entry)) writing->resetState();
        } else {
            scrollContent_->content()->removeChild(entry);
            parked_.removeAll(entry);
            entry->dispose();
            display::DisplayObject::destroy(entry);
        }
    }
    delete emptySpace_;
    emptySpace_ = nullptr;
    ensureSpacer();
    emptySpace_->setY(0);
    latestEntry_ = nullptr;
    repositionItems(true);
    // The emptied list has to give up its pin, or the next messages would start at the top of the
    // area and not at its bottom.
    updateContentPositionStart(false, true);
}

void ChatList::popAllItems() {
    if (!scrollContent_ || numItems() == 0) return;
    // In contrast to removeAllNodes, the messages are parked and stay alive, so pointers held
    // elsewhere remain usable.
    latestEntry_ = nullptr;
    for (ChatEntry* entry : items()) {
        if (isSpacer(entry)) continue;
        takeOut(entry);
        // An indicator taken out is free again for the page's next message.
        if (auto* writing = dynamic_cast<ChatWriting*>(entry)) writing->resetState();
    }
    repositionItems();
}

void ChatList::popAllFinishedItems() {
    if (!scrollContent_ || numItems() == 0) return;
    latestEntry_ = nullptr;
    for (ChatEntry* entry : items()) {
        if (isSpacer(entry) || isWriting(entry)) continue;
        const bool separator = entry->type() == QLatin1String("newmessage");
        // An entry without a node counts as Unknown and stays in the list, unless it is a
        // "newmessage" separator.
        const NodeStatus status = entry->node() ? entry->node()->status : NodeStatus::Unknown;
        if (separator || status == NodeStatus::Finished || status == NodeStatus::Chosen ||
            status == NodeStatus::Closed)
            takeOut(entry);
    }
    // The latest entry is searched for again among those that stayed. The next addItem needs it as
    // its anchor, and a null value would place the item from the spacer instead.
    latestEntry_ = getLatestChatEntry();
    repositionItems();
}

void ChatList::removeItemByNodeId(int node_id) {
    for (ChatEntry* entry : items())
        if (entry->node() && entry->node()->id == node_id) {
            removeItem(entry);
            return;
        }
}

void ChatList::popItem() {
    const QList<ChatEntry*> all = items();
    if (!all.isEmpty()) removeItem(all.last());
}

void ChatList::repositionItems(bool invalidate) {
    if (!scrollContent_ || numItems() == 0) return;
    const double s = scale();
    double offset = 0;
    for (ChatEntry* entry : items()) {
        const double h = entry->height();
        // An entry without height takes no gap either. At scale 1 with gaps of 10, heights of 50,
        // 0 and 40 give the positions 10, 60 and 70, and the next offset is 110.
        if (h <= 0) {
            entry->setY(offset);
            continue;
        }
        const double gap = entry->gap() * s;
        entry->setY(offset + gap);
        offset = std::floor(offset + h + gap);
    }
    if (invalidate) {
        ensureSpacer();
        display::Sprite* content = scrollContent_->content();
        // The spacer goes back to the end before the container measures its content again.
        content->setChildIndex(emptySpace_, content->numChildren() - 1);
        scrollContent_->refreshContent();
    }
}

void ChatList::fixPositions(bool scroll) {
    if (!scrollContent_) return;
    const double s = scale();
    double offset = 0;
    for (ChatEntry* entry : items()) {
        // Unlike repositionItems, this adds the gap for entries without height too and rounds down
        // twice per entry: a gap of 10.5 gives 10, and a height of 20.7 then gives 30.
        offset = std::floor(offset + entry->gap() * s);
        entry->setY(offset);
        offset = std::floor(offset + entry->height());
    }
    scrollContent_->refreshContent();
    if (scroll) scrollToEnd(true);
}

void ChatList::refreshList() {
    current_refresh_val_ = 0;
    if (!scrollContent_) return;
    const double pos = scrollContent_->verticalScrollPosition();
    const double maxPos = scrollContent_->maxVerticalScrollPosition();
    const double viewH = scrollContent_->viewHeight();
    // The button appears when more than one view height lies below. With an end position of 3000,
    // a view of 900 and a current position of 1000, the 2000 left are enough.
    dispatchEventWith(maxPos - pos > viewH ? SHOW_TOPBUTTON : HIDE_TOPBUTTON);
    // Tested again because a listener of the event just sent may have taken the list off the
    // stage, which clears the container.
    if (!scrollContent_) return;
    const double start = pos;
    const double end = pos + viewH;
    for (ChatEntry* entry : items()) {
        const double top = entry->y();
        const double bottom = top + entry->height();
        if (entry->visible()) {
            // Entries that only touch the edge stay visible. With a view from 1000 to 1900, one
            // that ends at exactly 1000 is kept and one that ends at 999 is hidden.
            if (top > end || bottom < start) entry->hide();
        } else if (bottom >= start && top <= end) {
            entry->show();
        }
    }
}

void ChatList::scrollToEnd(bool force, double speed) {
    if (!isReady_ || !scrollContent_) return;
    const double pos = scrollContent_->verticalScrollPosition();
    const double maxPos = scrollContent_->maxVerticalScrollPosition();
    // Without force, a reader more than 500 scaled units above the end is left alone, and so is a
    // scroll in progress. Force overrides both, but nothing happens if the list is already at its
    // end.
    const bool scrolledUp = maxPos - pos > 500 * scale();
    if ((force || (!scrollContent_->isScrolling() && !scrolledUp)) && pos < maxPos) {
        if (display::DisplayObject* thumb = scrollContent_->verticalScrollBarThumb())
            thumb->setVisible(false);
        scrollContent_->scrollToPosition(std::nan(""), maxPos, speed);
        dispatchEventWith(HIDE_TOPBUTTON);
        // A jump ends at once and the scroll container reports no end for it: the entries that
        // came into view are shown here, as after an animated scroll.
        if (speed <= 0) onScrollComplete();
    }
}
