/*
 * Takes voice message entries through preparing, playing, pausing, seeking and finishing, with
 * time moved on by advance(). An entry goes from Preparing to Ready once its file can be played,
 * and returns to Ready when playback ends; without a playable file it stays in Preparing. Playing
 * silences the background music, while a pause, a page change or the end brings it back. Expected
 * lengths are measured from the sound files, so the checks follow the recordings. Database rows
 * are written before begin(), and entries are added after it.
 */
#include "entries/ChatAudioplayer.h"
#include "media/BgMusic.h"

#include "EntriesStageA.h"
#include "entries/VoiceMessagePlayer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/media/MusicPlayer.h"
#include "platform/ui/Slider.h"

#include "support/FakeGameServer.h"
#include <QFile>

class ChatAudioplayerTest : public EntriesStageA {
protected:
    void SetUp() override {
        EntriesStageA::SetUp();
        addContact(1, 1, "mira", "mira");
        // The group opener's name label is expected in this colour, 0x5fe0d2 being red 5f, green
        // e0, blue d2.
        run("UPDATE chat_types SET color_groupchat = '0x5fe0d2' WHERE id = 1");
        addText("mira", "Mira");
    }

    ChatAudioplayer* voice(const char* payload, bool sound = true, bool showArrow = true) {
        return add(new ChatAudioplayer(chat(1), node("audioplayer", payload), sound, showArrow));
    }
    // Measures the asset itself instead of asking the entry, which gives the tests a second source
    // for the length.
    static qint64 lengthOf(const char* name) {
        return media::soundDurationMs(QStringLiteral(TEST_ASSETS_DIR "/sound/") + name + ".mp3");
    }
    // Goes through the stage like a finger and does not call the entry's handlers, so the touch
    // handling is tested as well.
    void press(const display::DisplayObject* field) {
        stage()->injectTouch(display::TouchPhase::Began, field->getBounds(nullptr).center());
        stage()->injectTouch(display::TouchPhase::Ended, field->getBounds(nullptr).center());
    }
    // A drag on the slider from its thumb to share (0..1) of its length.
    void drag(ui::Slider* slider, double share) {
        // The bounds are read before the touch begins, so the target does not shift during the
        // drag. On a slider that starts at 100 and is 200 wide, a share of 0.4 leads to x = 180; y
        // stays at the thumb's height.
        const QRectF bounds = slider->getBounds(nullptr);
        const QPointF thumb = slider->thumb()->getBounds(nullptr).center();
        stage()->injectTouch(display::TouchPhase::Began, thumb);
        const QPointF target(bounds.left() + bounds.width() * share, thumb.y());
        stage()->injectTouch(display::TouchPhase::Moved, (thumb + target) / 2);
        stage()->injectTouch(display::TouchPhase::Moved, target);
        stage()->injectTouch(display::TouchPhase::Ended, target);
    }
    double musicVolume() { return app->bgMusic()->current_volume(); }
};

