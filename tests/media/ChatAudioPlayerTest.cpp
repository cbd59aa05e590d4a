// The audio message overlay on a machine without an audio device: opened through the hub,
// played, paused, moved with the slider, played to its end and closed; its files by language;
// a missing and a damaged file.
#include "media/PlayerStage.h"

#include "media/BgMusic.h"
#include "media/ChatAudioPlayer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Slider.h"
#include "story/Node.h"

namespace {

// Opens the audio message overlay the way the story does, from a node through the hub, and works
// it with taps on the stage. voice() builds the node, open() starts it and returns the overlay,
// and advance moves the fades and the playing sound together. Playing begins after the fade-in of
// 400 ms, so most tests advance that far before they look at the controls. Sound files are copied
// into storage before begin. The hub keeps one overlay and uses it again for the next file, so its
// state carries over unless it is reset.
class ChatAudioPlayerTest : public PlayerStage {
protected:
    // The filename is written after the extra entries, so it wins if both contain it. The id 77
    // comes back in the event sent when the overlay closes.
    static Node voice(const QString& filename, const QJsonObject& extra = {}) {
        Node n;
        n.id = 77;
        n.type = NodeType::Media;
        QJsonObject payload = extra;
        payload["filename"] = filename;
        n.nodePayload = payload;
        return n;
    }
    ChatAudioPlayer* open(const Node& node) {
        app->startAudioplayer(node);
        auto* player = dynamic_cast<ChatAudioPlayer*>(app->audioPlayer());
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(player, nullptr);
        return player;
    }
    // A touch that begins and ends at the share f of the slider's track.
    void slideTo(ChatAudioPlayer* player, double f) {
        // The touches are given in stage coordinates, so the bounds are taken without a target
        // object. A share of 0 hits the left edge of the track and 1 the right edge.
        const QRectF track = player->slider()->getBounds(nullptr);
        const QPointF at(track.left() + f * track.width(), track.center().y());
        stage()->injectTouch(display::TouchPhase::Began, at);
        stage()->injectTouch(display::TouchPhase::Ended, at);
    }
    qint64 voiceMs() const { return media::soundDurationMs(soundFile("bg_track07")); }
};

TEST_F(ChatAudioPlayerTest, PlaysPausesSeeksAndStaysOpenAtTheEnd) {
    copyIntoStorage(soundFile("bg_track07"), "assets/sound/voice_anna.mp3");
    begin();
    app->startMusic();
    // Lowers the music to 0, so that the 0.7 checked later can come from nothing but the end of
    // the message.
    app->musicLower();
    ChatAudioPlayer* player = open(voice("voice_anna.mp3"));
    ASSERT_TRUE(player->controlsShown());
    EXPECT_EQ(player->parent(), app->middleLayer());
    // The total is rounded to whole seconds before it is turned into text, because timeText itself
    // cuts fractions off.
    EXPECT_EQ(player->totalTimeLabel()->text(), ChatAudioPlayer::timeText(std::round(voiceMs() / 1000.0)));
    EXPECT_FALSE(player->isPlaying()) << "not before the fade-in has ended";
    advance(400);
    ASSERT_TRUE(player->isPlaying());
    advance(2300);
    // Brings the label and the slider up to date at this very moment. 2.3 s are cut to "00:02",
    // while the slider shows the share of the length from 0 to 100.
    player->updatePosition();
    EXPECT_EQ(player->currentTimeLabel()->text(), "00:02");
    EXPECT_NEAR(player->slider()->value(), std::round(2.3 / (voiceMs() / 1000.0) * 100), 1);

    tap(player->pauseButton());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->soundPausePosition(), 2.3, 0.001);
    advance(5000);
    EXPECT_NEAR(player->soundPausePosition(), 2.3, 0.001) << "paused, the position stays";
    EXPECT_FALSE(player->slider()->touchable()) << "the slider moves only a playing file";
    // Gives the play button time to come in before it is tapped.
    advance(300);
    tap(player->playButton());
    EXPECT_TRUE(player->isPlaying());
    advance(300);

    slideTo(player, 0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->soundPausePosition(), 0) << "released at 0: from the beginning";
    slideTo(player, 1);
    // Has to be read before the next step. The jump to the end leaves the position at the full
    // length until the end is handled, which then sets it back to 0.
    EXPECT_NEAR(player->soundPausePosition(), player->length(), 0.001);
    // No time passes, but the step lets the player notice that the sound is over.
    advance(0);
    EXPECT_FALSE(player->isPlaying()) << "released at 100: at the end";
    EXPECT_DOUBLE_EQ(player->soundPausePosition(), 0);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume(), 0.7) << "the end raises the music";
    EXPECT_TRUE(player->visible()) << "the player stays open";
    advance(300);
    EXPECT_DOUBLE_EQ(player->playButton()->alpha(), 1);
    tap(player->playButton());
    EXPECT_TRUE(player->isPlaying()) << "play starts the file again";
}

