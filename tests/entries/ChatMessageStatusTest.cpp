/*
 * Checks the centred status line: which sound its icon selects, how the bubble is sized with and
 * without an icon, where the text comes from, and how it fades. line() builds an entry from a JSON
 * payload in an ordinary chat or, with chat type 2, in an observation chat. Unlike a live message
 * on the right, the entry is opaque from the build, and its fade only runs on the first show()
 * after a hide().
 */
#include "entries/ChatMessageStatus.h"

#include "EntriesStageA.h"
#include "entries/ContactBubbleSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

class ChatMessageStatusTest : public EntriesStageA {
protected:
    void SetUp() override {
        EntriesStageA::SetUp();
        addContact(1, 1, "mira", "mira");
        addContact(2, 2, "jonas", "jonas");
        run("UPDATE chat_types SET is_beobachtung = 1 WHERE id = 2");
        addText("mira", "Mira");
        addText("jonas", "Jonas");
        // The placeholder stands here twice on purpose: the expected texts show that only the
        // first one is replaced.
        addText("offline", "%chat_type_name% ist offline (%chat_type_name%)");
        addText("warnung", "Nachricht konnte nicht zugestellt werden");
        begin();
    }
    ChatMessageStatus* line(const char* payload, int chatType = 1) {
        return add(new ChatMessageStatus(chat(chatType), node("textstatus", payload, chatType)));
    }
};

// Four icons have sounds of their own; an unknown icon and a missing one both fall back to
// "status".
TEST_F(ChatMessageStatusTest, TheSoundFollowsTheIcon) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"text_id":"warnung","status_icon":"icon-warning-red"})", "warning-red"},
        {R"({"text_id":"warnung","status_icon":"icon-warning-yellow"})", "warning-yellow"},
        {R"({"text_id":"warnung","status_icon":"icon-stop"})", "not-send"},
        {R"({"text_id":"warnung","status_icon":"icon-offline"})", "status-off"},
        {R"({"text_id":"warnung","status_icon":"icon-other"})", "status"},
        {R"({"text_id":"warnung"})", "status"},
    };
    for (const auto& [payload, sound] : cases) {
        EXPECT_EQ(line(payload)->getSound(), sound) << payload;
        // getSound() returns just a name, so a matching name could still point to no file. A
        // duration above zero proves the asset is there and readable.
        EXPECT_GT(media::soundDurationMs(QStringLiteral(TEST_ASSETS_DIR "/sound/") + sound + ".mp3"), 0)
            << "the game ships the sound " << sound;
    }
}

TEST_F(ChatMessageStatusTest, TheBubbleIsCentredAndSizedAroundIconAndText) {
    ChatMessageStatus* plain = line(R"({"text_id":"warnung"})");
    EXPECT_EQ(plain->icon(), nullptr);
    EXPECT_NEAR(plain->bubble()->width(), 16 * 2 + plain->bubble_label()->width(), 0.01);
    EXPECT_NEAR(plain->bubble()->height(), 12 * 2 + 30 - 9, 0.01);
    EXPECT_NEAR(plain->getBounds(nullptr).center().x(), 320, 0.5) << "centred on the stage";

    ChatMessageStatus* withIcon = line(R"({"text_id":"warnung","status_icon":"icon-stop"})");
    ASSERT_NE(withIcon->icon(), nullptr);
    EXPECT_DOUBLE_EQ(withIcon->icon()->width(), 34);
    // The text starts at 59, after 15 of margin, the 34 wide icon and a gap of 10.
    EXPECT_NEAR(withIcon->bubble_label()->x(), 15 + 34 + 10, 0.01);
    EXPECT_NEAR(withIcon->bubble()->width(),
                withIcon->bubble_label()->x() + withIcon->bubble_label()->width() + 15, 0.01);
    // The taller of text and icon decides: 34 + 30 - 9 = 55 against 34 + 24 = 58, so here the icon
    // sets the height to 58.
    EXPECT_NEAR(withIcon->bubble()->height(), qMax(17 * 2 + 30 - 9.0, 34 + 12 * 2.0), 0.01);
    EXPECT_NEAR(withIcon->getBounds(nullptr).center().x(), 320, 0.5);
    EXPECT_FALSE(withIcon->touchable());
    EXPECT_TRUE(withIcon->arrowShown());
    EXPECT_TRUE(withIcon->getChatType().isEmpty());
}

// A filled offline_text goes before text_id, and a key without a stored text is shown as it is.
// The name in the placeholder is that of the payload's chat_type_id, or of the chat's own contact
// when the id is "0".
TEST_F(ChatMessageStatusTest, TheTextComesFromTheOfflineTextOrTheTextKey) {
    struct Case {
        const char* payload;
        const char* text;
    } cases[] = {
        {R"({"text_id":"warnung","offline_text":"offline"})", "Mira ist offline (%chat_type_name%)"},
        {R"({"text_id":"warnung","offline_text":""})", "Nachricht konnte nicht zugestellt werden"},
        {R"({"text_id":"warnung","offline_text":"no_such_key"})", "no_such_key"},
        {R"({"offline_text":"offline","chat_type_id":"2"})", "Jonas ist offline (%chat_type_name%)"},
        {R"({"offline_text":"offline","chat_type_id":"0"})", "Mira ist offline (%chat_type_name%)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line(c.payload)->bubble_label()->text(), c.text) << c.payload;
}

TEST_F(ChatMessageStatusTest, ItFadesInOnTheFirstShowAfterBeingHiddenHistoryIncluded) {
    ChatMessageStatus* entry = line(R"({"text_id":"warnung"})");
    EXPECT_DOUBLE_EQ(entry->alpha(), 1) << "visible from the build";
    // No show() or hide() has run yet, so the status is still empty although the entry can be
    // seen.
    EXPECT_TRUE(entry->status().isEmpty());
    entry->hide();
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_HIDDEN);
    EXPECT_FALSE(entry->visible());
    const double height = entry->height();
    entry->show();
    EXPECT_EQ(entry->status(), ChatEntry::STATUS_SHOWN);
    EXPECT_DOUBLE_EQ(entry->alpha(), 0);
    advance(300);
    // The wide tolerance accepts any alpha from 0.25 to 0.75 halfway, so the test does not tie
    // down the shape of the fade.
    EXPECT_NEAR(entry->alpha(), 0.5, 0.25);
    advance(300);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    entry->hide();
    EXPECT_DOUBLE_EQ(entry->alpha(), 0);
    // The height matches the one taken during the first hide, so neither hiding nor showing
    // changes the space the entry takes up.
    EXPECT_DOUBLE_EQ(entry->height(), height);
    entry->show();
    EXPECT_DOUBLE_EQ(entry->alpha(), 1) << "later shows are immediate";
}

TEST_F(ChatMessageStatusTest, AnObservationChatTakesTheObservationColour) {
    // The colours are looked up under the ChatMessageRemoved keys, so changing those in a theme
    // changes this entry too.
    EXPECT_EQ(line(R"({"text_id":"warnung"})", 2)->bubble()->color(),
              contactBubble::themeColor("ChatMessageRemoved.BubbleBeobachtung"));
    EXPECT_EQ(line(R"({"text_id":"warnung"})", 1)->bubble()->color(),
              contactBubble::themeColor("ChatMessageRemoved.Bubble"));
}