TEST_F(ChatAudioplayerTest, AVoiceMessagePlaysThroughWithoutAnAudioDevice) {
    begin();
    // Turns the music up first; otherwise the silence during playback and the return of the volume
    // would prove nothing.
    app->bgMusic()->musicHigher();
    ChatAudioplayer* entry = voice(R"({"filename":"voice_mira_01"})");
    const qint64 length = lengthOf("voice_mira_01");
    ASSERT_GT(length, 2000);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Ready);
    EXPECT_TRUE(entry->playerSprite()->visible());
    EXPECT_EQ(entry->placeholder(), nullptr);
    // The total time is rounded but the played time is cut off: 2600 ms would show as 00:03 in
    // total and as 00:02 when played to the end.
    EXPECT_EQ(entry->totalTimeText(), ChatAudioplayer::formatTime(length / 1000.0, true));
    EXPECT_FALSE(entry->slider()->touchable()) << "no seeking before the first play";

    press(entry->playField());
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Playing);
    EXPECT_DOUBLE_EQ(musicVolume(), 0) << "the music is silent while it plays";
    // The state changes with the press, but the buttons are looked at only after 300 ms.
    advance(300);
    EXPECT_TRUE(entry->pauseButton()->visible());
    EXPECT_FALSE(entry->playButton()->visible());
    EXPECT_TRUE(entry->slider()->touchable());

    // The 300 ms already played are taken off, so the clock stands at half the length: for 4000 ms
    // that is 300 + 1700 = 2000, slider value 50.
    advance(length / 2 - 300);
    EXPECT_NEAR(entry->sliderValue(), 50, 2);
    EXPECT_EQ(entry->playedTimeText(), ChatAudioplayer::formatTime(length / 2000.0, false));

    advance(length / 2 + 50);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Ready);
    // The position to resume from is back at 0 although the slider stays at 100, so the slider's
    // value does not tell where the next play begins.
    EXPECT_EQ(entry->soundPausePosition(), 0);
    EXPECT_GT(musicVolume(), 0) << "the music comes back at the end";
    EXPECT_DOUBLE_EQ(entry->sliderValue(), 100) << "slider and time keep their last values";
    EXPECT_EQ(entry->playedTimeText(), ChatAudioplayer::formatTime(length / 1000.0, false));
    advance(300);
    EXPECT_TRUE(entry->playButton()->visible());

    press(entry->playField());
    advance(100);
    EXPECT_LT(entry->audioPlayer()->positionMs(), 200) << "the next play starts from the beginning";
}

TEST_F(ChatAudioplayerTest, PauseAndPageChangeKeepThePositionAndGiveTheMusicBack) {
    begin();
    app->bgMusic()->musicHigher();
    ChatAudioplayer* entry = voice(R"({"filename":"voice_mira_01"})");
    press(entry->playField());
    advance(1000);
    press(entry->pauseField());
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Paused);
    EXPECT_NEAR(entry->soundPausePosition(), 1000, 20);
    EXPECT_GT(musicVolume(), 0);
    // Far longer than any tolerance below, so a sound that kept running would show.
    advance(3000);
    EXPECT_NEAR(entry->audioPlayer()->positionMs(), 1000, 20) << "paused means paused";

    press(entry->playField());
    advance(500);
    EXPECT_NEAR(entry->audioPlayer()->positionMs(), 1500, 40) << "it resumes where it stopped";
    // Out of the tree the times stand still while the sound goes on; back in, they follow again.
    entry->removeFromParent();
    advance(500);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Playing);
    host->addChild(entry);
    advance(100);
    // Played so far: 1000 + 500 + 500 out of the tree + 100 = 2100 ms, cut off to 2 seconds. Had
    // the sound stopped with the removal, the text would still read 00:01.
    EXPECT_EQ(entry->playedTimeText(), "00:02");
    app->dispatchEventWith(App::CHANGE_PAGE);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Paused);
    EXPECT_NEAR(entry->soundPausePosition(), 2100, 40);
    EXPECT_GT(musicVolume(), 0);
}

TEST_F(ChatAudioplayerTest, DraggingTheSliderSeeksAndAReleaseAtZeroStartsOver) {
    begin();
    ChatAudioplayer* entry = voice(R"({"filename":"voice_mira_01"})");
    const qint64 length = lengthOf("voice_mira_01");
    press(entry->playField());
    advance(400);
    drag(entry->slider(), 0.4);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Playing);
    // The slider runs from 0 to 100, so a value of 40 on a recording of 5000 ms means a position
    // of 2000.
    EXPECT_NEAR(entry->soundPausePosition(), length * entry->sliderValue() / 100.0, 1);
    EXPECT_NEAR(entry->sliderValue(), 40, 3);
    EXPECT_NEAR(entry->audioPlayer()->positionMs(), length * 0.4, length * 0.03);
    // Playback goes on after the release, so the music must not have come back through the seek.
    EXPECT_DOUBLE_EQ(musicVolume(), 0);

    advance(500);
    drag(entry->slider(), 0);
    EXPECT_LT(entry->audioPlayer()->positionMs(), 50) << "a release at the start plays from the start";

    // A page change in the middle of a drag pauses it; the drag's end then changes nothing.
    entry->onSliderInteractionBeginn();
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Seeking);
    app->dispatchEventWith(App::CHANGE_PAGE);
    // The release must notice that the entry is no longer seeking; resuming here would start the
    // sound on a page the player has left.
    entry->onSliderInteractionEnd();
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Paused);
}

