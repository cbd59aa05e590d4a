/*
 * Checks the player's own message bubble: wrapping and placement, the ticks and the sound, the
 * relationship label, smileys, colours and visibility. message() adds an entry built from a JSON
 * payload, and the entry shows itself on the next step of the clock, which is why most tests call
 * advance(1) before they look. The sound flag separates a live answer, which fades in and ticks
 * step by step, from a history one, which is complete at once. Layout checks run from the right
 * edge of the 640 wide stage inwards, since the bubble is anchored there.
 */
#include "entries/ChatMessageRight.h"

#include "EntriesStageA.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

class ChatMessageRightTest : public EntriesStageA {
protected:
    void SetUp() override {
        EntriesStageA::SetUp();
        addContact(1, 1, "mira", "mira");
        addContact(2, 2, "jonas", "jonas");
        // Chat type 2 becomes the observation chat, while type 1 stays ordinary, so a test picks
        // its colours through chatTypeId.
        run("UPDATE chat_types SET is_beobachtung = 1 WHERE id = 2");
        // The contact's name is itself a text key: "mira" in the contact row is displayed as
        // "Mira".
        addText("mira", "Mira");
        addText("short", "Bin unterwegs.");
        addText("twolines", "Bin unterwegs.\nGleich da.");
        addText("long", "Ich habe das Licht im Flur ausgemacht, aber unter der Tür ist immer noch ein heller "
                        "Streifen zu sehen, und er bewegt sich langsam hin und her.");
        addText("Nachricht entfernt", "Nachricht entfernt");
        addText("verbessert", "Beziehung verbessert");
        addText("verschlechtert", "Beziehung verschlechtert");
        begin();
    }

    // The defaults describe a live answer in chat 1 with no delay. Tests of history entries pass
    // false for sound.
    ChatMessageRight* message(const char* payload, bool sound = true, int delay = 0, int chatTypeId = 1) {
        return add(new ChatMessageRight(chat(chatTypeId), node("textuser", payload, chatTypeId), sound, true,
                                        23, delay));
    }
    // Both helpers work in the parent's coordinates, so two results can be compared only when the
    // objects' parents share an origin.
    static double right(const display::DisplayObject* o) { return o->x() + o->width(); }
    static double bottom(const display::DisplayObject* o) { return o->y() + o->height(); }
};

TEST_F(ChatMessageRightTest, ShortTextNarrowsTheBubbleAndLongTextWrapsAtEightyFivePercent) {
    struct Case {
        const char* payload;
        bool wraps;
        int lines;
    } cases[] = {{R"({"text_id":"short"})", false, 1},
                 {R"({"text_id":"long"})", true, 4},
                 // Lines of its own that fit narrow the bubble as one line does.
                 {R"({"text_id":"twolines"})", false, 2}};
    for (const Case& c : cases) {
        ChatMessageRight* entry = message(c.payload);
        // The entry is laid out and shown by this step; the geometry below is read after it.
        advance(1);
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(entry->bubble_label()->numLines(), c.lines);
        EXPECT_DOUBLE_EQ(right(entry->bubble_arrow()), 640 - 15) << "the tail ends 15 from the right edge";
        // The tail ends at 625 and the bubble at 605, which leaves 20 for the tail.
        EXPECT_DOUBLE_EQ(right(entry->bubble()), 640 - 15 - 20);
        if (c.wraps) {
            // A wrapped bubble has the full 544, so with its right end at 605 it starts at 61.
            EXPECT_DOUBLE_EQ(entry->bubble()->width(), 640 * 0.85);
        } else {
            EXPECT_LT(entry->bubble()->width(), 300);
            // Of the 40 beyond the label, 21 lie to its left, as checked below, which leaves 19 on
            // the right.
            EXPECT_NEAR(entry->bubble()->width(), entry->bubble_label()->width() + 40, 0.5);
        }
        EXPECT_LE(right(entry->bubble_label()), right(entry->bubble())) << "no line runs past the bubble";
        EXPECT_NEAR(entry->bubble_label()->x() - entry->bubble()->x(), 21, 0.01);
        EXPECT_NEAR(bottom(entry->bubble()), bottom(entry->bubble_label()) + 13, 0.5);
        // Time and ticks sit under the bubble's right end.
        EXPECT_NEAR(entry->tickSprite()->y(), bottom(entry->bubble()) + 10, 0.01);
        // With the bubble ending at 605 the tick sprite starts at 605 - 4 - 34 = 567, and the time
        // ends 5 before that, at 562.
        EXPECT_NEAR(entry->tickSprite()->x() + 34, right(entry->bubble()) - 4, 0.01);
        EXPECT_NEAR(right(entry->time_label()), entry->tickSprite()->x() - 5, 0.5);
        EXPECT_EQ(entry->time_label()->text(), "21:47");
        // Each round takes its entry away, so the next case is measured without it.
        entry->removeFromParent(true);
    }
}

