// The sticker entry on the offscreen stage: sides and placement, the name bubble of a group chat,
// the first show of history and live stickers, its report on every show, and missing stickers.
#include "entries/Sticker.h"
#include "EntriesStageB.h"
#include "entries/ChatEntryAvatar.h"

#include "platform/display/Image.h"

namespace {

// Builds real sticker entries on the stage, one below another, and reads back their positions,
// textures, alpha and event count. Each test calls begin() for the contacts, adds its nodes,
// starts the chat with startEntries() and only then builds stickers by node id. The counter ready
// is shared by the stickers of one test, so its expected values add up across them.
class StickerTest : public EntriesStageB {
protected:
    // Type 2 is the group, the other two are single contacts. Jonas gets an empty last argument:
    // the group test needs a member without a colour of his own.
    void begin() {
        addChatType(1, "Mara", "mara");
        addChatType(2, "Die Nachbarn", "gruppe", 1);
        addChatType(3, "Jonas", "jonas", 0, "");
        addText("Mara", "Mara");
        addText("Jonas", "Jonas");
        drawAvatars({"mara", "jonas"});
    }
    Sticker* sticker(int id, bool sound = false, bool arrow = true) {
        auto* entry = new Sticker(chat.get(), node(id), sound, arrow);
        // The listener must be in place before place() runs, because the first report already
        // arrives during that call.
        entry->addEventListener(
            Sticker::EVENT_PICTUREREADY, [this](const display::Event&) { ++ready; }, entry);
        // The first entry goes to 0, a later one 23 below the present content, so stickers have to
        // be built from top to bottom.
        const double y = list->content()->numChildren() ? list->content()->height() + 23 : 0;
        return place(entry, y);
    }
    int ready = 0;
};

TEST_F(StickerTest, SidesAndPlacementTable) {
    begin();
    addNode(10, 1, "image", "finished", {{"type", "sticker"}, {"filename", "sticker_ghost"}});
    addNode(11, 1, "image", "finished",
            {{"type", "sticker"}, {"filename", "sticker_ghost"}, {"side", "left"}});
    addNode(12, 1, "image", "finished",
            {{"type", "sticker"}, {"filename", "sticker_ghost"}, {"side", "left"}});
    addNode(13, 1, "image", "finished",
            {{"type", "sticker"}, {"filename", "sticker_ghost"}, {"side", "right"}});
    addNode(14, 1, "image", "finished", {{"type", "sticker"}, {"filename", "sticker_ghost"}, {"side", ""}});
    startEntries();
    // The arrow flag goes into the entry, the columns after it are what must come out. For the
    // player's side x is 640 - 20 - 250 = 370.
    const struct {
        int id;
        bool arrow, left;
        double groupX;
        bool avatar, touchable;
    } cases[] = {
        {10, true, false, 640 - 20 - 250, false, false},  // no side: the player's, 20 from the edge
        {11, true, true, 82, true, true},                 // the contact's, beside the avatar
        {12, false, true, 112, false, false},             // continuing: no avatar, further in
        {13, false, false, 640 - 20 - 250, false, false}, // the player's, continuing a run
        {14, true, true, 82, true, true},                 // an empty side counts as the contact's
    };
    for (const auto& c : cases) {
        Sticker* entry = sticker(c.id, false, c.arrow);
        finish();
        EXPECT_EQ(entry->isLeft(), c.left) << c.id;
        EXPECT_NEAR(entry->group()->x(), c.groupX, 0.01) << c.id;
        // An entry may have no avatar at all, so the pointer is tested first; a missing and a
        // hidden avatar both count as false.
        EXPECT_EQ(entry->avatar() && entry->avatar()->visible(), c.avatar) << c.id;
        EXPECT_EQ(entry->touchable(), c.touchable) << c.id;
        EXPECT_NEAR(entry->box()->width(), 250, 0.01) << c.id;
        EXPECT_EQ(entry->shownTexture(), "sticker_ghost") << c.id;
        // The time stands right-aligned under the box.
        const QRectF box = entry->box()->getBounds(nullptr);
        // Both bounds are taken with the same argument, so their edges can be compared directly.
        const QRectF time = entry->timeLabel()->getBounds(nullptr);
        EXPECT_NEAR(time.right(), box.right(), 0.5) << c.id;
        EXPECT_NEAR(time.top(), box.bottom(), 0.5) << c.id;
        EXPECT_EQ(entry->nameLabel(), nullptr) << "no name bubble outside a group";
    }
}

TEST_F(StickerTest, GroupChatShowsTheMembersNameInItsColourAboveTheSticker) {
    begin();
    // The node lies in chat 2 but names type 3 as its sender, so name, colour and avatar must come
    // from Jonas and not from the group.
    addNode(10, 2, "image", "finished",
            {{"type", "sticker"}, {"filename", "sticker_eye"}, {"side", "left"}, {"chat_type_id", "3"}});
    startEntries(2);
    Sticker* entry = sticker(10);
    finish();
    ASSERT_NE(entry->nameLabel(), nullptr);
    EXPECT_EQ(entry->nameLabel()->text(), "Jonas");
    EXPECT_EQ(entry->nameLabel()->format().color, QColor(0xBF, 0xD0, 0x68)) << "no colour: the default";
    EXPECT_NEAR(entry->nameBubble()->width(), entry->nameLabel()->textBounds().right() + 20, 1);
    // The bubble is measured in the group's coordinates to match the box's own y; the box starts 5
    // below it.
    EXPECT_NEAR(entry->box()->y(), entry->nameBubble()->getBounds(entry->group()).bottom() + 5, 1);
    EXPECT_EQ(entry->getChatType().value("id").toInt(), 3);
    EXPECT_EQ(entry->avatar()->avatarTexture(), "avatar_jonas");
}

TEST_F(StickerTest, HistoryShowsAtOnceLiveFadesThenSoundsAndEveryShowReports) {
    begin();
    addNode(10, 1, "image", "finished", {{"type", "sticker"}, {"filename", "sticker_candle"}});
    // The status makes the difference: "finished" is history and stands there at once, "open" is
    // live and fades in.
    addNode(11, 1, "image", "open", {{"type", "sticker"}, {"filename", "sticker_candle"}, {"side", "left"}});
    startEntries();
    Sticker* history = sticker(10);
    EXPECT_DOUBLE_EQ(history->group()->alpha(), 1);
    EXPECT_EQ(ready, 1) << "reported on its first show, 1 ms after it was added";
    Sticker* live = sticker(11, true);
    EXPECT_EQ(ready, 2);
    EXPECT_LT(live->group()->alpha(), 0.01);
    advance(210);
    EXPECT_DOUBLE_EQ(live->group()->alpha(), 1);
    // Only the live sticker was built with sound, so the one sound playing is its own.
    EXPECT_EQ(soundsPlaying(), 1);
    // Hiding works on the alpha of the entry itself, while the fade above ran on its inner group.
    live->hide();
    EXPECT_DOUBLE_EQ(live->alpha(), 0);
    live->show();
    EXPECT_DOUBLE_EQ(live->alpha(), 1);
    // One report for each first show and one for the explicit show() make 3; hide() adds none.
    EXPECT_EQ(ready, 3) << "and on every later show";
    live->hideTime();
    EXPECT_FALSE(live->timeLabel()->visible());
}

TEST_F(StickerTest, MissingStickerKeepsItsBoxShowsThePlaceholderAndIsReported) {
    begin();
    addNode(10, 1, "image", "open", {{"type", "sticker"}, {"filename", "sticker_nowhere"}});
    startEntries();
    // Switched on before the sticker is built, so that the report of the missing picture lands in
    // flowLog.
    flowTestOn();
    Sticker* entry = sticker(10, true);
    finish();
    EXPECT_EQ(entry->shownTexture(), "picture_missing");
    EXPECT_NEAR(entry->box()->height(), 250, 0.01);
    EXPECT_EQ(ready, 1) << "the chat goes on";
    // Stops the test on an empty log, where first() below would have nothing to return.
    ASSERT_EQ(flowLog.size(), 1);
    EXPECT_EQ(flowLog.first().value("message").toString(), "Sticker is missing: sticker_nowhere");
}

} // namespace