TEST_F(ChatAudioplayerTest, TheLanguageVariantComesFirstAndShippedFilesAreCopiedIntoStorage) {
    // German uses the plain name, and other languages look for their own folder and suffix first:
    // en with voice_mira_01 gives sound/en/voice_mira_01_en.mp3. The last row has no such variant
    // and falls back to the plain file.
    struct Case {
        const char* language;
        const char* filename;
        const char* expected;
    } cases[] = {
        {"de", "voice_mira_01", "assets/sound/voice_mira_01.mp3"},
        {"en", "voice_mira_01", "assets/sound/en/voice_mira_01_en.mp3"},
        {"fr", "voice_mira_02", "assets/sound/fr/voice_mira_02_fr.mp3"},
        {"en", "message_user", "assets/sound/message_user.mp3"},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.filename);
        // Set before the entry is built, since building it settles the language and the file.
        app->settingsModel()->setSetting("language", c.language);
        ChatAudioplayer* entry = voice(
            QStringLiteral(R"({"filename":"%1"})").arg(QString::fromLatin1(c.filename)).toUtf8().constData());
        EXPECT_EQ(entry->language(), c.language);
        EXPECT_EQ(entry->soundFile(), storagePath() + "/" + c.expected);
        EXPECT_TRUE(QFile::exists(entry->soundFile()));
        entry->removeFromParent(true);
    }
}

TEST_F(ChatAudioplayerTest, AMissingOrDamagedFileLeavesThePlaceholderAndIsLoggedOnce) {
    AppServices::hooks().ablauftestActive = [] { return true; };
    begin();
    listenToFlowTest();
    QDir().mkpath(storagePath() + "/assets/sound");
    // Lies where the entry looks for its file, so it is found and fails only when it is opened as
    // sound. That gives a different message from a missing file.
    QFile broken(storagePath() + "/assets/sound/voice_broken.mp3");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a sound file");
    broken.close();

    ChatAudioplayer* missing = voice(R"({"filename":"voice_nowhere"})");
    voice(R"({"filename":"voice_nowhere"})");
    ChatAudioplayer* damaged = voice(R"({"filename":"voice_broken"})");
    ChatAudioplayer* outside = voice(R"({"filename":"../../etc/passwd"})");
    for (ChatAudioplayer* entry : {missing, damaged, outside}) {
        // Preparing is also where an entry remains when its file never becomes playable; there is
        // no separate error state to check.
        EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Preparing);
        EXPECT_FALSE(entry->playerSprite()->visible());
        ASSERT_NE(entry->placeholder(), nullptr);
        EXPECT_TRUE(entry->placeholder()->visible());
        EXPECT_FALSE(entry->placeholder()->touchable());
        EXPECT_GT(entry->bubble()->height(), 60) << "the bubble keeps its size";
        press(entry->playField());
        EXPECT_NE(entry->playerState(), ChatAudioplayer::PlayerState::Playing);
    }
    // Four entries but three reports: the second voice_nowhere adds none, because that file was
    // already reported. The path leading out of the sound folder is reported as missing.
    ASSERT_EQ(flowLog.size(), 3) << flowLog.join("\n").toStdString();
    EXPECT_EQ(flowLog[0], "ChatAudioplayer file is missing: assets/sound/voice_nowhere.mp3");
    EXPECT_TRUE(flowLog[1].startsWith("ChatAudioplayer file cannot be played: ")) << flowLog[1].toStdString();
    EXPECT_TRUE(flowLog[2].startsWith("ChatAudioplayer file is missing: ")) << flowLog[2].toStdString();
}

