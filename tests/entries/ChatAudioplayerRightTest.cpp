/*
 * Puts voice messages on the player's side of the chat and checks what sets them apart from a
 * contact's: the right-hand bubble, a fixed double tick, a time that cannot be hidden, and neither
 * avatar nor name. SetUp() prepares an ordinary chat type and one flagged is_beobachtung before
 * begin(), and voice() then builds entries for either. Playback and the arrival sound are checked
 * to be the same as for a contact.
 */
#include "entries/ChatAudioplayerRight.h"

#include "EntriesStageA.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/VoiceMessagePlayer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

class ChatAudioplayerRightTest : public EntriesStageA {
protected:
    void SetUp() override {
        EntriesStageA::SetUp();
        addContact(1, 1, "mira", "mira");
        addContact(2, 2, "gruppe", "gruppe");
        run("UPDATE chat_types SET is_beobachtung = 1 WHERE id = 2");
        addText("mira", "Mira");
        begin();
    }
    // chatType goes to the chat and to the node alike, so the two agree.
    ChatAudioplayerRight* voice(const char* payload, bool sound = true, bool showArrow = true,
                                int chatType = 1) {
        return add(new ChatAudioplayerRight(chat(chatType), node("audioplayer", payload, chatType), sound,
                                            showArrow));
    }
};

TEST_F(ChatAudioplayerRightTest, StandsOnThePlayersSideWithTimeAndADoubleTickAndNoName) {
    ChatAudioplayerRight* entry = voice(R"({"filename":"voice_player_01","side":"right","tick_status":"1"})");
    EXPECT_EQ(entry->type(), "messageright");
    EXPECT_EQ(entry->avatar(), nullptr);
    EXPECT_EQ(entry->name_label(), nullptr);
    // The bubble's right edge lies at 640 - 15 - 20 = 605, and the arrow fills the remaining 20 up
    // to 625, which leaves a margin of 15.
    const double bubbleRight = entry->bubbleSprite()->x() + entry->bubble()->width();
    EXPECT_NEAR(bubbleRight, 640 - 15 - 20, 0.01);
    EXPECT_NEAR(entry->bubbleSprite()->x() + entry->bubble_arrow()->x() + entry->bubble_arrow()->width(),
                640 - 15, 0.01);
    EXPECT_EQ(entry->bubble()->color(), contactBubble::themeColor("ChatMessageRight.Bubble"));
    // Always both ticks at full opacity, whatever the payload says.
    EXPECT_DOUBLE_EQ(entry->tick_sent()->alpha(), 1);
    EXPECT_DOUBLE_EQ(entry->tick_read()->alpha(), 1);
    EXPECT_TRUE(entry->tick_sent()->visible() && entry->tick_read()->visible());
    EXPECT_NEAR(entry->tickSprite()->y(), entry->bubble()->height() + 10, 0.01);
    EXPECT_EQ(entry->time_label()->text(), "21:47");
    // The time is placed from its right edge, 5 before the ticks, so a wider text grows to the
    // left.
    EXPECT_NEAR(entry->time_label()->x() + entry->time_label()->width(), entry->tickSprite()->x() - 5, 0.5);
    entry->hideTime();
    EXPECT_TRUE(entry->time_label()->visible()) << "the voice message keeps its time";
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Ready);
}

TEST_F(ChatAudioplayerRightTest, AGroupOpenerInAGroupChatShowsNoAvatarEither) {
    ChatAudioplayerRight* entry =
        voice(R"({"filename":"voice_player_01","chat_type_id":"1"})", false, true, 2);
    EXPECT_EQ(entry->avatar(), nullptr);
    EXPECT_EQ(entry->name_label(), nullptr);
    // The flagged chat type changes the bubble's colour and nothing else that is checked here.
    EXPECT_EQ(entry->bubble()->color(), contactBubble::themeColor("ChatMessageRight.BubbleBeobachtung"));
    ChatAudioplayerRight* next = voice(R"({"filename":"voice_player_01"})", false, false);
    EXPECT_FALSE(next->bubble_arrow()->visible());
}

TEST_F(ChatAudioplayerRightTest, ANewOneFadesInOnItsFirstShowAndPlaysTheContactSound) {
    ChatAudioplayerRight* entry = voice(R"({"filename":"voice_player_01"})");
    entry->hide(); // added below the visible window
    entry->show();
    advance(200);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    EXPECT_TRUE(soundsPlaying().contains("message_annie"));
    EXPECT_FALSE(soundsPlaying().contains("message_user"));
}

TEST_F(ChatAudioplayerRightTest, ItPlaysThroughLikeTheContactsVoiceMessage) {
    ChatAudioplayerRight* entry = voice(R"({"filename":"voice_player_01"})");
    // The length comes from the player itself; the 20 ms added below carry the clock safely past
    // the end.
    const qint64 length = entry->audioPlayer()->durationMs();
    ASSERT_GT(length, 1000);
    stage()->tap(entry->playField()->getBounds(nullptr).center());
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Playing);
    advance(length + 20);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Ready);
}
