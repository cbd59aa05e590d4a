/*
 * Checks the card the player sends to forward a contact or a chat history: its kind, layout,
 * arrival, reaction to taps and colours. The payload's type decides the kind, and the kind in turn
 * decides the caption and whether the card can be touched. link_chat_type_id names the linked
 * contact; if there is no such contact, the card is skipped and draws nothing. card() builds a
 * live card by default, and passing false for sound gives a history card that is opaque after the
 * first clock step.
 */
#include "entries/ChatMessageVcfCardRight.h"

#include "EntriesStageA.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

class ChatMessageVcfCardRightTest : public EntriesStageA {
protected:
    void SetUp() override {
        EntriesStageA::SetUp();
        addContact(1, 1, "mira", "mira");
        addContact(2, 2, "jonas", "jonas");
        addContact(3, 3, "beobachtung", "beobachtung");
        // The observation chat is a third contact here, so contact 2 can be the linked one in
        // every test.
        run("UPDATE chat_types SET is_beobachtung = 1 WHERE id = 3");
        addText("jonas", "Jonas Albrecht");
        addText("Kontakt weitergeleitet", "Kontakt weitergeleitet");
        addText("Chatverlauf weitergeleitet", "Chatverlauf weitergeleitet");
        begin();
    }
    ChatMessageVcfCardRight* card(const char* payload, bool sound = true, int chatType = 1) {
        return add(
            new ChatMessageVcfCardRight(chat(chatType), node("linkchattype", payload, chatType), sound));
    }
};