TEST_F(ChatAudioplayerTest, NameRecordingsComeFromTheServerOrFallBackToTheDefaultFile) {
    // One row can serve several spellings, separated by commas. Lea matches lea in spite of the
    // capital, and the recording then takes the place of the filename in the payload.
    run("INSERT INTO usernamesounds (filename, usernames) VALUES ('name_lea', 'lea,leah')");
    run("UPDATE settings SET username = 'Lea'");
    AppServices::hooks().ablauftestActive = [] { return true; };
    begin();
    listenToFlowTest();
    // The game is offline here: the recording does not arrive and the player stays hidden.
    ChatAudioplayer* recorded = voice(R"({"kind":"usernamefile","filename":"voice_mira_01"})");
    advance(100);
    EXPECT_EQ(recorded->filename(), "name_lea");
    EXPECT_FALSE(recorded->playerSprite()->visible());
    ASSERT_EQ(flowLog.size(), 1);
    EXPECT_TRUE(flowLog[0].contains("usernameaudios/name_lea.mp3")) << flowLog[0].toStdString();

    // No recording matches Tom, so from here on the entries use files that need no server, and the
    // first is ready without any waiting.
    app->settingsModel()->setSetting("username", "Tom");
    ChatAudioplayer* fallback = voice(R"({"kind":"usernamefile","filename":""})");
    EXPECT_EQ(fallback->filename(), "usernamedefaultfile");
    EXPECT_EQ(fallback->playerState(), ChatAudioplayer::PlayerState::Ready);
    ChatAudioplayer* own = voice(R"({"kind":"usernamefile","filename":"voice_mira_02"})");
    EXPECT_EQ(own->filename(), "voice_mira_02");
}

TEST_F(ChatAudioplayerTest, ARecordingOfThePlayersNameIsFetchedAndPlayed) {
    run("INSERT INTO usernamesounds (filename, usernames) VALUES ('name_lea', 'lea')");
    // The accent is ignored in the match as well: Léa finds the row for lea.
    run("UPDATE settings SET username = 'Léa'");
    testsupport::FakeGameServer server{QString()};
    // Served under the name of the recording but with the sound of voice_mira_02, while the
    // payload names voice_mira_01. The length checked below thus shows which of the files was
    // really loaded.
    QFile spoken(QStringLiteral(TEST_ASSETS_DIR "/sound/voice_mira_02.mp3"));
    ASSERT_TRUE(spoken.open(QIODevice::ReadOnly));
    server.setReply("usernameaudios/name_lea.mp3", testsupport::FakeReply::rawBody(spoken.readAll()));
    // Config is shared by the whole process, so the address is remembered here and put back at the
    // end; otherwise later tests would inherit this server's.
    const QString previousUrl = Config::getInstance()->url();
    Config::getInstance()->setUrl(server.baseUrl());
    begin();
    ChatAudioplayer* entry = voice(R"({"kind":"usernamefile","filename":"voice_mira_01"})");
    EXPECT_EQ(entry->filename(), "name_lea");
    // Waits in real time, because the download does not depend on the clock that advance() moves.
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return entry->playerState() == ChatAudioplayer::PlayerState::Ready; }));
    EXPECT_EQ(entry->soundFile(), storagePath() + "/usernameaudios/name_lea.mp3");
    EXPECT_EQ(entry->audioPlayer()->durationMs(), lengthOf("voice_mira_02"));
    press(entry->playField());
    advance(entry->audioPlayer()->durationMs() + 20);
    EXPECT_EQ(entry->playerState(), ChatAudioplayer::PlayerState::Ready);
    Config::getInstance()->setUrl(previousUrl);
}

