// The video overlay's own rules on a machine without an audio device: the size check with its
// one retry, a damaged file, and the flow test's short videos.
#include "media/PlayerStage.h"

#include "media/BgMusic.h"
#include "media/VideoContainer.h"

namespace {

QString clip() {
    return QStringLiteral(TEST_SOURCE_DIR "/tests/media/clip_full.mp4");
}

class VideoContainerTest : public PlayerStage {};

TEST_F(VideoContainerTest, AFileBelowTheExpectedSizeIsFetchedOnceMoreThenSkipped) {
    begin();
    const struct {
        qint64 bytes;
        bool played;
    } cases[] = {{VideoContainer::MIN_SIZE_EXPECTED - 1, false}, {VideoContainer::MIN_SIZE_EXPECTED, true}};
    for (const auto& c : cases) {
        playerFiles::resetReports();
        flowLog.clear();
        flowTest(true);
        storeFile("assets/video/cut.mp4", QByteArray(c.bytes, '\x02'));
        int calls = 0;
        app->playVideo("cut", [&] { ++calls; });
        auto* video = static_cast<VideoContainer*>(app->videoContainer.data());
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(calls, 0) << c.bytes << ": not inside the call";
        ASSERT_TRUE(waitFor([&] { return calls > 0; })) << c.bytes;
        EXPECT_EQ(calls, 1) << c.bytes;
        EXPECT_EQ(countOnOverlay<VideoContainer>(), 0) << c.bytes;
        // Both files are no video: the short one is never handed to the player, the other fails.
        EXPECT_EQ(flowLog, QStringList{"VideoContainer file is damaged: cut"}) << c.bytes;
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
    QPointer<media::VideoView> view = app->videoContainer;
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
    advance(30000);
    flowTest(true);
    int calls = 0;
    app->playVideo("clip.mp4", [&] { ++calls; });
    QPointer<media::VideoView> view = app->videoContainer;
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume, 0) << "silent while the video plays";
    ASSERT_TRUE(waitFor([&] { return !view || view->hasStarted(); }));
    ASSERT_TRUE(view) << "ended before it began";
    advance(VideoContainer::ABLAUFTEST_VIDEO_MS);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(app->bgMusic()->current_volume, 0.7);
}

TEST_F(VideoContainerTest, ComingBackToTheAppResumesAPausedVideo) {
    copyIntoStorage(clip(), "assets/video/clip.mp4");
    begin();
    int calls = 0;
    app->playVideo("clip", [&] { ++calls; });
    auto* video = static_cast<VideoContainer*>(app->videoContainer.data());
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
