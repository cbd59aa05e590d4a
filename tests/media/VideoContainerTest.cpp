// The video overlay's own rules on a machine without an audio device: the size check with its
// one retry, a damaged file, and the flow test's short videos.
#include "media/DownloadStage.h"
#include "media/PlayerStage.h"

#include "core/AssetFiles.h"
#include "media/BgMusic.h"
#include "media/VideoContainer.h"

namespace {

// Plays videos through the app's overlay and checks that each playback ends with exactly one
// callback, whether the file plays out, is damaged, is missing or is stopped. Decoding runs in
// real time and is awaited with waitFor, while the game's own timers move only through advance, so
// the tests switch between the two. Files in storage, the flow-test switch and the server address
// are set before playVideo is called. The last test runs on the download stage, where a fake
// server refuses the file.
QString clip() {
    return QStringLiteral(TEST_SOURCE_DIR "/tests/media/clip_full.mp4");
}

class VideoContainerTest : public PlayerStage {};

TEST_F(VideoContainerTest, AFileBelowTheExpectedSizeIsFetchedOnceMoreThenSkipped) {
    // Called once, outside the loop: begin() adds a listener for the log lines, and a second one
    // would record each message twice.
    begin();
    const struct {
        qint64 bytes;
        // Tells whether the size check lets the file through to the player, not whether it plays:
        // the content is filler in both cases.
        bool played;
    } cases[] = {{VideoContainer::MIN_SIZE_EXPECTED - 1, false}, {VideoContainer::MIN_SIZE_EXPECTED, true}};
    for (const auto& c : cases) {
        playerFiles::resetReports();
        // The log is shared by both passes; uncleared, the second would hold two messages and fail
        // the comparison.
        flowLog.clear();
        flowTest(true);
        storeFile("assets/video/cut.mp4", QByteArray(c.bytes, '\x02'));
        int calls = 0;
        app->playVideo("cut", [&] { ++calls; });
        auto* video = static_cast<VideoContainer*>(app->videoContainer());
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(calls, 0) << c.bytes << ": not inside the call";
        ASSERT_TRUE(waitFor([&] { return calls > 0; })) << c.bytes;
        EXPECT_EQ(calls, 1) << c.bytes;
        EXPECT_EQ(countOnOverlay<VideoContainer>(), 0) << c.bytes;
        // Both files are no video: the short one is never handed to the player, the other fails.
        EXPECT_EQ(flowLog, QStringList{"VideoContainer file is damaged: cut"}) << c.bytes;
        // One more step of the clock would bring out a second callback left over from the retry.
        if (!c.played) {
            advance(0);
            EXPECT_EQ(calls, 1) << "the retry ends with the one callback";
        }
    }
}

TEST_F(VideoContainerTest, TheRetryCountsUpOnceForAMissingFile) {
    begin();
    int calls = 0;
    app->playVideo("nowhere.mp4", [&] { ++calls; });
    // The overlay is destroyed when it ends, so it is watched through a QPointer, which also
    // proves at the end that it is gone.
    QPointer<media::VideoView> view = app->videoContainer();
    ASSERT_TRUE(view);
    EXPECT_EQ(static_cast<VideoContainer*>(view.data())->retryOnError(), 1)
        << "one more download was asked for";
    EXPECT_TRUE(view->source().isEmpty()) << "nothing handed to the player";
    advance(0);
    advance(0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(view.isNull());
}

TEST_F(VideoContainerTest, DuringTheFlowTestAVideoEndsTwoSecondsAfterItBegan) {
    copyIntoStorage(clip(), "assets/video/clip.mp4");
    begin();
    app->startMusic();
    // Gives the music time to reach its full volume, the 0.7 it must return to after the video.
    advance(30000);
    flowTest(true);
    int calls = 0;
    app->playVideo("clip.mp4", [&] { ++calls; });
    QPointer<media::VideoView> view = app->videoContainer();
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume(), 0) << "silent while the video plays";
    // Also stops waiting when the overlay is already gone, so an early end fails at once on the
    // next line instead of running into the timeout.
    ASSERT_TRUE(waitFor([&] { return !view || view->hasStarted(); }));
    ASSERT_TRUE(view) << "ended before it began";
    // The clock is moved by exactly the flow test's limit, counted from the start of playback that
    // was just awaited.
    advance(VideoContainer::ABLAUFTEST_VIDEO_MS);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume(), 0.7);
}

TEST_F(VideoContainerTest, ComingBackToTheAppResumesAPausedVideo) {
    copyIntoStorage(clip(), "assets/video/clip.mp4");
    begin();
    int calls = 0;
    app->playVideo("clip", [&] { ++calls; });
    auto* video = static_cast<VideoContainer*>(app->videoContainer());
    // The callback count is tested first on purpose: once the video has ended the plain pointer
    // may no longer be valid, and the short circuit keeps it from being used. The assertion after
    // each wait guards the calls that follow in the same way.
    ASSERT_TRUE(waitFor([&] { return calls > 0 || video->isPlaying(); }));
    ASSERT_EQ(calls, 0);
    video->pauseVideo();
    ASSERT_TRUE(waitFor([&] { return calls > 0 || !video->isPlaying(); }));
    ASSERT_EQ(calls, 0);
    video->startVideo();
    ASSERT_TRUE(waitFor([&] { return calls > 0; })) << "it plays on to its end";
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// The second day's video is a download; the game ships the same file, so a player without a
// server, or one whose download failed, still sees it.
class ListedVideoTest : public DownloadStage {};

TEST_F(ListedVideoTest, AListedVideoThatHasNotComePlaysTheCopyTheGameShips) {
    run("INSERT INTO backgroundloads (day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES (2, 0, 'video', 'story_cellar.mp4', '153591', 'notloaded', 'default', 0, 'default')");
    // The server answers with 404, so the listed file can never arrive and the shipped copy is all
    // that is left.
    server.setReply("backgroundloads/video/default/ep2/story_cellar.mp4",
                    testsupport::FakeReply::file("gone").withStatus(404));
    startDownloads();
    const QString shipped = assetFiles::shipped("assets/video/story_cellar.mp4");
    ASSERT_FALSE(shipped.isEmpty()) << "the game ships the cellar video";
    // Offline has to come first: the server's count adds up over both passes, and requests made by
    // the online pass would break the expected 0.
    for (bool offline : {true, false}) {
        Config::getInstance()->setUrl(offline ? QString() : server.baseUrl());
        int calls = 0;
        app->playVideo("story_cellar", [&] { ++calls; });
        auto* video = static_cast<VideoContainer*>(app->videoContainer());
        ASSERT_NE(video, nullptr);
        ASSERT_TRUE(waitFor([&] { return !video->resolvedFile().isEmpty() || calls > 0; })) << offline;
        EXPECT_EQ(video->resolvedFile(), shipped) << (offline ? "offline" : "after a failed download");
        EXPECT_EQ(video->retryOnError(), 0) << "nothing counts as missing";
        const int asked = server.count("backgroundloads/video/default/ep2/story_cellar.mp4");
        if (offline)
            EXPECT_EQ(asked, 0);
        else
            EXPECT_GE(asked, 1) << "with a server it is downloaded first";
        // Ends the playback by hand; the callback has come after the next step of the clock, so
        // the next pass starts with this one finished.
        app->videoContainer()->stop();
        advance(0);
        EXPECT_EQ(calls, 1);
    }
}

} // namespace
