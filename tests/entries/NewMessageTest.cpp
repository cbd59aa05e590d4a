// The new-message marker on the offscreen stage: centred, fitted to its text, opaque when added,
// fading in only when first shown while the list moves, never taking taps.
#include "entries/NewMessage.h"
#include "EntriesStageB.h"

#include "platform/display/Image.h"

namespace {

// begin() only writes rows and texts. The hub starts in startEntries(), so the tests call the two
// in that order.
class NewMessageTest : public EntriesStageB {
protected:
    void begin() {
        addChatType(1, "Mara", "mara");
        addChatType(5, "Beobachtung", "mara", 0, "", 1);
        addText("Neue Nachricht", "Neue Nachricht");
    }
};

TEST_F(NewMessageTest, CentredFittedAndOpaqueWithoutTimeOrSpeaker) {
    begin();
    startEntries();
    auto* marker = new NewMessage(chat.get());
    // The marker is added directly and not through place(), which would advance the clock. The
    // alpha of 1 below therefore holds at once, with no fade.
    list->content()->addChild(marker);
    EXPECT_TRUE(marker->visible());
    EXPECT_DOUBLE_EQ(marker->alpha(), 1);
    EXPECT_EQ(marker->label()->text(), "Neue Nachricht");
    const QRectF text = marker->label()->textBounds();
    // The bubble follows the measured text: a text 200 wide and 40 high gives 32 + 200 + 2 = 234
    // by 24 + 40 - 9 = 55.
    EXPECT_NEAR(marker->bubble()->width(), 2 * 16 + text.width() + 2, 0.01);
    EXPECT_NEAR(marker->bubble()->height(), 2 * 12 + text.height() - 9, 0.01);
    EXPECT_NEAR(marker->getBounds(nullptr).center().x(), 320, 0.5) << "centred on the stage";
    EXPECT_TRUE(marker->arrowShown()) << "adding it hides no time";
    EXPECT_TRUE(marker->getChatType().isEmpty());
    EXPECT_EQ(marker->node(), nullptr);
    EXPECT_EQ(marker->type(), "newmessage");
    const display::DisplayObject* hit = stage()->hitTestStage(marker->getBounds(nullptr).center());
    // The hit test may find nothing or something behind the marker; both are fine as long as it is
    // no part of the marker.
    EXPECT_FALSE(hit && marker->contains(hit)) << "no part of it takes a touch";
    marker->show();
    EXPECT_DOUBLE_EQ(marker->alpha(), 1) << "the list is still: shown at once";
    marker->hide();
    EXPECT_DOUBLE_EQ(marker->alpha(), 0);
    EXPECT_EQ(marker->status(), ChatEntry::STATUS_HIDDEN);
    marker->show();
    EXPECT_DOUBLE_EQ(marker->alpha(), 1);
    EXPECT_EQ(soundsPlaying(), 0);
}

TEST_F(NewMessageTest, TheObservationChatTakesItsOwnBubbleColour) {
    begin();
    // Chat type 5 is the row that begin() writes with the observation flag set.
    startEntries(5);
    auto* observed = new NewMessage(chat.get());
    list->content()->addChild(observed);
    Chat plainPage(contactBubble::chatTypeById(1));
    auto* plain = new NewMessage(&plainPage);
    // Both markers sit in the same list, so a difference in colour can only come from the chat
    // page each was built with.
    list->content()->addChild(plain);
    EXPECT_EQ(observed->bubble()->color(), contactBubble::themeColor("ChatMessageRemoved.BubbleBeobachtung"));
    EXPECT_EQ(plain->bubble()->color(), contactBubble::themeColor("ChatMessageRemoved.Bubble"));
}

} // namespace
