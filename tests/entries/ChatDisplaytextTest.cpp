// The display-text entry on the offscreen stage: the bubble around its tile, the name and avatar
// with and without arrow, the first show, and each tap opening a fresh full-screen text.
#include "entries/ChatDisplaytext.h"
#include "EntriesStageB.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/FileContainer.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace {

// Swaps the shared factory behind ChatDisplaytext for one that logs the node id and returns a
// plain black quad, so a tap is checked by what landed in opened and by which layer holds the
// quad. Each test writes its data with begin(), calls startEntries() and only then builds entries
// with place(). Both lists get one item per factory call, so the same index in opened and views
// belongs to the same tap.
class ChatDisplaytextTest : public EntriesStageB {
protected:
    void SetUp() override {
        EntriesStageB::SetUp();
        // The factory is reached by reference and outlives the test, so the old one is kept for
        // TearDown; the lambda set below captures this fixture and must not stay behind.
        saved = ChatDisplaytext::displaytextFactory();
        // A stand-in for the full-screen text that records what it was opened for.
        ChatDisplaytext::displaytextFactory() = [this](Node* n) -> display::DisplayObject* {
            opened << (n ? n->id : 0);
            auto* view = new display::Quad(640, 1136, Qt::black);
            views << view;
            return view;
        };
    }
    void TearDown() override {
        ChatDisplaytext::displaytextFactory() = saved;
        EntriesStageB::TearDown();
    }
    // Nodes 10 and 11 differ only in status: 10 is finished and serves as history, 11 is open and
    // serves as the live entry.
    void begin() {
        addChatType(1, "Mara", "mara");
        addText("Mara", "Mara");
        drawAvatars({"mara"});
        addNode(10, 1, "displaytext", "finished",
                {{"type", "file"}, {"preview", "preview_diary"}, {"text_id", "x"}});
        addNode(11, 1, "displaytext", "open",
                {{"type", "file"}, {"preview", "preview_diary"}, {"text_id", "x"}});
    }
    std::function<display::DisplayObject*(Node*)> saved;
    QList<int> opened;
    QList<display::DisplayObject*> views;
};

// Both entries show node 10 and differ only in the last constructor argument, the arrow, so the
// differences in layout come from grouping alone.
TEST_F(ChatDisplaytextTest, BubbleIsTheTileAtSeventyPercentPlusItsMargins) {
    begin();
    startEntries();
    auto* withArrow = place(new ChatDisplaytext(chat.get(), node(10), false, true));
    auto* grouped = place(new ChatDisplaytext(chat.get(), node(10), false, false), 300);
    finish();
    const double tileW = FileContainer::TILE_WIDTH * 0.7, tileH = FileContainer::TILE_HEIGHT * 0.7;
    EXPECT_NEAR(grouped->bubble()->width(), tileW + 20, 0.5);
    EXPECT_NEAR(grouped->tile()->y(), 10, 0.01) << "without a name the tile is 10 below the top";
    EXPECT_NEAR(grouped->bubble()->height(), 10 + tileH + 10, 0.5);
    EXPECT_EQ(grouped->avatar(), nullptr);
    EXPECT_EQ(grouped->nameLabel(), nullptr);
    ASSERT_NE(withArrow->nameLabel(), nullptr);
    EXPECT_EQ(withArrow->nameLabel()->text(), "Mara");
    // With a name the tile starts 2 below the bottom edge of the label, so its position follows
    // the label's height instead of a fixed number.
    EXPECT_NEAR(withArrow->tile()->y(), withArrow->nameLabel()->y() + withArrow->nameLabel()->height() + 2,
                0.01);
    EXPECT_NEAR(withArrow->bubble()->height(), withArrow->tile()->y() + tileH + 10, 0.5);
    EXPECT_FALSE(withArrow->avatar()->touchEventEnabled()) << "the whole bubble is the tap, not the avatar";
    EXPECT_EQ(withArrow->tile()->shownTexture(), "preview_diary");
    withArrow->hideTime(); // no time label: nothing changes
    EXPECT_FALSE(withArrow->inactiveEntry());
    // The flag is set and still reads back false: this entry does not take on the inactive state.
    withArrow->setInactiveEntry(true);
    EXPECT_FALSE(withArrow->inactiveEntry());
}

TEST_F(ChatDisplaytextTest, EveryTapOpensAFreshTextWithAClick) {
    begin();
    startEntries();
    auto* entry = place(new ChatDisplaytext(chat.get(), node(10), false, true));
    finish();
    tap(entry->tapArea());
    EXPECT_EQ(soundsPlaying(), 1) << "the click";
    // Asserted rather than expected, because views.first() needs at least one opened view.
    ASSERT_EQ(opened, QList<int>{10});
    EXPECT_EQ(views.first()->parent(), app->middleLayer()) << "on the overlay layer";
    // The full-screen view would lie over the entry, so it is taken off before the second tap.
    app->removeOverlay(views.first(), true);
    tap(entry->tapArea());
    EXPECT_EQ(opened, (QList<int>{10, 10}));
    EXPECT_EQ(views.at(1)->parent(), app->middleLayer()) << "a new view for the second tap";
    drag(entry->tapArea()->getBounds(nullptr).center(),
         entry->tapArea()->getBounds(nullptr).center() + QPointF(0, 90));
    EXPECT_EQ(opened.size(), 2) << "a drag opens nothing";
}

TEST_F(ChatDisplaytextTest, LiveEntryFadesInThenSoundsAndHistoryIsOpaqueAtOnce) {
    begin();
    startEntries();
    auto* history = place(new ChatDisplaytext(chat.get(), node(10), false, true));
    EXPECT_DOUBLE_EQ(history->alpha(), 1);
    EXPECT_EQ(soundsPlaying(), 0);
    // Placed 300 further down so that it does not cover the history entry.
    auto* live = place(new ChatDisplaytext(chat.get(), node(11), true, true), 300);
    EXPECT_LT(live->alpha(), 0.1);
    advance(100);
    EXPECT_EQ(soundsPlaying(), 0);
    // Brings the time advanced since the entry was placed to 210: at 100 the sound was still
    // waiting, now the fade is over and exactly one sound plays.
    advance(110);
    EXPECT_DOUBLE_EQ(live->alpha(), 1);
    EXPECT_EQ(soundsPlaying(), 1);
}

} // namespace
