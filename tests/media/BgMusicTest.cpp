// The background music on the manual clock of a machine without an audio device: fades, switches,
// stops, one-shots, and what ends a fade before its completion.
#include "media/PlayerStage.h"

#include "media/BgMusic.h"
#include "platform/media/MusicPlayer.h"

namespace {

// Drives the background music through its public calls and moves time by hand with advance, so a
// fade can be looked at in the middle, at its end or long after it. The tests look at the name of
// the looping track, the current volume and whether a channel exists. A looping track and a
// one-shot have separate channels, and 0.7 is the volume a finished fade-in reaches. The order in
// the tests is fixed: extra tracks are stored first, then begin starts the app, then music() may
// be used.
class BgMusicTest : public PlayerStage {
protected:
    // Copies a real sound under the wanted name. The tests tell tracks apart by file name, so
    // several names may share the same content.
    void storeTrack(const QString& name, const char* from = "alarm") {
        copyIntoStorage(soundFile(from), "assets/sound/" + name + ".mp3");
    }
    BgMusic* music() { return app->bgMusic(); }
    // Asks for the channel first, so it can also be called while no track is looping.
    QString loopingFile() {
        return music()->hasLoopingChannel() ? QFileInfo(music()->loopingChannel()->currentFile()).baseName()
                                            : "";
    }
};

TEST_F(BgMusicTest, StartMusicFadesInOnceAndOnlyRefadesALoweredTrack) {
    begin();
    music()->startMusic();
    EXPECT_EQ(loopingFile(), "bg_track07");
    advance(30000);
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7);
    // Kept to compare at the end: the same pointer shows that the lowered track was faded in again
    // on its channel and not opened anew.
    media::MusicPlayer* channel = music()->loopingChannel();
    music()->startMusic();
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7) << "at full volume a start does nothing";
    EXPECT_FALSE(music()->isFading());
    music()->musicLower();
    music()->startMusic();
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0);
    advance(30000);
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7);
    EXPECT_EQ(music()->loopingChannel(), channel) << "the same track, never restarted";
}

TEST_F(BgMusicTest, SwitchSoundFadesOutThenStartsTheNewTrack) {
    storeTrack("night_loop");
    begin();
    music()->startMusic();
    advance(30000);
    app->settingsModel()->setSetting("bgsound", "night_loop");
    // The first number is the length of the fade-in and the second that of the fade-out, in
    // seconds. The old track therefore leaves within 1000 ms, the new one starts at volume 0, and
    // it needs 2000 ms more to reach 0.7.
    music()->switchSound(2, 1);
    advance(500);
    EXPECT_EQ(loopingFile(), "bg_track07") << "the old track fades out first";
    EXPECT_LT(music()->current_volume(), 0.7);
    advance(500);
    EXPECT_EQ(loopingFile(), "night_loop");
    EXPECT_EQ(music()->getCurrentFile(), "night_loop");
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0);
    advance(2000);
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7);
}

TEST_F(BgMusicTest, LowerOrHigherDuringAFadeCancelsWhatTheFadeWouldDo) {
    storeTrack("night_loop");
    begin();
    const struct {
        const char* what;
        std::function<void()> fade;
        std::function<void()> cut;
        // The volume set by the cut itself, 0 for lower and 0.7 for higher. It must still hold
        // after the fade would have ended.
        double volume;
    } cases[] = {
        {"stop fade cut by lower", [&] { music()->stopMusicFade(2); }, [&] { music()->musicLower(); }, 0},
        {"stop fade cut by higher", [&] { music()->stopMusicFade(2); }, [&] { music()->musicHigher(); }, 0.7},
        {"switch cut by lower",
         [&] {
             app->settingsModel()->setSetting("bgsound", "night_loop");
             music()->switchSound(1, 2);
         },
         [&] { music()->musicLower(); }, 0},
    };
    for (const auto& c : cases) {
        // Puts the track name back for each case, since the switch case changes the setting.
        // Stopping before the start gives each case a fresh channel and a complete fade-in.
        app->settingsModel()->setSetting("bgsound", "bg_track07");
        music()->stopMusic();
        music()->startMusic();
        advance(30000);
        c.fade();
        // Each of these fades takes 2 s to go out, so the cut comes halfway. The 5 s that follow
        // are long enough for a leftover completion to stop or swap the track, which the checks
        // below would notice.
        advance(1000);
        c.cut();
        advance(5000);
        EXPECT_EQ(loopingFile(), "bg_track07") << c.what << ": the old track plays on";
        EXPECT_DOUBLE_EQ(music()->current_volume(), c.volume) << c.what;
    }
}

