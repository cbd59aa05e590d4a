/*
 * Checks the notice shown in place of a removed message: its text, size and colours, its lack of
 * reaction to taps and time calls, and its fade. The fixture stores two contacts, with the second
 * one's chat marked as an observation chat, and line() builds an entry in either. Time moves only
 * through advance(), in milliseconds, so alpha can be read at exact moments.
 */
#include "entries/ChatMessageRemoved.h"

#include "EntriesStageA.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

class ChatMessageRemovedTest : public EntriesStageA {
protected:
    void SetUp() override {
        EntriesStageA::SetUp();
        addContact(1, 1, "mira", "mira");
        addContact(2, 2, "jonas", "jonas");
        run("UPDATE chat_types SET is_beobachtung = 1 WHERE id = 2");
        addText("Nachricht entfernt", "Nachricht entfernt");
        begin();
    }
    ChatMessageRemoved* line(int chatType = 1) {
        // The payload's text_id has no stored text, so the expected label shows that the wording
        // does not come from the node.
        return add(
            new ChatMessageRemoved(chat(chatType), node("removed", R"({"text_id":"whatever"})", chatType)));
    }
};

TEST_F(ChatMessageRemovedTest, ShowsTheRemovedTextInACentredPill) {
    ChatMessageRemoved* entry = line();
    EXPECT_EQ(entry->type(), "removed");
    EXPECT_EQ(entry->bubble_label()->text(), "Nachricht entfernt");
    EXPECT_NEAR(entry->bubble()->width(), 16 * 2 + entry->bubble_label()->width() + 2, 0.01);
    // 24 + 30 - 9 gives a height of 45 for one line.
    EXPECT_NEAR(entry->bubble()->height(), 12 * 2 + 30 - 9, 0.01);
    EXPECT_NEAR(entry->getBounds(nullptr).center().x(), 320, 0.5);
    EXPECT_EQ(entry->bubble()->color(), contactBubble::themeColor("ChatMessageRemoved.Bubble"));
    EXPECT_EQ(line(2)->bubble()->color(), contactBubble::themeColor("ChatMessageRemoved.BubbleBeobachtung"));
}

TEST_F(ChatMessageRemovedTest, ATapDoesNothingAndThereIsNoTime) {
    ChatMessageRemoved* entry = line();
    EXPECT_FALSE(entry->touchable());
    stage()->tap(entry->getBounds(nullptr).center());
    entry->hideTime();
    entry->updateTime(2);
    entry->refreshContent();
    // True here means the entry above keeps its time when a list groups messages.
    EXPECT_TRUE(entry->arrowShown());
    EXPECT_TRUE(entry->getChatType().isEmpty());
    EXPECT_TRUE(entry->visible());
}

TEST_F(ChatMessageRemovedTest, TheFirstShowAfterAHideFadesOverSixTenthsAndLaterShowsAreImmediate) {
    ChatMessageRemoved* entry = line();
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    entry->show(); // in view from the start: stays as built
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    entry->hide();
    entry->show();
    // Only a hide() before the first fade arms it; the show() above, with no hide before it, left
    // alpha at 1.
    EXPECT_DOUBLE_EQ(entry->alpha(), 0);
    advance(600);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    entry->hide();
    EXPECT_DOUBLE_EQ(entry->alpha(), 0);
    entry->show();
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_SHOWN);
}