// "1" and 1 count as the same type, and 0 is the contact card. A type of 2 or none at all gives
// -1, which shares the chat history caption but cannot be touched.
TEST_F(ChatMessageVcfCardRightTest, TheCardKindFollowsThePayloadTypeAsANumber) {
    struct Case {
        const char* payload;
        int kind;
        const char* caption;
    } cases[] = {
        {R"({"link_chat_type_id":"2","type":"1"})", 1, "Chatverlauf weitergeleitet"},
        {R"({"link_chat_type_id":"2","type":1})", 1, "Chatverlauf weitergeleitet"},
        {R"({"link_chat_type_id":"2","type":2})", -1, "Chatverlauf weitergeleitet"},
        {R"({"link_chat_type_id":"2"})", -1, "Chatverlauf weitergeleitet"},
        {R"({"link_chat_type_id":"2","type":""})", 0, "Kontakt weitergeleitet"},
        {R"({"link_chat_type_id":"2","type":0})", 0, "Kontakt weitergeleitet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        ChatMessageVcfCardRight* entry = card(c.payload, false);
        EXPECT_EQ(entry->cardKind(), c.kind);
        EXPECT_EQ(entry->caption_label()->text(), c.caption);
        // Touch is open for kind 1 alone, so the caption by itself does not tell whether a card
        // can be opened.
        EXPECT_EQ(entry->bubbleSprite()->touchable(), c.kind == 1);
        EXPECT_EQ(entry->name_label()->text(), "Jonas Albrecht");
    }
}

TEST_F(ChatMessageVcfCardRightTest, LayoutPutsNameAboveTheSeparatorAndCaptionAndTheTimeBelow) {
    ChatMessageVcfCardRight* entry = card(R"({"link_chat_type_id":"2","type":"1"})", false);
    EXPECT_DOUBLE_EQ(entry->bubble()->height(), 200);
    // 0.89 * 578 gives a width of 514.42, with the right end at 605.
    EXPECT_NEAR(entry->bubble()->width(), 0.89 * (640 - 62), 0.01);
    EXPECT_NEAR(entry->bubble()->x() + entry->bubble()->width(), 640 - 35, 0.01);
    // The caption's lower edge lies at 155, and the layout goes upwards from there: the separator
    // 21 above the caption's top, then the name above the separator.
    EXPECT_NEAR(entry->caption_label()->y() + entry->caption_label()->height(), 200 - 45, 0.01);
    EXPECT_NEAR(entry->separator()->y() + 1, entry->caption_label()->y() - 20, 0.01);
    EXPECT_LT(entry->name_label()->y() + entry->name_label()->height(), entry->separator()->y());
    EXPECT_EQ(entry->separator()->color(), contactBubble::themeColor("ChatMessageRight.Bubble"));
    // The bubble is 200 high, so the time stands outside it, right-aligned with its end.
    EXPECT_GT(entry->time_label()->y(), 200);
    EXPECT_NEAR(entry->time_label()->x() + entry->time_label()->width(),
                entry->bubble()->x() + entry->bubble()->width(), 0.5);
    EXPECT_EQ(entry->time_label()->format().color, contactBubble::themeColor("Chat.TimeLabel"));
    EXPECT_EQ(entry->type(), "messageright");
    EXPECT_EQ(entry->getChatType().value("id").toInt(), 1);
    entry->hideTime();
    EXPECT_FALSE(entry->time_label()->visible());
}

TEST_F(ChatMessageVcfCardRightTest, ALiveCardFadesInAndPlaysTheContactSoundAHistoryCardDoesNot) {
    ChatMessageVcfCardRight* live = card(R"({"link_chat_type_id":"2","type":"0"})");
    // The fade runs on the sprite that holds the bubble, so alpha is read there and not on the
    // entry.
    EXPECT_DOUBLE_EQ(live->bubbleSprite()->alpha(), 0);
    advance(1);
    EXPECT_EQ(live->status(), ChatEntry::STATUS_SHOWN);
    advance(200);
    EXPECT_DOUBLE_EQ(live->bubbleSprite()->alpha(), 1);
    EXPECT_DOUBLE_EQ(live->time_label()->alpha(), 1);
    EXPECT_TRUE(soundsPlaying().contains("message_annie"));

    // Without this wait the live card's sound could still be playing and be mistaken for one from
    // the history card; the assertion below stops the test if it is.
    advance(5000); // the arrival sound has played out
    ASSERT_TRUE(soundsPlaying().isEmpty());
    ChatMessageVcfCardRight* history = card(R"({"link_chat_type_id":"2","type":"0"})", false);
    advance(1);
    EXPECT_DOUBLE_EQ(history->bubbleSprite()->alpha(), 1);
    advance(300);
    EXPECT_TRUE(soundsPlaying().isEmpty());
}

TEST_F(ChatMessageVcfCardRightTest, ATapOnAChatHistoryCardFlashesAndOpensTheLinkedChat) {
    ChatMessageVcfCardRight* entry = card(R"({"link_chat_type_id":"2","type":"1"})", false);
    advance(1);
    // The top layer may already have children, so the flash is detected as one more than this
    // count.
    const int layerChildren = app->topLayer()->numChildren();
    // A scroll that starts on the card and moves away opens nothing.
    const QPointF centre = entry->bubble()->getBounds(nullptr).center();
    stage()->injectTouch(display::TouchPhase::Began, centre);
    // Moving 80 away before the release keeps the touch from counting as a tap.
    stage()->injectTouch(display::TouchPhase::Moved, centre + QPointF(0, 80));
    stage()->injectTouch(display::TouchPhase::Ended, centre + QPointF(0, 80));
    EXPECT_EQ(app->topLayer()->numChildren(), layerChildren);

    stage()->tap(centre);
    ASSERT_EQ(app->topLayer()->numChildren(), layerChildren + 1);
    display::DisplayObject* flash = app->topLayer()->getChildAt(-1);
    EXPECT_DOUBLE_EQ(flash->width(), 640);
    EXPECT_DOUBLE_EQ(flash->alpha(), 0);
    // The flash rises to full opacity in 200 ms, then fades and leaves the layer in the next 200.
    advance(200);
    EXPECT_DOUBLE_EQ(flash->alpha(), 1);
    advance(200);
    EXPECT_EQ(app->topLayer()->numChildren(), layerChildren) << "the flash goes when it has faded out";
    EXPECT_EQ(app->activePageName(), "Chat");
}

TEST_F(ChatMessageVcfCardRightTest, AContactCardIgnoresTaps) {
    ChatMessageVcfCardRight* entry = card(R"({"link_chat_type_id":"2","type":"0"})", false);
    advance(1);
    const int layerChildren = app->topLayer()->numChildren();
    stage()->tap(entry->bubble()->getBounds(nullptr).center());
    // The count is read straight after the tap, the moment at which a chat history card has
    // already added its flash.
    EXPECT_EQ(app->topLayer()->numChildren(), layerChildren);
}

// Contacts 1 to 3 exist, so 404 finds none. The card is built as a live one, with sound on, to
// show that a skipped card stays silent as well.
TEST_F(ChatMessageVcfCardRightTest, ACardOfAMissingContactIsSkippedWithOneLogLine) {
    // The hook and the listener are in place before the card is built, so a line logged during
    // construction is caught too.
    AppServices::hooks().ablauftestActive = [] { return true; };
    listenToFlowTest();
    ChatMessageVcfCardRight* entry = card(R"({"link_chat_type_id":"404","type":"1"})");
    advance(300);
    EXPECT_TRUE(entry->isSkipped());
    EXPECT_FALSE(entry->visible());
    EXPECT_EQ(entry->bubbleSprite(), nullptr) << "nothing drawn, not an empty card";
    // A height of zero means a skipped card takes up no room of its own in a stack.
    EXPECT_DOUBLE_EQ(entry->height(), 0);
    // A skipped card has no sprites, so each of these calls must cope with null members, and none
    // of them may make the card visible or log a second line.
    entry->show();
    entry->hideTime();
    entry->refreshContent();
    entry->updateTime(1);
    EXPECT_FALSE(entry->visible());
    EXPECT_TRUE(soundsPlaying().isEmpty());
    ASSERT_EQ(flowLog.size(), 1);
    EXPECT_TRUE(flowLog[0].contains("404")) << flowLog[0].toStdString();
}

TEST_F(ChatMessageVcfCardRightTest, AnObservationChatTakesItsColoursButTheSeparatorDoesNot) {
    ChatMessageVcfCardRight* entry = card(R"({"link_chat_type_id":"2","type":"0"})", false, 3);
    EXPECT_EQ(entry->bubble()->color(), contactBubble::themeColor("ChatMessageRight.BubbleBeobachtung"));
    EXPECT_EQ(entry->bubble_arrow()->color(),
              contactBubble::themeColor("ChatMessageRight.BubbleBeobachtung"));
    EXPECT_EQ(entry->name_label()->format().color, contactBubble::themeColor("Chat.BubbleLabelBeobachtung"));
    EXPECT_EQ(entry->caption_label()->format().color,
              contactBubble::themeColor("Chat.BubbleLabelBeobachtung"));
    // The separator uses the ordinary bubble key even where the bubble itself has the observation
    // colour.
    EXPECT_EQ(entry->separator()->color(), contactBubble::themeColor("ChatMessageRight.Bubble"));
}
