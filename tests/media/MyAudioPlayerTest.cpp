// One sound-effect player of the pool on a machine without an audio device: its queue plays in
// order on the clock, and a missing or damaged file never leaves it stuck.
#include "media/PlayerStage.h"

#include "media/MyAudioPlayer.h"

namespace {

// Asks one player for sounds by name and checks its state, its current sound and its waiting list
// as the manual clock moves. Playing time is taken from the length of the file, so a test advances
// by exactly that length to reach the next sound or the idle state.
class MyAudioPlayerTest : public PlayerStage {};

TEST_F(MyAudioPlayerTest, QueuedSoundsPlayOneAfterAnotherInTheOrderAsked) {
    begin();
    MyAudioPlayer player;
    player.playSound("click");
    player.playSound("popup");
    player.playSound("alarm");
    EXPECT_EQ(player.state(), MyAudioPlayer::STATE_PLAYING);
    EXPECT_EQ(player.currentSound(), "click");
    // The sound that is playing has already left the list; only the waiting ones are in it.
    EXPECT_EQ(player.audiofiles(), (QStringList{"popup", "alarm"}));
    const char* order[] = {"click", "popup", "alarm"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(player.currentSound(), order[i]);
        advance(media::soundDurationMs(soundFile(order[i])));
    }
    EXPECT_EQ(player.state(), MyAudioPlayer::STATE_IDLE);
    EXPECT_TRUE(player.audiofiles().isEmpty());
}

TEST_F(MyAudioPlayerTest, AMissingOrDamagedFileIsPassedOverAndReportedOnce) {
    begin();
    flowTest(true);
    // The file exists but holds no audio, unlike the second name below, which has no file at all.
    storeFile("assets/sound/kaputt.mp3", QByteArray(4000, 'x'));
    MyAudioPlayer player;
    player.playSound("kaputt");
    player.playSound("no_such_sound");
    EXPECT_EQ(player.state(), MyAudioPlayer::STATE_IDLE) << "nothing playable: back to idle at once";
    player.playSound("kaputt");
    player.playSound("click");
    EXPECT_EQ(player.currentSound(), "click") << "the next effect still plays";
    // The damaged file was asked for twice but is logged once, and the missing one adds no line.
    EXPECT_EQ(flowLog, QStringList{"MyAudioPlayer file is damaged: kaputt.mp3"});
}

TEST_F(MyAudioPlayerTest, AStoredFileIsNeverOverwrittenByTheShippedOne) {
    begin();
    const QByteArray own = [] {
        QFile f(soundFile("popup"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    // The bytes of "popup" are stored under the name "click", so both the content and the playing
    // time show which file was used.
    const QString stored = storeFile("assets/sound/click.mp3", own);
    MyAudioPlayer player;
    player.playSound("click");
    QFile f(stored);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), own);
    // One millisecond before the end of the stored file the player must still be busy.
    advance(media::soundDurationMs(soundFile("popup")) - 1);
    EXPECT_EQ(player.state(), MyAudioPlayer::STATE_PLAYING) << "it plays the stored file, for its length";
    advance(1);
    EXPECT_EQ(player.state(), MyAudioPlayer::STATE_IDLE);
}

} // namespace
