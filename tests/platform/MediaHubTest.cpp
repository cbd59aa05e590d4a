// The hub's sound and video starters on an offscreen stage of a machine without an audio
// device: the gates, the pool of 7 channels, the background music with its switches and fade,
// and full-screen videos that replace each other and always call back.
#include "frame/PopupTestSupport.h"

#include "core/VolumeUtil.h"
#include "media/BgMusic.h"
#include "media/MyAudioPlayer.h"
#include "media/VideoContainer.h"
#include "platform/device/Storage.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPool.h"
#include "platform/media/VideoView.h"

#include <QTcpServer>

namespace {

// TEST_SOURCE_DIR is filled in at build time, so the clip is found whatever directory the tests
// are run from.
QString clipFile() {
    return QStringLiteral(TEST_SOURCE_DIR "/tests/media/clip_full.mp4");
}

// A phone's volume monitor whose state the test sets.
class FakeVolumeService : public device::VolumeService {
public:
    bool supported() const override { return true; }
    void useMediaVolumeKeys() override {}
    // The Changed callback is dropped, so setting muted or level announces nothing. A gate sees a
    // new value only when it asks the service.
    void startMonitoring(Changed) override { monitoring = true; }
    void stopMonitoring() override { monitoring = false; }
    bool isMonitoring() const override { return monitoring; }
    bool isMuted() const override { return muted; }
    double volume() const override { return level; }
    bool monitoring = false;
    bool muted = false;
    double level = 0.5;
};

class MediaHubTest : public PopupStage {
protected:
    // The audio override and the application storage are global state, so the old storage path is
    // kept for TearDown to put back. With the temporary folder as storage, files the hub copies or
    // looks up never touch a real one.
    void SetUp() override {
        PopupStage::SetUp();
        media::setAudioOutputOverride(false);
        oldStorage = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
    }
    // The base fixture is torn down first, while the override and the temporary storage still
    // apply. Only then do the global settings return to what they were.
    void TearDown() override {
        PopupStage::TearDown();
        device::Storage::setApplicationStorage(oldStorage);
        media::setAudioOutputOverride(std::nullopt);
    }
    // The settings go into the database before start(), so the hub comes up with them. The frame
    // loop has to run as well, because a stopped stage closes both the sound and the music gate.
    void begin(const char* settingsSql = "UPDATE settings SET sound = 1, music = 1, bgsound = 'bg_track07'") {
        run(settingsSql);
        start();
        stage()->start();
    }
    // A file of the test clip at a path inside storage.
    void storeClip(const QString& relative) {
        // QFile::copy neither creates folders nor overwrites, so the parent path is made first and
        // each relative path can be stored only once per test. A failed ASSERT here leaves just
        // this helper, not the calling test.
        const QString path = storage.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::copy(clipFile(), path));
    }
    // Real decoding answers through the event loop; the game's clock stays manual.
    bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        // The limit is measured in real time, since decoding does not follow the manual clock. The
        // condition is checked once more on return, so an answer that arrives in the last pass
        // still counts.
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            settle();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }
    int playingPlayers() const {
        int n = 0;
        for (MyAudioPlayer* player : app->audioPlayers())
            if (player->state() == MyAudioPlayer::STATE_PLAYING) ++n;
        return n;
    }
    // Counts the views that are direct children of the middle layer. This includes one that is
    // fading out, which videoContainer() no longer returns.
    int videosOnOverlay() const {
        int n = 0;
        for (display::DisplayObject* child : app->middleLayer()->children())
            if (dynamic_cast<media::VideoView*>(child)) ++n;
        return n;
    }

    // The folder is deleted with the fixture object, which happens after TearDown has pointed the
    // storage elsewhere.
    QTemporaryDir storage;
    QString oldStorage;
};

