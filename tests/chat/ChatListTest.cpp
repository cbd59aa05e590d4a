// The chat list on its own: placement after gaps, the spacer, typing indicators after the last
// entry, replacing and pruning, the visible window and the scroll to the end.
#include "ChatStage.h"

#include "chat/EmptySpace.h"
#include "entries/ChatMessageLeft.h"
#include "entries/ChatMessageStatus.h"
#include "platform/display/Quad.h"

namespace {

// A plain entry of a given height, recording what the list asks of it.
class Probe : public ChatEntry {
public:
    // The quad gives the entry exactly the height h, so the tests can work out every position by
    // hand. The arrow is fixed here; false stands for an entry that continues the run of the one
    // before.
    Probe(double h, Node* n = nullptr, bool arrow = true, const QString& kind = QStringLiteral("message"))
        : ChatEntry(kind), arrow_(arrow) {
        node_ = n;
        addChild(new display::Quad(100, h, Qt::gray));
    }
    // Takes effect at once, without an animation, so a test can read visible() right after the
    // list has refreshed.
    void show() override {
        status_ = STATUS_SHOWN;
        setVisible(true);
        ++shows;
    }
    void hide() override {
        status_ = STATUS_HIDDEN;
        setVisible(false);
    }
    // Counts the requests and hides nothing, as a probe has no time to hide.
    void hideTime() override { ++timesHidden; }
    bool arrowShown() const override { return arrow_; }
    int shows = 0;
    int timesHidden = 0;

private:
    bool arrow_;
};

// Tests the list without a chat page around it. The eight finished nodes exist so that probes can
// carry real Node objects; the list itself does not load them.
class ChatListTest : public ChatStage {
protected:
    void SetUp() override {
        ChatStage::SetUp();
        settingsRow();
        addChatType(1, "anna");
        addChapter(1, 10, 1);
        for (int i = 1; i <= 8; ++i)
            addNode(i, "text", "{}", "finished", i);
        // The app and its layers are needed before the list can be put on one of them.
        start();
        list = new ChatList();
        app->bottomLayer()->addChild(list);
        list->setHeight(1000);
    }
    ChatList* list = nullptr;
    const double spacer = ChatList::EMPTY_HEIGHT_MIN; // the scale is 1 on this stage
};

TEST_F(ChatListTest, EntriesFollowEachOtherAfterTheirGapsWithTheSpacerLast) {
    // The list makes its own spacer, so an empty list already counts one item.
    ASSERT_EQ(list->numItems(), 1) << "only the spacer";
    auto* a = new Probe(50, node(1));
    a->setGap(23);
    list->addItem(a);
    EXPECT_EQ(a->y(), 23) << "at the spacer's top plus the gap";
    auto* b = new Probe(40, node(2), false);
    b->setGap(8);
    list->addItem(b);
    // That is 81, which puts the lower edge of b at 121; the spacer has to start there or further
    // down.
    EXPECT_EQ(b->y(), 23 + 50 + 8);
    EXPECT_EQ(a->timesHidden, 1) << "a grouped entry hides the time of the one before";
    const QList<ChatEntry*> items = list->items();
    EXPECT_EQ(items.last()->type(), "emptyspace");
    EXPECT_GE(items.last()->y(), b->y() + b->height());
    EXPECT_EQ(list->getLatestChatEntry(), b);
    EXPECT_FALSE(list->emptySpace()->visible()) << "the spacer is never seen";
    // Showing the spacer changes its status but not its visibility, and hiding it keeps its
    // height. The layout counts on that height, so the end of the list would jump if it changed.
    list->emptySpace()->show();
    EXPECT_EQ(list->emptySpace()->status(), ChatEntry::STATUS_SHOWN);
    EXPECT_FALSE(list->emptySpace()->visible());
    const double h = list->emptySpace()->height();
    list->emptySpace()->hide();
    EXPECT_EQ(list->emptySpace()->height(), h);
    EXPECT_EQ(h, spacer);
}

TEST_F(ChatListTest, AGroupedEntryAfterAStatusLineChangesNothingElse) {
    auto* line = new Probe(30, node(1), true, QStringLiteral("textstatus"));
    list->addItem(line);
    auto* next = new Probe(40, node(2), false);
    list->addItem(next);
    EXPECT_EQ(line->timesHidden, 1) << "asked, and a line without a time ignores it";
    // The line has no gap and comes first, so it stands at 0 and must stay there when the grouped
    // entry follows.
    EXPECT_EQ(line->y(), 0);
}

// The indicators stand at 73 and 156 at first. The entry takes 60 to 100, then w2 moves to 123 and
// w1 to 206, so the two have changed places.
TEST_F(ChatListTest, ANewEntryTakesTheIndicatorsPlaceAndTheyMoveBelowInOrder) {
    auto* a = new Probe(50, node(1));
    list->addItem(a);
    auto* w1 = new Probe(60, node(2), true, QStringLiteral("writing"));
    w1->setGap(23);
    auto* w2 = new Probe(60, node(3), true, QStringLiteral("writing"));
    w2->setGap(23);
    list->addWriting(w1);
    list->addWriting(w2);
    EXPECT_EQ(w1->y(), 50 + 23);
    EXPECT_EQ(w2->y(), 50 + 23 + 60 + 23) << "indicators stack in the order they came";
    auto* b = new Probe(40, node(4));
    b->setGap(10);
    list->addItem(b);
    EXPECT_EQ(b->y(), 50 + 10) << "the entry stands where the first indicator stood";
    // Placed again below it, the one that was lowest first.
    EXPECT_EQ(w2->y(), b->y() + 40 + 23);
    EXPECT_EQ(w1->y(), w2->y() + 60 + 23);
    const QList<ChatEntry*> items = list->items();
    EXPECT_EQ(items.indexOf(w2), items.indexOf(b) + 1);
    EXPECT_EQ(items.indexOf(w1), items.indexOf(w2) + 1);
    EXPECT_EQ(items.last()->type(), "emptyspace");
}

TEST_F(ChatListTest, RemovingAnIndicatorWithItsAnimationSlidesTheRestUpThenCallsBack) {
    auto* a = new Probe(50, node(1));
    list->addItem(a);
    auto* w = new Probe(60, node(2), true, QStringLiteral("writing"));
    list->addWriting(w);
    int calls = 0;
    Node* got = nullptr;
    // The indicator is found by its node, and the same node is handed to the callback once the
    // animation is over.
    list->removeWriting(*node(2), true, [&](Node* n) {
        ++calls;
        got = n;
    });
    // It turns transparent at once and then shrinks in height, which draws the entries below it
    // upwards. After 70 ms it is partly shrunk, after 270 ms it is gone.
    EXPECT_EQ(w->alpha(), 0);
    advance(70);
    EXPECT_GT(w->scaleY(), 0);
    EXPECT_LT(w->scaleY(), 1);
    EXPECT_EQ(calls, 0);
    advance(200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, node(2));
    EXPECT_FALSE(list->items().contains(w));
    list->removeWriting(*node(2), true, [&](Node*) { ++calls; });
    advance(300);
    EXPECT_EQ(calls, 1) << "nothing to remove calls nothing";
}

TEST_F(ChatListTest, ReplacingAnEntryInTheMiddleKeepsTheLatestAndCallsBackLater) {
    Probe* probes[3];
    for (int i = 0; i < 3; ++i) {
        probes[i] = new Probe(50, node(i + 1));
        list->addItem(probes[i]);
    }
    auto* line = new Probe(30, node(7), true, QStringLiteral("removed"));
    int calls = 0;
    // The arguments are the node whose entry goes, the entry that takes its place, and the node
    // passed on to the callback. The last one need not be in the list.
    list->replaceNode(*node(2), line, *node(8), [&](const Node& n) {
        EXPECT_EQ(n.id, 8);
        ++calls;
    });
    EXPECT_EQ(list->items().indexOf(line), 1);
    EXPECT_FALSE(list->items().contains(probes[1]));
    EXPECT_EQ(list->latestEntry(), probes[2]);
    EXPECT_EQ(probes[2]->y(), 50 + 30) << "laid out again";
    // The list has changed already, but the callback waits for the clock, so a caller must not
    // expect it before replaceNode() returns.
    EXPECT_EQ(calls, 0);
    advance(100);
    EXPECT_EQ(calls, 1);
    auto* d = new Probe(50, node(4));
    list->addItem(d);
    // The entries now take 50, 30 and 50, so the new one stands at 130: appending still works from
    // the last entry after a replacement in the middle.
    EXPECT_EQ(d->y(), probes[2]->y() + 50);
    // Without a match the callback still comes, so the story goes on.
    list->replaceNode(*node(6), nullptr, *node(8), [&](const Node&) { ++calls; });
    advance(100);
    EXPECT_EQ(calls, 2);
}

TEST_F(ChatListTest, PruningFinishedEntriesKeepsOpenOnesAndIndicators) {
    // The statuses are set on the Node objects before pruning, which reads them there. Finished
    // and chosen entries go; open and writing ones stay.
    node(2)->status = NodeStatus::Open;
    node(3)->status = NodeStatus::Writing;
    node(4)->status = NodeStatus::Chosen;
    for (int i = 1; i <= 4; ++i)
        list->addItem(new Probe(40, node(i)));
    // An entry without a node, which pruning has to cope with. The loop below skips it.
    list->addItem(new Probe(20, nullptr, true, QStringLiteral("newmessage")));
    // Node 5 is finished, yet its entry stays, because it is an indicator.
    auto* w = new Probe(60, node(5), true, QStringLiteral("writing"));
    list->addWriting(w);
    list->popAllFinishedItems();
    QList<int> left;
    for (ChatEntry* entry : list->items())
        if (entry->node()) left << entry->node()->id;
    EXPECT_EQ(left, QList<int>({2, 3, 5}));
    // Unlike pruning, this also drops open entries and indicators and leaves just the spacer.
    list->popAllItems();
    ASSERT_EQ(list->numItems(), 1);
    EXPECT_EQ(list->items().first()->type(), "emptyspace");
}

TEST_F(ChatListTest, OnlyTheVisibleWindowIsShownAndTheEndIsReachedOnceReady) {
    // Eight entries of 100 with gaps of 10 take 880 units, so most of them lie outside a list of
    // 300.
    list->setHeight(300);
    QList<Probe*> probes;
    for (int i = 1; i <= 8; ++i) {
        auto* p = new Probe(100, node(i));
        p->setGap(10);
        probes << p;
        list->addItem(p);
    }
    advance(400);
    EXPECT_EQ(list->scrollContent()->y(), 0) << "content that fills the area pins the list";
    list->scrollToEnd(true, 0);
    EXPECT_EQ(list->scrollContent()->verticalScrollPosition(), 0) << "not before the list is ready";
    list->markReady();
    int topButtons = 0;
    list->addEventListener(ChatList::SHOW_TOPBUTTON, [&](const display::Event&) { ++topButtons; });
    list->refreshList();
    EXPECT_EQ(topButtons, 1) << "the end is more than a list height away";
    // The eighth entry starts at 780, far below the window, which ends at 300.
    EXPECT_TRUE(probes[0]->visible());
    EXPECT_FALSE(probes[7]->visible());
    // The first argument forces the scroll, and a duration of 0 makes it land at once, so the
    // position can be read on the next line.
    list->scrollToEnd(true, 0);
    EXPECT_EQ(list->scrollContent()->verticalScrollPosition(),
              list->scrollContent()->maxVerticalScrollPosition());
    // The scroll alone is not relied on to change which entries are shown; refreshList() works
    // that out for the new position.
    list->refreshList();
    EXPECT_FALSE(probes[0]->visible());
    EXPECT_TRUE(probes[7]->visible());
    EXPECT_FALSE(list->getCanScroll());
    // Scrolled far up, a new entry does not pull the player down unless forced.
    list->scrollContent()->setVerticalScrollPosition(0);
    list->scrollToEnd(false, 0);
    EXPECT_EQ(list->scrollContent()->verticalScrollPosition(), 0);
    EXPECT_TRUE(list->getCanScroll());
}

TEST_F(ChatListTest, ShortContentSitsJustAboveTheFooterAndMovesThere) {
    auto* a = new Probe(100, node(1));
    list->addItem(a);
    // Reading the flag resets it, so the order of these two lines matters.
    EXPECT_TRUE(list->getHasScrolled()) << "the first update moves the list down";
    EXPECT_FALSE(list->getHasScrolled()) << "asking clears it";
    advance(300);
    // The spacer counts as content: the 100 units of the entry and the spacer together end exactly
    // at the list's height of 1000.
    const double contentHeight = 100 + spacer;
    EXPECT_EQ(list->scrollContent()->y(), 1000 - contentHeight);
    EXPECT_EQ(list->scrollContent()->viewHeight(), contentHeight);
}

// A fixture of its own, because ChatListTest writes its rows and starts the app in SetUp(), before
// a test could add a longer story.
class ChatPruneTest : public ChatStage {};

TEST_F(ChatPruneTest, AHiddenPageKeepsSixtyFourChildrenAndNeverTheSpacerOut) {
    // On a real page: the history shows, then the page hides with 70 children.
    settingsRow(1);
    addChatType(1, "anna");
    addChapter(1, 10, 1);
    for (int i = 1; i <= 69; ++i)
        addNode(i, "textstatus", "{}", "finished", i);
    start();
    Chat* chat = openChat(1);
    ASSERT_TRUE(chat);
    int added = 0;
    // The page has already built part of the list from its history, so this only tops it up to
    // exactly 70. Some nodes get a second entry, which does no harm as only the number of children
    // matters.
    for (int i = 1; i <= 69 && chat->chatContainer()->numItems() < 70; ++i, ++added)
        chat->chatContainer()->addItem(new ChatMessageStatus(chat, node(i)));
    ASSERT_EQ(chat->chatContainer()->numItems(), 70);
    // Index 6 is the first entry to survive: 70 children less 64 means that indexes 0 to 5 go. The
    // pointer is only compared later.
    const ChatEntry* sixth = chat->chatContainer()->items()[6];
    // Another page on top hides the chat, and pruning happens once it has hidden, hence the wait
    // after it.
    app->addPage("ContainerPage");
    advance(600);
    EXPECT_EQ(chat->chatContainer()->numItems(), Chat::MAX_ENTRIES);
    EXPECT_EQ(chat->chatContainer()->items().first(), sixth) << "the oldest six went";
    EXPECT_EQ(chat->chatContainer()->items().last()->type(), "emptyspace");
}

} // namespace
