// The contact card on the offscreen stage: its fixed size and layout, the tap on "contact_add"
// that opens the chapter and uses its code up exactly once, and every touch that is not such a
// tap (a drag, a scroll of the list that begins on the text, a touch beside it) doing nothing.
#include "entries/ChatMessageAddContact.h"
#include "EntriesStageB.h"
#include "entries/ChatEntryAvatar.h"

#include "frame/Popup.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "story/Chapter.h"

namespace {

// Builds a chat whose cards refer to a chapter, and judges a tap by its effects: the status of the
// chapter's start node, the text of the popup and the chapter's activation code. Tests call
// begin() first, then startEntries(), then card(). After a tap they call settle() before reading
// the results.
class ChatMessageAddContactTest : public EntriesStageB {
protected:
    // The defaults describe the one state in which a tap works: the code is usable and the chapter
    // is not active. Node 10 points to chapter 7, which exists; node 11 points to 999, which does
    // not.
    void begin(int codeActive = 1, int isActive = 0) {
        addChatType(1, "Mara", "mara");
        addChatType(4, "Unbekannt", "unbekannt");
        addText("Mara", "Mara");
        addText("Unbekannt", "Eine sehr unbekannte Nummer mit einem langen Namen");
        addText("contact_add", "Kontakt hinzufügen");
        addText("code_success_contact", "Der Kontakt wurde hinzugefügt.");
        drawAvatars({"mara", "unbekannt"});
        // The chapter has two numbers: its row id 20, which the start node below stores as its
        // chapter_id, and its chapter_id 7, which the card's payload and findChapterByChapterId()
        // use.
        addChapter(20, 7, 4, "4711", codeActive, isActive);
        // The chapter's start node, so that opening the chapter has something to open.
        run("INSERT INTO nodes (id, chapter_id, type, type_default, payload, status, sort, chat_type_id) "
            "VALUES "
            "(90, 20, 'text', 'text', '{\"is_chapterstart\":1,\"text_id\":\"x\"}', 'closed', 0, 4)");
        addNode(10, 1, "chapteractivate", "finished", {{"chapteractivate_id", "7"}, {"show_in_chat", "1"}});
        addNode(11, 1, "chapteractivate", "finished", {{"chapteractivate_id", "999"}, {"show_in_chat", "1"}});
    }
    ChatMessageAddContact* card(int id, bool sound = false, bool arrow = true, double y = 0) {
        return place(new ChatMessageAddContact(chat.get(), node(id), sound, arrow), y);
    }
    Chapter* chapter() { return app->chaptersModel()->findChapterByChapterId(7); }
    // Node 90 is inserted as closed, so a change to some other status shows that the chapter was
    // opened.
    bool chapterOpened() { return node(90)->status != NodeStatus::Closed; }
    // Returns an empty string when there is no popup, when it is hidden or when it has no label,
    // so an empty result means that nothing is shown to the player.
    QString popupText() {
        Popup* p = app->popup();
        return p && p->visible() && p->label() ? p->label()->text() : QString();
    }
};

TEST_F(ChatMessageAddContactTest, CardKeepsItsSizeAndShowsTheContact) {
    begin();
    startEntries();
    ChatMessageAddContact* entry = card(10);
    finish();
    // 0.89 * (640 - 62) gives 514.42; the long name does not change it.
    EXPECT_NEAR(entry->bubble()->width(), 0.89 * (640 - 62), 0.01);
    EXPECT_NEAR(entry->bubble()->height(), 200, 0.01) << "200 high whatever the name";
    EXPECT_EQ(entry->contactName()->text(), "Eine sehr unbekannte Nummer mit einem langen Namen");
    EXPECT_EQ(entry->contactAvatar()->avatarTexture(), "avatar_unbekannt");
    // 50 + 82 + 31 puts the name at 163.
    EXPECT_NEAR(entry->contactName()->x(), 50 + 82 + 31, 0.01) << "beside the contact's avatar";
    EXPECT_LE(entry->contactName()->y() + entry->contactName()->height(), entry->line()->y())
        << "a long name stays above the line";
    // The layout is measured from the bottom up: the label ends at 155, which is 45 above the
    // bubble's edge, and the line stands 20 above the label's top.
    EXPECT_NEAR(entry->addLabel()->y() + entry->addLabel()->height(), 200 - 45, 0.5);
    EXPECT_NEAR(entry->line()->y(), entry->addLabel()->y() - 20, 0.01);
    EXPECT_NEAR(entry->line()->height(), 1, 0.01);
    EXPECT_NE(entry->line()->color(), entry->bubble()->color()) << "the line stays visible on the bubble";
    EXPECT_NEAR(entry->timeLabel()->y(), 205, 0.5);
    EXPECT_EQ(entry->type(), "message");
}

TEST_F(ChatMessageAddContactTest, TapOpensTheChapterOnceAndUsesTheCodeUp) {
    begin();
    startEntries();
    ChatMessageAddContact* entry = card(10, true);
    advance(210);
    EXPECT_EQ(soundsPlaying(), 1) << "the live card's arrival";
    // Lets the arrival sound run out, since the count of 2 after the tap covers only the popup's
    // sound and the card's repeat.
    finish(3000);
    tap(entry->tapArea());
    settle();
    EXPECT_TRUE(chapterOpened());
    EXPECT_EQ(popupText(), "Der Kontakt wurde hinzugefügt.");
    EXPECT_EQ(chapter()->activationcode_active, 0);
    // The used-up code is checked in the loaded chapter and in the database row, so it has to be
    // saved as well as changed in memory.
    EXPECT_EQ(value("SELECT activationcode_active FROM chapters WHERE chapter_id = 7"), "0");
    EXPECT_EQ(soundsPlaying(), 2) << "the popup's sound and the card's once more";

    // A second tap does nothing at all.
    app->hidePopup();
    // The first popup is hidden before this tap, so a text found afterwards could only come from a
    // second opening.
    tap(entry->tapArea());
    EXPECT_TRUE(popupText().isEmpty());
}

// Runs each touch that must not count as a tap against the same card, and finishes with a real tap
// to show that none of them left the card unable to react.
TEST_F(ChatMessageAddContactTest, OnlyTheEndOfATapOnTheTextActs) {
    begin();
    startEntries();
    // Two cards, the second below the first, as in a chat that can scroll.
    ChatMessageAddContact* entry = card(10, false, true, 0);
    card(11, false, false, 260);
    // The second card starts at 260 and is 200 high, so the content reaches at least 460 and
    // overflows the 400 high list; without that the list would have nothing to scroll.
    list->setSize(640, 400);
    finish();
    // Taken once, before the loop, so the list has to be back at its starting position whenever a
    // case uses this point.
    const QPointF text = entry->tapArea()->getBounds(nullptr).center();
    const struct {
        const char* what;
        std::function<void()> touch;
    } cases[] = {
        {"the start of a touch alone", [&] { stage()->injectTouch(display::TouchPhase::Began, text); }},
        {"a scroll of the list that begins on the text", [&] { drag(text, text + QPointF(0, -150)); }},
        {"a sideways drag that ends on the text again",
         [&] {
             // The finger goes 80 to the side and comes back, so the touch ends exactly where it
             // began. Comparing only the first and last points would take it for a tap.
             stage()->injectTouch(display::TouchPhase::Began, text);
             stage()->injectTouch(display::TouchPhase::Moved, text + QPointF(80, 0));
             stage()->injectTouch(display::TouchPhase::Moved, text);
             stage()->injectTouch(display::TouchPhase::Ended, text);
         }},
        {"a tap beside the text, on the contact's name",
         [&] { stage()->tap(entry->contactName()->getBounds(nullptr).center()); }},
    };
    for (const auto& c : cases) {
        c.touch();
        // Gives a late reaction time to happen before the checks that nothing has opened.
        advance(700);
        EXPECT_FALSE(chapterOpened()) << c.what;
        EXPECT_EQ(chapter()->activationcode_active, 1) << c.what << ": the code is still there";
        // The first case never ends its touch, so it is ended here, far away from the text;
        // otherwise it would run on into the next case.
        stage()->injectTouch(display::TouchPhase::Ended, QPointF(5, 1130));
        // Undoes the scroll of the drag case, so that the stored point lies on the text again.
        list->scrollToPosition(0, 0);
        advance(700);
    }
    tap(entry->tapArea());
    settle();
    EXPECT_TRUE(chapterOpened()) << "a real tap still works afterwards";
}

// Any state other than a usable code of a chapter that is not active: nothing opens, nothing shows.
class ChatMessageAddContactIgnoredTest : public ChatMessageAddContactTest,
                                         public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

// The parameters are the code's state, the chapter's active flag and the id of the card's node, in
// that order.
TEST_P(ChatMessageAddContactIgnoredTest, TapIsIgnoredSilently) {
    const auto [codeActive, isActive, nodeId] = GetParam();
    begin(codeActive, isActive);
    startEntries();
    ChatMessageAddContact* entry = card(nodeId);
    finish();
    tap(entry->tapArea());
    settle();
    EXPECT_FALSE(chapterOpened());
    EXPECT_TRUE(popupText().isEmpty());
}

// Each row changes exactly one value of the working combination (1, 0, 10), so every condition is
// tested on its own.
INSTANTIATE_TEST_SUITE_P(States, ChatMessageAddContactIgnoredTest,
                         ::testing::Values(std::make_tuple(0, 0, 10),   // the code was used already
                                           std::make_tuple(1, 1, 10),   // the chapter is active already
                                           std::make_tuple(1, 0, 11))); // the card names no chapter

TEST_F(ChatMessageAddContactTest, GroupedCardHasNoArrowOrSpeakerAvatarButStillTakesTheTap) {
    begin();
    startEntries();
    ChatMessageAddContact* entry = card(10, false, false);
    finish();
    EXPECT_FALSE(entry->arrowShown());
    // A grouped card still has its avatar object and merely hides it, so avatar() can be used
    // without a null check here.
    EXPECT_FALSE(entry->avatar()->visible());
    entry->hideTime();
    EXPECT_FALSE(entry->timeLabel()->visible());
    tap(entry->tapArea());
    settle();
    EXPECT_TRUE(chapterOpened());
}

TEST_F(ChatMessageAddContactTest, CardNamingNoChapterStandsBlankAndIsReported) {
    begin();
    startEntries();
    // Switched on before the card is built, so that a report made while building it is caught in
    // flowLog.
    flowTestOn();
    ChatMessageAddContact* entry = card(11);
    finish();
    EXPECT_TRUE(entry->contactName()->text().isEmpty());
    EXPECT_EQ(entry->contactAvatar()->avatarTexture(), "avatar_placeholder");
    ASSERT_FALSE(flowLog.isEmpty());
    EXPECT_EQ(flowLog.last().value("message").toString(), "Contact card names no contact: chapter 999");
}

} // namespace