TEST_F(MediaHubTest, GatesFollowTheSwitchesTheActivityTheFrameLoopAdvertsAndTheMuteState) {
    begin();
    auto service = std::make_unique<FakeVolumeService>();
    // Ownership moves into the VolumeUtil below, so this raw pointer is good only until that
    // utility is deleted at the end of the test.
    FakeVolumeService* volume = service.get();
    app->setVolumeUtility(new VolumeUtil(app, std::move(service)));
    // Each row closes one gate and gives the expected state of both outputs. The two switches act
    // on their own output and an advert silences only the effects, while the background, a stopped
    // loop, mute and zero volume silence both.
    const struct {
        const char* what;
        std::function<void()> change;
        bool sound, music;
    } cases[] = {
        {"all open", [] {}, true, true},
        {"sound off", [&] { app->settingsModel()->setSetting("sound", 0); }, false, true},
        {"music off", [&] { app->settingsModel()->setSetting("music", 0); }, true, false},
        {"advert plays", [&] { app->setAdPlaying(true); }, false, true},
        {"in the background", [&] { app->setAppActive(false); }, false, false},
        {"frame loop stopped", [&] { stage()->stop(); }, false, false},
        {"device muted", [&] { volume->muted = true; }, false, false},
        {"volume at 0", [&] { volume->level = 0; }, false, false},
    };
    for (const auto& c : cases) {
        // Every condition is opened again before the row's change, so a gate closed by the
        // previous row cannot decide the result of this one.
        volume->muted = false;
        volume->level = 0.5;
        app->settingsModel()->setSetting("sound", 1);
        app->settingsModel()->setSetting("music", 1);
        app->setAdPlaying(false);
        app->setAppActive(true);
        stage()->start();
        c.change();
        EXPECT_EQ(app->isSoundActive(), c.sound) << c.what;
        EXPECT_EQ(app->isMusicActive(), c.music) << c.what;
    }
    // A muted device drops an effect rather than queueing it.
    volume->muted = true;
    app->playSound("click");
    EXPECT_TRUE(app->audioPlayers().isEmpty());
    // The utility is deleted through the getter before the pointer is cleared, since afterwards
    // the app could no longer hand it out. Clearing it keeps the app from holding a dangling
    // pointer during teardown.
    delete app->volumeUtility();
    app->setVolumeUtility(nullptr);
}

TEST_F(MediaHubTest, EightSoundsOverlapOnSevenPlayersAndTheEighthWaits) {
    begin();
    for (int i = 0; i < 8; ++i)
        app->playSound("alarm");
    // The first sound builds the whole pool, and the count stays at 7 although eight sounds were
    // asked for.
    ASSERT_EQ(app->audioPlayers().size(), 7);
    EXPECT_EQ(playingPlayers(), 7);
    // audiofiles() lists what is waiting, not what is playing. The last player has been given two
    // alarms: one sounds and one is in the list.
    EXPECT_EQ(app->audioPlayers().last()->audiofiles(), QStringList{"alarm"});
    EXPECT_TRUE(QFileInfo::exists(storage.filePath("assets/sound/alarm.mp3")))
        << "the players play from storage, where the shipped effect was copied";
    const qint64 length = media::soundDurationMs(QStringLiteral(TEST_ASSETS_DIR "/sound/alarm.mp3"));
    // All seven alarms began at the same clock time and end together. The last player starts its
    // waiting alarm at that same moment, which leaves one playing for exactly one more length.
    advance(length);
    EXPECT_EQ(playingPlayers(), 1) << "the eighth plays when the last player is free";
    EXPECT_EQ(app->audioPlayers().last()->state(), MyAudioPlayer::STATE_PLAYING);
    advance(length);
    EXPECT_EQ(playingPlayers(), 0);
    app->playSound("click");
    EXPECT_EQ(app->audioPlayers().first()->state(), MyAudioPlayer::STATE_PLAYING) << "the first idle one";
}

TEST_F(MediaHubTest, ClosedGatesAndUnknownNamesPlayNothing) {
    begin("UPDATE settings SET sound = 0");
    app->playSound("click");
    EXPECT_TRUE(app->audioPlayers().isEmpty()) << "nothing built, nothing queued";
    app->settingsModel()->setSetting("sound", 1);
    app->setAdPlaying(true);
    app->playSound("click");
    EXPECT_TRUE(app->audioPlayers().isEmpty());
    app->setAdPlaying(false);
    // A name with a path in it is turned down before the pool is built, which is why the player
    // list is still empty afterwards.
    for (const char* name : {"../sound/click", "sound/click", ""})
        app->playSound(name);
    EXPECT_TRUE(app->audioPlayers().isEmpty()) << "paths are not sounds";
    // A plain name passes the checks, so the pool is built before the file turns out to be
    // missing. The click that follows shows that the failed name blocks no player.
    app->playSound("no_such_sound");
    ASSERT_EQ(app->audioPlayers().size(), 7);
    EXPECT_EQ(playingPlayers(), 0) << "a missing file is passed over and the player stays idle";
    app->playSound("click");
    EXPECT_EQ(playingPlayers(), 1);
}