TEST_F(ChatMessageRightTest, AChosenAnswerShowsItsTicksOneAfterTheOtherAndPlaysItsSound) {
    ChatMessageRight* entry = message(R"({"text_id":"short"})", true, 3);
    EXPECT_DOUBLE_EQ(entry->alpha(), 0) << "built transparent";
    EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), 0);
    advance(1);
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_SHOWN);
    // The clock now stands at 201 ms: the bubble's fade is over, but the first tick's wait of 0.4
    // s is not.
    advance(200);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    EXPECT_TRUE(soundsPlaying().contains("message_user"));
    EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), 0);
    advance(400); // 0.6 s after the show: the first tick's 0.2 s fade after 0.4 s is over
    EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), 1);
    EXPECT_LT(entry->tick_read()->alpha(), 1);
    // At 801 ms the second tick is full as well; at 601 ms it was still on its way, so the two
    // ticks never finish together.
    advance(200);
    EXPECT_DOUBLE_EQ(entry->tick_read()->alpha(), 1);
    EXPECT_FALSE(entry->tick_fail()->visible());
}

TEST_F(ChatMessageRightTest, AHistoryAnswerShowsAtOnceWithBothTicksAndNoSound) {
    ChatMessageRight* entry = message(R"({"text_id":"short"})", false, 0);
    advance(1);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), 1);
    EXPECT_DOUBLE_EQ(entry->tick_read()->alpha(), 1);
    // Waiting on rules out a sound that merely starts late, not just one missing at the first
    // step.
    advance(500);
    EXPECT_TRUE(soundsPlaying().isEmpty());
}

// A tick_status of 1, as string or number, swaps the sent tick for the fail tick in live and
// history entries alike. A zugestellt of "0" matters only live: there the sent tick stays
// transparent and the read tick alone appears, while a history entry shows both.
TEST_F(ChatMessageRightTest, TickPayloadsDecideWhichTicksShow) {
    struct Case {
        const char* payload;
        bool live;
        // sent and read are compared only in rows where fail is false; the fail rows check the
        // fail tick instead.
        double sent, read;
        bool fail;
    } cases[] = {
        {R"({"text_id":"short","tick_status":"1"})", true, 0, 0, true},
        {R"({"text_id":"short","tick_status":1})", false, 1, 1, true},
        {R"({"text_id":"short","zugestellt":"0"})", true, 0, 1, false},
        {R"({"text_id":"short","zugestellt":"0"})", false, 1, 1, false},
        {R"({"text_id":"short","zugestellt":""})", true, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.payload) + (c.live ? " live" : " history"));
        ChatMessageRight* entry = message(c.payload, c.live, c.live ? 2 : 0);
        // Two seconds outlast the waits and fades of a live entry, so the values read are final
        // ones.
        advance(2000);
        EXPECT_EQ(entry->tick_fail()->visible(), c.fail);
        if (c.fail) {
            EXPECT_FALSE(entry->tick_sent()->visible());
            EXPECT_DOUBLE_EQ(entry->tick_fail()->alpha(), 1);
            EXPECT_EQ(entry->tick_fail()->color(),
                      contactBubble::themeColor("ChatMessageRight.TickColorGrey"));
        } else {
            EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), c.sent);
            EXPECT_DOUBLE_EQ(entry->tick_read()->alpha(), c.read);
            // Because of this order, the single tick left by a live zugestellt of "0" stands in
            // the left place.
            EXPECT_LT(entry->tick_read()->x(), entry->tick_sent()->x())
                << "the read tick takes the left place";
        }
        entry->removeFromParent(true);
    }
}

TEST_F(ChatMessageRightTest, SkipDelayModeShowsTheTicksAtOnce) {
    // Set before the entry is built. Without it, the same live message still has a transparent
    // sent tick after 201 ms.
    app->settingsModel()->setSetting("skip_delays", 1);
    ChatMessageRight* entry = message(R"({"text_id":"short"})", true, 3);
    advance(1);
    EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), 1);
    EXPECT_DOUBLE_EQ(entry->tick_read()->alpha(), 1);
}

