// The media layer on a machine that may have no audio device: sound lengths read from files,
// channels and the pool ending sounds on the clock, music fades, and a real video decoded
// through Qt Multimedia into the display tree.
#include "platform/media/AudioClip.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPool.h"
#include "platform/media/VideoView.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QString soundFile(const QString& name) {
    return QStringLiteral(TEST_SOURCE_DIR "/assets/sound/") + name + QStringLiteral(".mp3");
}

QString clipFile() {
    return QStringLiteral(TEST_SOURCE_DIR "/tests/platform/media/clip.mp4");
}

// A PCM WAV of the given length (16-bit mono at 8000 Hz).
QString writeWav(const QTemporaryDir& dir, int ms) {
    // One second is 8000 samples of 2 bytes, so 750 ms gives 12000 bytes. The product is computed
    // as int, which limits ms to about 134 seconds.
    const quint32 dataBytes = quint32(8000 * 2 * ms / 1000);
    QByteArray bytes("RIFF");
    // The length is passed to append explicitly, because these numbers contain zero bytes that
    // would end a C string early.
    auto le32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto le16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples. For 750 ms that is 12036.
    le32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    // The format chunk follows in its fixed order: 16 bytes long, PCM, one channel, 8000 samples
    // per second, 16000 bytes per second, 2 bytes per sample frame and 16 bits per sample. These
    // must agree with the data size above, or the measured length changes.
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(16000);
    le16(2);
    le16(16);
    bytes.append("data");
    le32(dataBytes);
    bytes.append(QByteArray(int(dataBytes), '\0'));
    // The name is fixed, so a second call with the same folder overwrites the first file. The
    // QFile is closed when it goes out of scope, so everything is written by the time the caller
    // reads it.
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

class ClockMedia : public ::testing::Test {
protected:
    // The clock is a single shared instance. In manual mode time moves only through advance(),
    // which lets the tests check the exact millisecond at which a sound ends.
    void SetUp() override {
        timekeeping::Clock::instance().useManual();
        media::setAudioOutputOverride(false);
    }
    void TearDown() override {
        // Timers left over from a test are cancelled before the clock turns real again, otherwise
        // they could fire during a later test into objects that are gone.
        timekeeping::Clock::instance().cancelAll();
        timekeeping::Clock::instance().useReal();
        media::setAudioOutputOverride(std::nullopt);
    }
    void advance(qint64 ms) { timekeeping::Clock::instance().advance(ms); }
};

TEST(MediaDuration, ReadsTheLengthOfMp3AndWavFiles) {
    QTemporaryDir dir;
    // Expected lengths as sox reports them for the shipped files.
    const struct {
        QString path;
        qint64 expectedMs;
    } cases[] = {
        {soundFile("click"), 78},
        {soundFile("auflegen"), 522},
        {soundFile("bg_track07"), 8046},
        {writeWav(dir, 750), 750},
    };
    for (const auto& c : cases) {
        const qint64 ms = media::soundDurationMs(c.path);
        // The tolerance of 30 ms allows for different ways of counting MP3 frames. It is still
        // narrow enough to catch the -1 of an unreadable file, as even the 78 ms click must
        // measure at least 48.
        EXPECT_NEAR(double(ms), double(c.expectedMs), 30.0) << c.path.toStdString();
    }
}

TEST(MediaDuration, UnreadableOrForeignFilesHaveNoLength) {
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.mp3");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4000, 'x'));
    // The file is closed first so that the buffered bytes are on disk when the length is read. A
    // run of the letter x holds no MP3 frame header, so only the file name suggests a sound.
    f.close();
    EXPECT_EQ(media::soundDurationMs(junk), -1);
    EXPECT_EQ(media::soundDurationMs(dir.filePath("missing.mp3")), -1);
    EXPECT_EQ(media::soundDurationMs(clipFile()), -1) << "an mp4 is not an mp3";
}

TEST_F(ClockMedia, ChannelPlaysItsQueueInOrderAndEndsEachSoundAfterItsLength) {
    const qint64 longMs = media::soundDurationMs(soundFile("auflegen"));
    const qint64 shortMs = media::soundDurationMs(soundFile("click"));
    // These checks stop the test if a length could not be read, since -1 would make the clock
    // steps below meaningless.
    ASSERT_GT(longMs, 400);
    ASSERT_GT(shortMs, 50);
    media::SoundChannel channel;
    QStringList finished;
    channel.setOnSoundFinished([&](const QString& path) { finished << QFileInfo(path).baseName(); });
    channel.play(soundFile("auflegen"));
    channel.play(soundFile("click"));
    EXPECT_EQ(channel.state(), media::SoundChannel::State::Playing);
    // The count covers waiting sounds only; the one being played is not part of it.
    EXPECT_EQ(channel.queuedCount(), 1);

    // The two steps mark the exact end: one millisecond short of the length nothing is reported,
    // and at the length the sound is reported and the next one begins. The click therefore ends
    // exactly its own length later.
    advance(longMs - 1);
    EXPECT_TRUE(finished.isEmpty()) << "the first sound is still playing";
    advance(1);
    EXPECT_EQ(finished, QStringList{"auflegen"});
    EXPECT_TRUE(channel.currentFile().endsWith("click.mp3"));
    advance(shortMs);
    EXPECT_EQ(finished, (QStringList{"auflegen", "click"}));
    EXPECT_TRUE(channel.isIdle());
}

TEST_F(ClockMedia, ChannelComesBackIdleForAFileItCannotRead) {
    media::SoundChannel channel;
    int done = 0;
    channel.setOnSoundFinished([&](const QString&) { ++done; });
    channel.play(QStringLiteral("/no/such/sound.mp3"));
    // A file without a readable length is given this stand-by duration. It then ends and reports
    // like any other sound, so it cannot block the channel for good.
    advance(media::SoundChannel::UNKNOWN_LENGTH_MS);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(channel.isIdle());
}

TEST_F(ClockMedia, ChannelStopDropsTheQueueWithoutReporting) {
    media::SoundChannel channel;
    int done = 0;
    channel.setOnSoundFinished([&](const QString&) { ++done; });
    channel.play(soundFile("alarm"));
    channel.play(soundFile("click"));
    channel.stop();
    // Five seconds is longer than both sounds together, so an end timer that survived stop() would
    // show up in the count.
    advance(5000);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(channel.isIdle());
    channel.play(soundFile("click"));
    advance(media::soundDurationMs(soundFile("click")));
    EXPECT_EQ(done, 1) << "a stopped channel takes new sounds";
}

TEST_F(ClockMedia, PoolOverlapsSevenSoundsAndQueuesTheRestOnTheLastChannel) {
    media::SoundPool pool(7);
    QList<int> channelOf;
    // The sounds overlap because no time passes between the calls. The returned pointer is
    // compared with each channel to find its index, which shows that the pool fills from channel 0
    // upwards.
    for (int i = 0; i < 7; ++i) {
        media::SoundChannel* c = pool.play(soundFile("alarm")); // 835 ms
        for (int k = 0; k < pool.size(); ++k)
            if (pool.channel(k) == c) channelOf << k;
    }
    EXPECT_EQ(channelOf, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pool.playingCount(), 7);

    QStringList lastChannel;
    // The handler is set after the alarm has started and still hears its end, because the channel
    // looks it up when a sound finishes.
    pool.channel(6)->setOnSoundFinished([&](const QString& p) { lastChannel << QFileInfo(p).baseName(); });
    EXPECT_EQ(pool.play(soundFile("click")), pool.channel(6));
    EXPECT_EQ(pool.play(soundFile("popup")), pool.channel(6));
    EXPECT_EQ(pool.channel(6)->queuedCount(), 2);

    // All seven channels finish here, yet the waiting sounds stay with channel 6 and do not move
    // to one that has become free.
    advance(media::soundDurationMs(soundFile("alarm")));
    EXPECT_EQ(lastChannel, QStringList{"alarm"});
    EXPECT_TRUE(pool.channel(6)->currentFile().endsWith("click.mp3"))
        << "the waiting sound starts at the end";
    // The click takes about 78 ms, which leaves more than 300 ms for the popup to finish as well.
    advance(400);
    EXPECT_EQ(lastChannel, (QStringList{"alarm", "click", "popup"}));
    EXPECT_EQ(pool.playingCount(), 0);
    EXPECT_EQ(pool.play(soundFile("click")), pool.channel(0)) << "idle again: the first channel takes it";
}

TEST_F(ClockMedia, MusicFadesWithAQuadraticEaseOutAndReportsTheArrival) {
    media::MusicPlayer music;
    music.play(soundFile("bg_track07"), true);
    // A fade starts from the current volume, so it is set to 0 first to give the full way up to
    // 0.7.
    music.setVolume(0);
    bool arrived = false;
    music.fadeTo(0.7, 30000, [&] { arrived = true; });
    advance(15000);
    EXPECT_NEAR(music.volume(), 0.7 * 0.75, 0.01); // 1 - (1 - 0.5)^2 of the way
    EXPECT_FALSE(arrived);
    advance(15000);
    EXPECT_DOUBLE_EQ(music.volume(), 0.7);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(music.isFading());
    EXPECT_TRUE(music.isPlaying()) << "a loop goes on without end";
    // The track lasts about 8 seconds, so another minute takes it through more than seven further
    // rounds.
    advance(60000);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(ClockMedia, MusicFadeEndedEarlyNeverCompletes) {
    media::MusicPlayer music;
    music.play(soundFile("bg_track07"), true);
    // Each entry ends a running fade in a different way. The second is itself a fade that arrives
    // after 100 ms, and even then the callback of the replaced one must stay silent.
    const struct {
        const char* what;
        std::function<void()> interrupt;
    } cases[] = {
        {"setVolume", [&] { music.setVolume(0.7); }},
        {"a new fade", [&] { music.fadeTo(0.2, 100); }},
        {"stop", [&] { music.stop(); }},
    };
    for (const auto& c : cases) {
        // The track and the volume are set afresh each time, because the previous case may have
        // stopped the music or left another volume.
        music.play(soundFile("bg_track07"), true);
        music.setVolume(1);
        bool done = false;
        music.fadeTo(0, 1000, [&] { done = true; });
        // The interruption comes at 300 of 1000 ms. The following 2000 ms go well past the
        // original end, so a completion that was still pending would be seen.
        advance(300);
        c.interrupt();
        advance(2000);
        EXPECT_FALSE(done) << c.what;
    }
}

TEST_F(ClockMedia, MusicPlayedOnceEndsAfterItsLength) {
    media::MusicPlayer music;
    int finished = 0;
    music.setOnFinished([&] { ++finished; });
    const qint64 ms = media::soundDurationMs(soundFile("erscheinen"));
    music.play(soundFile("erscheinen"), false);
    // A track played once ends on the exact millisecond of its length, and isPlaying() is already
    // false when the end has been reported.
    advance(ms - 1);
    EXPECT_TRUE(music.isPlaying());
    advance(1);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(finished, 1);
    music.play(soundFile("erscheinen"), false);
    music.stop();
    advance(1000);
    EXPECT_EQ(finished, 1) << "a stopped track reports nothing";
}

TEST_F(ClockMedia, ClipHoldsItsPipelineFromTheFirstPlayToTheEndOfTheSound) {
    // SetUp switched the output off, and this test needs it on to observe the pipeline. The clock
    // remains manual, so the position still moves only with advance().
    media::setAudioOutputOverride(true); // as on a machine that can be heard
    media::AudioClip clip;
    int completed = 0;
    clip.setOnCompleted([&] { ++completed; });
    ASSERT_TRUE(clip.load(soundFile("erscheinen")));
    const qint64 ms = clip.duration();
    EXPECT_FALSE(clip.holdsPipeline()) << "a loaded clip that is not played holds no pipeline";

    // Seeking moves the position but changes neither the playing state nor the pipeline, so a
    // paused clip can be moved without taking up a decoder.
    clip.seek(ms / 2);
    EXPECT_FALSE(clip.isPlaying()) << "a paused clip stays paused when moved";
    EXPECT_EQ(clip.position(), ms / 2);
    clip.play(clip.position());
    EXPECT_TRUE(clip.holdsPipeline());
    advance(100);
    clip.seek(ms / 4);
    EXPECT_TRUE(clip.isPlaying()) << "a playing clip goes on from where it was moved";
    EXPECT_EQ(clip.position(), ms / 4);
    // After the seek to a quarter, the end lies ms - ms / 4 away, and the 100 ms played before no
    // longer count. With a length of 800 ms the seek goes to 200, and 599 + 1 ms reach the end.
    advance(ms - ms / 4 - 1);
    EXPECT_EQ(completed, 0);
    advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(clip.position(), ms) << "a clip at its end stays there";
    EXPECT_FALSE(clip.holdsPipeline()) << "played through, the pipeline is gone";

    // The clip is still loaded after playing through, so it can start again and takes a new
    // pipeline. Unloading it in the middle of playback must release that one too.
    clip.play(0);
    EXPECT_TRUE(clip.holdsPipeline());
    clip.unload();
    EXPECT_FALSE(clip.holdsPipeline()) << "an unloaded clip holds nothing";
    EXPECT_FALSE(clip.isLoaded());
}

// Real time: the decoder runs in GStreamer and reports through the event loop.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(MediaVideo, PlaysAClipThroughIntoTheDisplayTreeAndReportsItsEndOnce) {
    ASSERT_TRUE(QFile::exists(clipFile()));
    media::VideoView view(640, 1136);
    int started = 0, ended = 0;
    media::VideoView::EndReason reason{};
    view.setOnStarted([&] { ++started; });
    view.setOnEnded([&](media::VideoView::EndReason r) {
        ++ended;
        reason = r;
    });
    // Both handlers are in place before play(), so neither the start nor the end can be missed.
    view.play(QUrl::fromLocalFile(clipFile()));
    ASSERT_TRUE(waitFor([&] { return ended > 0; }, 10000)) << "the clip never ended";
    EXPECT_EQ(reason, media::VideoView::EndReason::Completed);
    EXPECT_EQ(started, 1);
    // Only a lower bound is checked, since the number of frames that reach the view depends on the
    // speed of the machine.
    EXPECT_GE(view.framesShown(), 5) << "frames of a 15 fps clip reach the main thread";
    EXPECT_EQ(view.lastFrame().size(), QSize(160, 120));
    // The picture is fitted into the view: 640 wide, centred vertically.
    const QRectF bounds = view.getChildAt(1)->getBounds(&view);
    // The 160 by 120 picture is scaled by 4 to 640 by 480. Centred in a height of 1136 it covers
    // 328 to 808, with its middle at 568.
    EXPECT_NEAR(bounds.width(), 640, 0.5);
    EXPECT_NEAR(bounds.center().y(), 568, 0.5);
    // The decoder goes with the end; the last picture stays on screen for a fade-out.
    EXPECT_FALSE(view.holdsPlayer()) << "an ended video keeps no media pipeline";
    EXPECT_TRUE(view.getChildAt(1)->visible());
    // Stopping a video that has already ended must not report a second end. The short pause gives
    // a late report time to arrive.
    view.stop();
    waitFor([] { return false; }, 100);
    EXPECT_EQ(ended, 1);
}

TEST(MediaVideo, AMissingFileFailsAndASilentSourceTimesOut) {
    {
        media::VideoView view(100, 100);
        // The optional tells "nothing reported yet" apart from every real reason, which a plain
        // enum value could not.
        std::optional<media::VideoView::EndReason> reason;
        view.setOnEnded([&](media::VideoView::EndReason r) { reason = r; });
        view.play(QUrl::fromLocalFile(QStringLiteral("/no/such/video.mp4")));
        ASSERT_TRUE(waitFor([&] { return reason.has_value(); }, 6000));
        EXPECT_EQ(*reason, media::VideoView::EndReason::Failed);
    }
    {
        // A server that takes the connection and never answers: the video never starts.
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        media::VideoView view(100, 100);
        // This test runs in real time, so the start timeout is cut to 300 ms. The limit of 6000 ms
        // below leaves plenty of room for a slow machine.
        view.setStartTimeout(300);
        std::optional<media::VideoView::EndReason> reason;
        view.setOnEnded([&](media::VideoView::EndReason r) { reason = r; });
        view.play(QUrl(QStringLiteral("http://127.0.0.1:%1/clip.mp4").arg(server.serverPort())));
        ASSERT_TRUE(waitFor([&] { return reason.has_value(); }, 6000));
        EXPECT_EQ(*reason, media::VideoView::EndReason::TimedOut);
    }
}

TEST(MediaVideo, StopReportsStoppedAndADroppedViewNeverCallsBack) {
    int calls = 0;
    media::VideoView::EndReason reason{};
    {
        media::VideoView view(100, 100);
        view.setOnEnded([&](media::VideoView::EndReason r) {
            ++calls;
            reason = r;
        });
        view.play(QUrl::fromLocalFile(clipFile()));
        // stop() reports from within the call: the count is 1 although no events have been
        // processed since play().
        view.stop();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reason, media::VideoView::EndReason::Stopped);
        EXPECT_FALSE(view.holdsPlayer()) << "a stopped video keeps no media pipeline";
    }
    {
        auto* view = new media::VideoView(100, 100);
        // The handler counts into a variable that outlives the view, so a callback after the
        // deletion would be noticed and not write to dead memory.
        view->setOnEnded([&](media::VideoView::EndReason) { ++calls; });
        view->play(QUrl::fromLocalFile(clipFile()));
        view->dispose();
        delete view;
    }
    // Events run for another 1.5 seconds, time enough for the decoder of the deleted view to
    // answer. The count must stay at the 1 from the first block.
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(calls, 1);
}

} // namespace