TEST_F(MediaHubTest, MusicFadesInOverThirtySecondsAndFollowsItsSwitch) {
    begin();
    app->startMusic();
    BgMusic* music = app->bgMusic();
    ASSERT_TRUE(music->hasLoopingChannel());
    EXPECT_TRUE(music->loopingChannel()->currentFile().endsWith("bg_track07.mp3"));
    // BgMusic reports the bare track name from the settings, while its channel reports the path of
    // the file.
    EXPECT_EQ(music->getCurrentFile(), "bg_track07");
    EXPECT_DOUBLE_EQ(music->current_volume(), 0);
    advance(15000);
    // The target is 0.7, and three quarters of it is 0.525.
    EXPECT_NEAR(music->current_volume(), 0.525, 0.01) << "quadratic ease-out: three quarters at half time";
    advance(15000);
    EXPECT_DOUBLE_EQ(music->current_volume(), 0.7);
    EXPECT_DOUBLE_EQ(music->loopingChannel()->volume(), 0.7);

    // Lowering takes effect at once, with no fade, and keeps the channel. The pointer is
    // remembered so that the next start can be shown to reuse it.
    app->musicLower();
    EXPECT_DOUBLE_EQ(music->loopingChannel()->volume(), 0);
    media::MusicPlayer* channel = music->loopingChannel();
    app->startMusic();
    advance(15000);
    EXPECT_NEAR(music->current_volume(), 0.525, 0.01) << "a lowered track fades in again";
    EXPECT_EQ(music->loopingChannel(), channel) << "without starting again";

    // The switch does two things: it drops the looping channel and stores the setting. Turning it
    // on again also starts the music, without a separate startMusic().
    app->setMusicSwitch(false);
    EXPECT_FALSE(music->hasLoopingChannel());
    EXPECT_EQ(app->settingsModel()->getSettingInt("music"), 0);
    app->startMusic();
    EXPECT_FALSE(music->hasLoopingChannel()) << "switched off, the music stays off";
    app->setMusicSwitch(true);
    EXPECT_TRUE(music->hasLoopingChannel());
    EXPECT_EQ(app->settingsModel()->getSettingInt("music"), 1);

    app->settingsModel()->setSetting("bgsound", "");
    app->stopMusic();
    app->startMusic();
    EXPECT_FALSE(music->hasLoopingChannel()) << "no track named, no music";
}

TEST_F(MediaHubTest, VideoFilesResolveToTheLanguageVariantFirst) {
    // The app is not started here, because resolveVideoFile is static and needs only the storage
    // folder.
    storeClip("assets/video/intro.mp4");
    storeClip("assets/video/en/intro_en.mp4");
    // A missing extension is added, so "intro" with "en" also finds intro_en.mp4. A language
    // without a variant of its own falls back to the plain file, a name with a path resolves to
    // nothing, and a language with a path is ignored in favour of the plain file.
    const struct {
        QString name, language, expected;
    } cases[] = {
        {"intro.mp4", "en", "assets/video/en/intro_en.mp4"},
        {"intro", "en", "assets/video/en/intro_en.mp4"},
        {"intro.mp4", "fr", "assets/video/intro.mp4"},
        {"intro.mp4", "de", "assets/video/intro.mp4"},
        {"outro.mp4", "en", ""},
        {"../video/intro.mp4", "de", ""},
        {"intro.mp4", "../en", "assets/video/intro.mp4"},
    };
    for (const auto& c : cases) {
        const QString file = App::resolveVideoFile(c.name, c.language);
        // An expected value that is empty means nothing was resolved, so it is compared with an
        // empty string and not with a path inside storage.
        EXPECT_EQ(file, c.expected.isEmpty() ? QString() : storage.filePath(c.expected))
            << c.name.toStdString() << " " << c.language.toStdString();
    }
}