// The sign of an "additiv" value picks wording and colour: "-10" gives the worsened text, "+5" and
// "7" the improved one. A name goes in front only when beziehungsstatus_chattypeid finds a
// contact, so "99" yields the text alone. A value of "0" or the kind "absolut" leaves the label
// blank.
TEST_F(ChatMessageRightTest, RelationshipLabelNamesTheContactAndFadesInLate) {
    struct Case {
        const char* payload;
        const char* text;
        const char* colorKey;
    } cases[] = {
        {R"({"text_id":"short","beziehungsstatus":"-10","beziehungsstatus_art":"additiv","beziehungsstatus_chattypeid":"1"})",
         "Mira Beziehung verschlechtert", "ChatMessageRight.BeziehungLabelVerschlechtert"},
        {R"({"text_id":"short","beziehungsstatus":"+5","beziehungsstatus_art":"additiv"})",
         "Beziehung verbessert", "ChatMessageRight.BeziehungLabelVerbessert"},
        {R"({"text_id":"short","beziehungsstatus":"7","beziehungsstatus_art":"additiv","beziehungsstatus_chattypeid":"99"})",
         "Beziehung verbessert", "ChatMessageRight.BeziehungLabelVerbessert"},
        {R"({"text_id":"short","beziehungsstatus":"0","beziehungsstatus_art":"additiv"})", "", nullptr},
        {R"({"text_id":"short","beziehungsstatus":"","beziehungsstatus_art":"additiv"})", "", nullptr},
        {R"({"text_id":"short","beziehungsstatus":"5","beziehungsstatus_art":"absolut"})", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        ChatMessageRight* entry = message(c.payload, false);
        EXPECT_EQ(entry->beziehung_label()->text(), c.text);
        // Rows without a colour key expect no text, so there is no colour to compare.
        if (c.colorKey) {
            EXPECT_EQ(entry->beziehung_label()->format().color, contactBubble::themeColor(c.colorKey));
        }
        advance(1400);
        EXPECT_NEAR(entry->beziehung_label()->alpha(), 0, 1e-9) << "history included, it waits 1.4 s";
        // 1400 + 600 ms: by two seconds the label is opaque, and this holds for the blank labels
        // too, since the fade does not depend on the text.
        advance(600);
        EXPECT_DOUBLE_EQ(entry->beziehung_label()->alpha(), 1);
        if (*c.text) {
            // The label stands left of the time with a gap of 15; only a row with a text has a
            // position worth checking.
            EXPECT_NEAR(right(entry->beziehung_label()), entry->time_label()->x() - 15, 0.5);
        }
        entry->removeFromParent(true);
    }
}

TEST_F(ChatMessageRightTest, ASmileyWithoutTextIsLargeAndTheBubbleFitsIt) {
    ChatMessageRight* entry = message(R"({"text_id":"","text_smiley":"icon_tick"})");
    advance(1);
    ASSERT_EQ(entry->smileySprite()->numChildren(), 1);
    const display::DisplayObject* smiley = entry->smileySprite()->getChildAt(0);
    EXPECT_DOUBLE_EQ(smiley->width(), 92);
    // The smiley takes the label's place in the width sum: 92 + 40 = 132, with the same 13 below
    // it as under text.
    EXPECT_NEAR(entry->bubble()->width(), 92 + 40, 0.01);
    EXPECT_NEAR(bottom(entry->bubble()), bottom(smiley) + 13, 0.01);

    ChatMessageRight* three =
        message(R"({"text_id":"short","text_smiley":"icon_tick","text_smileycount":"3"})");
    ASSERT_EQ(three->smileySprite()->numChildren(), 3);
    // Next to text a smiley is half as wide, 46 instead of 92, and with the gap of 2 each one
    // starts 48 after the one before.
    EXPECT_DOUBLE_EQ(three->smileySprite()->getChildAt(0)->width(), 46);
    EXPECT_NEAR(three->smileySprite()->getChildAt(1)->x() - right(three->smileySprite()->getChildAt(0)), 2,
                0.01);
}

TEST_F(ChatMessageRightTest, ATextChangeLaysTheBubbleOutAgainAndDropsTheOldSmileys) {
    // The node is kept in a variable because the test alters its payload after the entry was built
    // from it.
    Node* n = node("textuser", R"({"text_id":"short","text_smiley":"icon_tick"})");
    auto* entry = add(new ChatMessageRight(chat(1), n, false));
    advance(1);
    const double before = entry->bubble()->height();
    n->nodePayload["text_id"] = "long";
    n->nodePayload.remove("text_smiley");
    // The entry picks up both payload changes here: the smiley goes and the longer text widens the
    // bubble to the wrapping limit.
    entry->refreshContent();
    EXPECT_EQ(entry->smileySprite()->numChildren(), 0);
    EXPECT_GT(entry->bubble()->height(), before);
    EXPECT_DOUBLE_EQ(entry->bubble()->width(), 640 * 0.85);
    // Ticks and time hang from the bubble's lower edge, so they have to move down with the taller
    // bubble, 10 and 5 below it.
    EXPECT_NEAR(entry->tickSprite()->y(), bottom(entry->bubble()) + 10, 0.01);
    EXPECT_NEAR(entry->time_label()->y(), bottom(entry->bubble()) + 5, 0.01);
    entry->updateTime(1);
    EXPECT_EQ(entry->time_label()->text(), "21:47");
}

// Bubble, tail and text switch to the observation keys; the time and the ticks keep the same keys
// as in an ordinary chat.
TEST_F(ChatMessageRightTest, AnObservationChatTakesItsColoursForBubbleAndText) {
    ChatMessageRight* entry = message(R"({"text_id":"short"})", false, 0, 2);
    EXPECT_EQ(entry->bubble()->color(), contactBubble::themeColor("ChatMessageRight.BubbleBeobachtung"));
    EXPECT_EQ(entry->bubble_arrow()->color(),
              contactBubble::themeColor("ChatMessageRight.BubbleBeobachtung"));
    EXPECT_EQ(entry->bubble_label()->format().color,
              contactBubble::themeColor("ChatMessageRight.BubbleLabelBeobachtung"));
    EXPECT_EQ(entry->time_label()->format().color, contactBubble::themeColor("ChatMessageRight.TimeLabel"));
    EXPECT_EQ(entry->tick_sent()->color(), contactBubble::themeColor("ChatMessageRight.TickColor"));
    EXPECT_DOUBLE_EQ(entry->bubble()->alpha(), contactBubble::themeNumber("Chat.BubbleAlpha"));

    ChatMessageRight* normal = message(R"({"text_id":"short"})", false, 0, 1);
    EXPECT_EQ(normal->bubble()->color(), contactBubble::themeColor("ChatMessageRight.Bubble"));
    // Guards the comparison itself: if both theme keys held one colour, the checks above would
    // pass for either chat.
    EXPECT_NE(normal->bubble()->color(), entry->bubble()->color());
}

TEST_F(ChatMessageRightTest, HideTimeHidesTimeTicksAndLabelAndHideKeepsTheHeight) {
    ChatMessageRight* entry =
        message(R"({"text_id":"short","beziehungsstatus":"-3","beziehungsstatus_art":"additiv"})", true, 2);
    // The entry's own first show happens in this step, which is what makes the show() at the end a
    // later one.
    advance(1);
    EXPECT_TRUE(entry->arrowShown());
    EXPECT_EQ(entry->getChatType().value("id").toInt(), 1);
    entry->hideTime();
    EXPECT_FALSE(entry->time_label()->visible());
    EXPECT_FALSE(entry->tickSprite()->visible());
    EXPECT_FALSE(entry->beziehung_label()->visible());
    // Measured after hideTime(), so the comparison below isolates the effect of hide(). A hidden
    // entry that lost its height would shift whatever is stacked beneath it.
    const double height = entry->height();
    entry->hide();
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_HIDDEN);
    EXPECT_FALSE(entry->visible());
    EXPECT_DOUBLE_EQ(entry->height(), height);
    entry->show();
    EXPECT_DOUBLE_EQ(entry->alpha(), 1) << "a later show is immediate";
}