TEST_F(ChatAudioplayerTest, TheFirstShowFollowsTheListAndPlaysTheArrivalSound) {
    begin();
    bool ready = false;
    // Built without voice() so that the listener is attached before add(): the event is sent
    // during the build and would otherwise be missed.
    auto* entry = new ChatAudioplayer(chat(1), node("audioplayer", R"({"filename":"voice_mira_01"})"));
    entry->addEventListener(ChatAudioplayer::PICTURE_READY, [&](const display::Event& e) {
        ready = e.data.toMap().value("node").value<Node*>() == entry->node();
    });
    add(entry);
    EXPECT_TRUE(ready) << "dispatched at the end of the build";
    EXPECT_DOUBLE_EQ(entry->alpha(), 1) << "visible and opaque once built";

    entry->show(); // in view from the start: stays as built
    advance(300);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    EXPECT_FALSE(soundsPlaying().contains("message_annie"));

    // Only an entry that was hidden before its first show counts as newly arrived; it starts at
    // alpha 0 and sounds.
    entry->hide();
    EXPECT_FALSE(entry->visible());
    entry->show();
    EXPECT_DOUBLE_EQ(entry->alpha(), 0);
    advance(200);
    EXPECT_DOUBLE_EQ(entry->alpha(), 1);
    EXPECT_TRUE(soundsPlaying().contains("message_annie"));

    // With sound off the entry belongs to the history, and the same hide and show leaves it
    // opaque.
    ChatAudioplayer* history = voice(R"({"filename":"voice_mira_01"})", false);
    history->hide();
    history->show();
    EXPECT_DOUBLE_EQ(history->alpha(), 1) << "a history entry never fades";
}

TEST_F(ChatAudioplayerTest, AGroupOpenerShowsAvatarAndNameAndAContinuationNeither) {
    begin();
    ChatAudioplayer* first = voice(R"({"filename":"voice_mira_01"})", false, true);
    ChatAudioplayer* next = voice(R"({"filename":"voice_mira_01"})", false, false);
    ASSERT_NE(first->name_label(), nullptr);
    EXPECT_EQ(first->name_label()->text(), "Mira");
    EXPECT_EQ(first->name_label()->format().color, QColor(0x5f, 0xe0, 0xd2));
    EXPECT_NE(first->avatar(), nullptr);
    EXPECT_TRUE(first->bubble_arrow()->visible());
    EXPECT_GT(first->playerSprite()->y(), 0) << "the player sits under the name";
    EXPECT_EQ(next->name_label(), nullptr);
    EXPECT_EQ(next->avatar(), nullptr);
    EXPECT_FALSE(next->bubble_arrow()->visible());
    // The name makes the opener taller, but the width must not depend on it, or the bubbles of a
    // group would not line up.
    EXPECT_GT(first->bubble()->height(), next->bubble()->height());
    EXPECT_DOUBLE_EQ(first->bubble()->width(), next->bubble()->width());
    EXPECT_EQ(first->type(), "audioplayer");
    EXPECT_FALSE(first->inactiveEntry());
    // The setter has no effect on a voice message: the value is still false afterwards.
    first->setInactiveEntry(true);
    EXPECT_FALSE(first->inactiveEntry());
}

// Rounding happens before the split into minutes, so 59.6 carries over to 01:00 and never shows as
// 00:60. Without it 59.9 stays at 00:59, and a negative time counts as zero.
TEST_F(ChatAudioplayerTest, TimesAreMinutesAndSeconds) {
    struct Case {
        double seconds;
        bool rounded;
        const char* text;
    } cases[] = {{125, true, "02:05"}, {59.9, false, "00:59"}, {59.6, true, "01:00"},
                 {0, false, "00:00"},  {600.4, true, "10:00"}, {-3, false, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ChatAudioplayer::formatTime(c.seconds, c.rounded), c.text) << c.seconds;
}