TEST_F(MediaHubTest, ASecondVideoReplacesTheFirstAndBothCallersHearTheEnd) {
    storeClip("assets/video/intro.mp4");
    begin();
    app->startMusic();
    // Thirty seconds complete the fade-in, so the volume stands at 0.7 before the first video
    // silences it.
    advance(30000);
    int first = 0, second = 0;
    app->playVideo("intro.mp4", [&] { ++first; });
    // A QPointer turns null when its object is deleted, so the check below proves that the old
    // view was destroyed within the second playVideo call.
    QPointer<media::VideoView> firstView = app->videoContainer();
    app->playVideo("intro.mp4", [&] { ++second; });
    EXPECT_TRUE(firstView.isNull()) << "the first overlay is dropped";
    EXPECT_EQ(videosOnOverlay(), 1);
    EXPECT_EQ(first, 0) << "not inside the call that replaced it";
    // Advancing by 0 runs what is already due. The replaced video's callback is deferred to this
    // point, so a caller never gets it in the middle of another playVideo.
    advance(0);
    EXPECT_EQ(first, 1) << "a story waiting for the replaced video goes on";
    EXPECT_EQ(second, 0);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume(), 0) << "the music is silent while a video plays";
    ASSERT_TRUE(waitFor([&] { return second > 0; })) << "the clip never ended";
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(app->videoContainer(), nullptr);
    EXPECT_EQ(videosOnOverlay(), 0);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume(), 0.7) << "and back afterwards";
}

TEST_F(MediaHubTest, AVideoThatCannotPlayStillCallsBackOnce) {
    begin();
    // Both failures are reported at 0 ms, without waiting for the start timeout. Plain http is
    // refused for this host, whereas the loopback address in the streaming test below is accepted.
    const struct {
        const char* what;
        QString path;
        qint64 advanceMs;
    } cases[] = {
        {"no such file", "missing.mp4", 0},
        {"plain http elsewhere is refused", "http://vesperine.example/v.mp4", 0},
    };
    for (const auto& c : cases) {
        int calls = 0;
        app->playVideo(c.path, [&] { ++calls; });
        EXPECT_EQ(calls, 0) << c.what << ": not inside the call";
        advance(c.advanceMs);
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(videosOnOverlay(), 0) << c.what;
    }
}

TEST_F(MediaHubTest, AVideoAskedToFadeOutFadesOverTheNextScreenThenLeaves) {
    begin();
    for (bool fadeout : {false, true}) {
        int calls = 0;
        // A missing file ends the video on the next clock step, which exercises the fade without
        // any decoding.
        app->playVideo(
            "missing.mp4", [&] { ++calls; }, fadeout);
        // The view is taken now because videoContainer() returns null as soon as the video has
        // ended, even while the view is still fading.
        QPointer<media::VideoView> view = app->videoContainer();
        ASSERT_NE(view, nullptr);
        advance(0);
        ASSERT_EQ(calls, 1) << "the caller goes on at the end, fade or not";
        EXPECT_EQ(app->videoContainer(), nullptr);
        if (!fadeout) {
            EXPECT_EQ(videosOnOverlay(), 0) << "gone at once";
            continue;
        }
        ASSERT_EQ(videosOnOverlay(), 1) << "still over the screen the caller shows next";
        EXPECT_FALSE(view->touchable()) << "the next screen takes the touches";
        // The fade is under way at 250 ms and finished by 500 ms, when the view deletes itself.
        // The pointer is therefore checked before alpha is read, and the final count shows that
        // the end of the fade does not call back again.
        advance(250);
        ASSERT_TRUE(view);
        EXPECT_GT(view->alpha(), 0);
        EXPECT_LT(view->alpha(), 1);
        advance(250);
        EXPECT_EQ(videosOnOverlay(), 0);
        EXPECT_TRUE(view.isNull());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(MediaHubTest, AWebAddressStreamsWithControlsAndATapClosesIt) {
    begin();
    QTcpServer server; // takes the connection, never answers
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // listen() was given no port, so the system picked a free one and the address has to be built
    // from serverPort().
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/intro_langtoken.mp4").arg(server.serverPort());
    int calls = 0;
    app->playVideo(address, [&] { ++calls; });
    ASSERT_NE(app->videoContainer(), nullptr);
    EXPECT_TRUE(app->videoContainer()->source().toString().endsWith("/intro_de.mp4"))
        << "language token replaced";
    // The tap lands at the middle of a 640 by 1136 area and closes a stream that has not delivered
    // anything yet.
    tap(QPointF(320, 568));
    EXPECT_EQ(calls, 1) << "leaving the full screen ends the video";

    app->playVideo(address, [&] { ++calls; });
    // The timeout runs on the manual clock, so the full waiting time passes without a real wait.
    // This second video raises the count from 1 to 2.
    advance(media::VideoView::START_TIMEOUT_MS);
    EXPECT_EQ(calls, 2) << "a stream that never starts gives up after the waiting time";
}

} // namespace
