// A voice message's media pipeline exists only while it plays: a chat of many voice messages holds
// none for those nobody plays, and one played through lets its pipeline go.
#include "entries/VoiceMessagePlayer.h"
#include "platform/media/AudioOutput.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

namespace {

class VoiceMessagePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        timekeeping::Clock::instance().useManual();
        media::setAudioOutputOverride(true); // as on a machine that can be heard
    }
    void TearDown() override {
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
        media::setAudioOutputOverride(std::nullopt);
    }
    static QString sound(const char* name) {
        return QStringLiteral(TEST_ASSETS_DIR "/sound/") + name + QStringLiteral(".mp3");
    }
};

TEST_F(VoiceMessagePlayerTest, ThePipelineLivesFromThePlayToTheEndOfTheSound) {
    VoiceMessagePlayer player;
    ASSERT_TRUE(player.load(sound("click")));
    EXPECT_FALSE(player.holdsPlayer()) << "a loaded message that is not played holds no pipeline";

    int finished = 0;
    player.setOnFinished([&] { ++finished; });
    player.play();
    EXPECT_TRUE(player.holdsPlayer());
    player.pause();
    EXPECT_TRUE(player.holdsPlayer()) << "paused mid-way, it goes on from where it was";
    player.play();
    timekeeping::Clock::instance().advance(player.durationMs() + 10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.holdsPlayer()) << "played through, the pipeline is gone";

    player.play(); // again from the start, with a new pipeline
    EXPECT_TRUE(player.holdsPlayer());
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(player.load(sound("popup")));
    EXPECT_FALSE(player.holdsPlayer()) << "another file drops the pipeline of the one before";
}

} // namespace