TEST_F(ChatAudioPlayerTest, TheBackArrowPausesFadesOutAndAnnouncesTheEnd) {
    copyIntoStorage(soundFile("bg_track07"), "assets/sound/voice_anna.mp3");
    begin();
    ChatAudioPlayer* player = open(voice("voice_anna"));
    // 400 ms of fade-in and one second of playing, so closing has something to pause.
    advance(1400);
    QVariantMap heard;
    int calls = 0;
    player->addEventListener(ChatAudioPlayer::PHONECALL_FINISHED, [&](const display::Event& e) {
        heard = e.data.toMap();
        ++calls;
    });
    // Tapped twice on purpose: a second tap during the fade-out must not lead to a second event,
    // which the count of 1 below confirms.
    tap(player->closeField());
    tap(player->closeField());
    EXPECT_FALSE(player->isPlaying()) << "closing pauses first";
    EXPECT_EQ(calls, 0);
    advance(400);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard.value("node").toMap().value("id").toInt(), 77);
    EXPECT_FALSE(player->visible());
    EXPECT_EQ(player->parent(), app->middleLayer()) << "kept on the layer for the next file";

    // The same overlay for the next file, reset until that file is in.
    storeFile("assets/sound/short.mp3", [] {
        QFile f(soundFile("alarm"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }());
    // The pointer is the same as before, and just one overlay is on the layer. Time, slider and
    // pause position start from 0 although the first message was left half played.
    EXPECT_EQ(open(voice("short")), player);
    EXPECT_EQ(countOnOverlay<ChatAudioPlayer>(), 1);
    EXPECT_EQ(player->currentTimeLabel()->text(), "00:00");
    EXPECT_DOUBLE_EQ(player->slider()->value(), 0);
    EXPECT_DOUBLE_EQ(player->soundPausePosition(), 0);
    EXPECT_EQ(player->totalTimeLabel()->text(), "00:01");
}

// In French the file with folder and suffix is preferred, whether or not the name carries ".mp3".
// English has no file of its own here and falls back to the plain one, which is also the German
// one.
TEST_F(ChatAudioPlayerTest, TheLanguageFileComesFirstAndTheExtensionIsOptional) {
    copyIntoStorage(soundFile("bg_track07"), "assets/sound/voice_anna.mp3");
    copyIntoStorage(soundFile("alarm"), "assets/sound/fr/voice_anna_fr.mp3");
    begin();
    const struct {
        const char* language;
        const char* filename;
        const char* expected;
    } cases[] = {
        {"fr", "voice_anna", "assets/sound/fr/voice_anna_fr.mp3"},
        {"fr", "voice_anna.mp3", "assets/sound/fr/voice_anna_fr.mp3"},
        {"en", "voice_anna.mp3", "assets/sound/voice_anna.mp3"},
        {"de", "voice_anna", "assets/sound/voice_anna.mp3"},
    };
    for (const auto& c : cases) {
        app->settingsModel()->setSetting("language", c.language);
        ChatAudioPlayer* player = open(voice(c.filename));
        EXPECT_EQ(player->playingFile(), storage.filePath(c.expected)) << c.language << " " << c.filename;
        // fileName keeps the plain name with its extension, whichever language file is playing.
        EXPECT_EQ(player->fileName(), "voice_anna.mp3");
    }
}

TEST_F(ChatAudioPlayerTest, AMissingFileLeavesTheBubbleWithoutControlsAndTellsTheFlowTest) {
    begin();
    flowTest(true);
    ChatAudioPlayer* player = open(voice("gone.mp3"));
    advance(400);
    EXPECT_FALSE(player->controlsShown());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->bubble()->visible());
    // The log names the path that was looked for, so the name from the node has been completed
    // with its folder.
    EXPECT_EQ(flowLog, QStringList{"ChatAudioplayer file is missing: assets/sound/gone.mp3"});
    int calls = 0;
    // Even without controls the overlay has to announce its end, or whoever waits for the event
    // would never go on.
    player->addEventListener(ChatAudioPlayer::PHONECALL_FINISHED, [&](const display::Event&) { ++calls; });
    tap(player->closeField());
    advance(400);
    EXPECT_EQ(calls, 1) << "the back arrow still closes";
}

TEST_F(ChatAudioPlayerTest, ADamagedFileShowsThePlaceholderAndIsReportedOnce) {
    // The file exists but holds no sound. It takes the path with the placeholder, unlike a missing
    // file, and is logged as damaged.
    storeFile("assets/sound/broken_voice.mp3", QByteArray(20000, '\x01'));
    begin();
    flowTest(true);
    ChatAudioPlayer* player = open(voice("broken_voice"));
    advance(400);
    EXPECT_TRUE(player->placeholderShown());
    EXPECT_FALSE(player->controlsShown());
    tap(player->closeField());
    advance(400);
    // The second opening fails in the same way, yet the log below still has one entry: a damaged
    // file is remembered and not reported again.
    open(voice("broken_voice"));
    advance(400);
    EXPECT_EQ(flowLog, QStringList{"ChatAudioplayer file is damaged: broken_voice.mp3"});
}

TEST_F(ChatAudioPlayerTest, TimesReadAsMinutesAndSeconds) {
    // Fractions are cut, so 59.9 stays at 00:59, while 119.6 is rounded by the caller to 120 and
    // reads 02:00. There are no hours: 6000 s are 100 minutes.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"}, {59.9, "00:59"}, {187, "03:07"}, {std::round(119.6), "02:00"}, {6000, "100:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChatAudioPlayer::timeText(c.seconds), c.text) << c.seconds;
}

TEST_F(ChatAudioPlayerTest, ScreenshotOfTheAudioPlayerPlaying) {
    copyIntoStorage(soundFile("bg_track07"), "assets/sound/voice_anna.mp3");
    begin();
    ChatAudioPlayer* player = open(voice("voice_anna"));
    // The fade-in is passed in a step of its own, so the sound starts at a known moment and the 3
    // s that follow are all playing time.
    advance(400);
    advance(3000);
    player->updatePosition();
    advance(400);
    screenshot("players_audio_player");
    // The two extra entries travel in the node's payload. The position moves the player group
    // down, which the last check confirms by its y value.
    Node bottom = voice("voice_anna", {{"position", "bottom"}, {"background", "bg_chat"}});
    tap(player->closeField());
    advance(400);
    open(bottom);
    advance(1800);
    player->updatePosition();
    advance(400);
    screenshot("players_audio_player_bottom");
    EXPECT_GT(player->playerGroup()->y(), 800) << "the bottom position";
}

} // namespace