// A chat_type_id in the payload names the speaker, while chatTypeChapter() stays with the chat the
// entry was built for. An id with no contact, such as 77, falls back to that chat's own type.
TEST_F(ChatMessageRightTest, ThePayloadSpeakerWinsWhenItExists) {
    ChatMessageRight* own = message(R"({"text_id":"short","chat_type_id":"2"})");
    EXPECT_EQ(own->getChatType().value("id").toInt(), 2);
    EXPECT_EQ(own->chatTypeChapter().value("id").toInt(), 1);
    ChatMessageRight* unknown = message(R"({"text_id":"short","chat_type_id":"77"})");
    EXPECT_EQ(unknown->getChatType().value("id").toInt(), 1);
}

TEST_F(ChatMessageRightTest, AnEntryTheListHidesAtOnceStillShowsItselfWithItsFade) {
    ChatMessageRight* entry = message(R"({"text_id":"short"})");
    // This comes before the first clock step, so the entry is hidden while its own show is still
    // pending; that show must still run.
    entry->hide(); // added below the visible window
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_HIDDEN);
    advance(1);
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_SHOWN);
    EXPECT_TRUE(entry->visible());
    EXPECT_DOUBLE_EQ(entry->alpha(), 0);
    advance(100);
    entry->show(); // shown again while the first fade runs: full opacity at once, and no sound
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    // In the undisturbed run the sound is playing by 201 ms. Here 401 ms have passed without it,
    // so the second show() also dropped the sound.
    advance(300);
    EXPECT_FALSE(soundsPlaying().contains("message_user"));
}