TEST_F(BgMusicTest, StopMusicFadeEndsTheTrackAndAOneShotOutlivesIt) {
    storeTrack("scream", "alarm");
    begin();
    // With false the file does not loop and goes to the one-shot channel.
    music()->playMusic("scream", false);
    ASSERT_NE(music()->oneShotChannel(), nullptr);
    EXPECT_DOUBLE_EQ(music()->oneShotChannel()->volume(), 1) << "no music yet: full volume";
    music()->startMusic();
    advance(30000);
    // A one-shot takes the music's volume at the moment it starts, now 0.7 instead of the 1 it had
    // without music.
    music()->playMusic("scream", false);
    EXPECT_DOUBLE_EQ(music()->oneShotChannel()->volume(), 0.7) << "at the music's volume";
    EXPECT_TRUE(music()->oneShotChannel()->isPlaying());
    music()->stopMusicFade(0.5);
    // Exactly the length of the 0.5 s fade. The sound used for the one-shot has to last longer
    // than this, or it would have ended by itself before the check below.
    advance(500);
    EXPECT_FALSE(music()->hasLoopingChannel());
    EXPECT_FALSE(music()->volumeHolder().has_value());
    EXPECT_TRUE(music()->oneShotChannel()->isPlaying()) << "stopMusic leaves the one-shot alone";
    // The one-shot has already played for 500 ms, so its full length once more is certain to pass
    // its end. The channel still exists afterwards and can be asked.
    advance(media::soundDurationMs(soundFile("alarm")));
    EXPECT_FALSE(music()->oneShotChannel()->isPlaying());
}

TEST_F(BgMusicTest, ASwitchWhileTheMusicIsOffStoresTheNameForLater) {
    storeTrack("night_loop");
    begin("UPDATE settings SET sound = 1, music = 0, bgsound = 'bg_track07'");
    app->settingsModel()->setSetting("bgsound", "night_loop");
    music()->switchSound(1, 1);
    // Longer than both fades of 1 s together, so a track started by mistake would be looping by
    // now.
    advance(3000);
    EXPECT_FALSE(music()->hasLoopingChannel());
    app->setMusicSwitch(true);
    EXPECT_EQ(loopingFile(), "night_loop");
}

TEST_F(BgMusicTest, MissingTracksAndBrokenFadeLengthsPlayNothingAndNeverHang) {
    // Bytes that are no sound: the file exists but cannot be played, unlike 'nowhere' below, which
    // has no file at all.
    storeFile("assets/sound/kaputt.mp3", QByteArray(3000, 'x'));
    begin("UPDATE settings SET sound = 1, music = 1, bgsound = 'nowhere'");
    music()->startMusic();
    EXPECT_FALSE(music()->hasLoopingChannel()) << "nothing to play";
    advance(30000);
    // The volume belongs to the music as a whole and not to a channel, so it climbs to 0.7 even
    // with no track open.
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7) << "the fade runs without audible effect";
    app->settingsModel()->setSetting("bgsound", "kaputt");
    flowTest(true);
    // The fade-in length is not a number and the fade-out length is negative. Time is not advanced
    // after this call, so both fades must finish within it.
    music()->switchSound(std::nan(""), -3);
    EXPECT_FALSE(music()->hasLoopingChannel());
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7) << "broken lengths fade at once";
    EXPECT_EQ(flowLog, QStringList{"BgMusic file is damaged: kaputt.mp3"});
}

TEST_F(BgMusicTest, ActivatingTheAppStartsTheTrackAgainWithItsFadeIn) {
    begin();
    app->startMusic();
    advance(30000);
    // Going to the background drops the channel altogether. Coming back therefore opens the track
    // anew at volume 0, unlike startMusic on a lowered track, which keeps its channel.
    app->onAppDeactivate();
    EXPECT_FALSE(music()->hasLoopingChannel());
    app->onAppActivate();
    EXPECT_EQ(loopingFile(), "bg_track07");
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0);
    advance(30000);
    EXPECT_DOUBLE_EQ(music()->current_volume(), 0.7);
}

} // namespace
