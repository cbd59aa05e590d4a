// The download bar and the inline download: counts, percentage and fill, the cancel button's
// timing, the callback once, the inline bar's own files and its connection hint.
#include "DownloadStage.h"

#include "frame/Popup.h"
#include "media/Bgload.h"
#include "media/BgloadInline.h"
#include "media/ScrollImage.h"
#include "media/VideoContainer.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"
#include "storyview/Episodeinfo.h"

namespace {

// Tests the two download bars together with the queue, the fake server, the episode page and the
// video player. A test writes its rows, starts the queue with startDownloads, then adds a bar and
// starts it. Two kinds of waiting alternate: advance moves animations and timers, while waitFor
// lets requests and replies come through until a condition holds. Replies marked as stalled stay
// on the server until releaseStalled, which makes the state between two files visible. The content
// here is 20000 bytes long, the filesize written in most rows.
const QByteArray kFile = QByteArray(20000, 'b');

class BgloadTest : public DownloadStage {
protected:
    // Four preload pictures of day 1, all held by the server until released.
    void fourHeldPictures() {
        for (int i = 1; i <= 4; ++i) {
            run(QStringLiteral(
                    "INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, "
                    "lang, loadtries, gender) VALUES (%1, 1, 0, 'picture', 'p%1.jpg', '20000', "
                    "'notloaded', 'default', 0, 'default')")
                    .arg(i)
                    .toUtf8()
                    .constData());
            server.setReply(QStringLiteral("backgroundloads/picture/default/ep1/p%1.jpg").arg(i),
                            testsupport::FakeReply::file(kFile).stalled());
        }
    }
    // Collects the result of every callback, so the tests can check the value and also how often
    // it came.
    QList<bool> reports;
};

TEST_F(BgloadTest, ProgressShowsCountPercentageAndFill) {
    fourHeldPictures();
    startDownloads();
    // Nothing is reported or built by the constructor alone. The bar looks at its day when it is
    // added to the overlay, and startBgload follows as a separate step.
    auto* bar = new Bgload(1, "default", [this](bool ok) { reports << ok; });
    app->addOverlay(bar);
    ASSERT_NE(bar->countLabel(), nullptr);
    bar->startBgload("default", 1, true);
    // The file being fetched already counts, so the bar reads 1/4 before anything has arrived.
    EXPECT_EQ(bar->countLabel()->text(), "1/4") << "the queue starts one file at a time";
    EXPECT_EQ(bar->percentLabel()->text(), "25%");
    // 273 is the full width of the bar, so 25% uncovers 68.25 of it.
    EXPECT_NEAR(bar->fill()->clipMaskRight(), 273 * 0.25, 1e-9) << "a quarter of the bar";
    advance(1400);
    EXPECT_EQ(bar->cancelButton()->alpha(), 0) << "the cancel button waits 1.5 s";
    // 1800 ms have passed now, which is the wait of 1500 ms plus 300 ms for the button to fade in.
    advance(400);
    EXPECT_NEAR(bar->cancelButton()->alpha(), 1, 1e-9);
    EXPECT_TRUE(bar->cancelButton()->touchable());
    // Each end starts the next file; the next record that finds the network reachable hides
    // the button again.
    for (int taken = 2; taken <= 4; ++taken) {
        // Waits until the next request is really held. A release before that would find nothing to
        // let go, and the count would stay where it is.
        ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 1; })) << taken;
        server.releaseStalled();
        ASSERT_TRUE(waitFor([&] { return bar->countLabel()->text() == QString("%1/4").arg(taken); }))
            << bar->countLabel()->text().toStdString();
    }
    advance(300);
    EXPECT_EQ(bar->cancelButton()->alpha(), 0);
    // The loop released three files and brought the count to 4/4, but the fourth is still on its
    // way. The callback may come after this last release and not at 4/4.
    ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 1; }));
    server.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QList<bool>{true});
    // Starting again when everything is in calls back no second time.
    bar->startBgload();
    // Gives a late second callback time to arrive before the number of reports is checked.
    testsupport::spinFor(30);
    EXPECT_EQ(reports.size(), 1);
}

// No rows are written, so day 1 misses nothing. The callback comes while the bar is being added,
// which means that the caller must be ready for it before addOverlay.
TEST_F(BgloadTest, ACompleteDayCallsBackAtOnceAndBuildsNothing) {
    startDownloads();
    auto* bar = new Bgload(1, "default", [this](bool ok) { reports << ok; });
    app->addOverlay(bar);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_EQ(bar->countLabel(), nullptr);
    EXPECT_EQ(bar->numChildren(), 0);
}

TEST_F(BgloadTest, TheInlineBarHintsAtTheConnectionAfter15sAndOnATap) {
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) "
        "VALUES (1, 2, 50, 'sound', 'anruf.mp3', '20000', 'notloaded', 'de', 0, 'default')");
    server.setReply("backgroundloads/sound/de/ep2/anruf.mp3", testsupport::FakeReply::file(kFile).stalled());
    run("INSERT INTO texts (identifier, language, text) VALUES ('connection_needed', 'de', 'Verbindung "
        "nötig')");
    startDownloads();
    bool done = false;
    // The inline bar takes a list of file names instead of a day, so it waits for anruf.mp3
    // whatever else is due.
    auto* bar = new BgloadInline({"anruf.mp3"}, 200, "de", [&](bool ok) { done = ok; });
    app->addOverlay(bar);
    bar->startBgload();
    EXPECT_EQ(loader()->runningCount(), 1);
    advance(14900);
    // The hub may have no popup yet, or may keep one that is off the stage. Both count as no hint.
    EXPECT_TRUE(!app->popup() || !app->popup()->isOnStage());
    // 14900 + 100 ms reaches the 15 s exactly.
    advance(100);
    ASSERT_TRUE(app->popup());
    EXPECT_TRUE(app->popup()->isOnStage()) << "the hint after 15 s";
    // Takes the first hint away, so that the popup found after the tap must have been opened by
    // the tap.
    app->hidePopup();
    stage()->tap(centreOf(bar));
    EXPECT_TRUE(app->popup()->isOnStage()) << "and at a tap";
    app->hidePopup();
    ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 1; }));
    server.releaseStalled();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(bar->filesLoaded(), 1);
    // The record is a German sound, so it is stored under its plain name although it came from a
    // de folder on the server.
    EXPECT_EQ(stored("assets/sound/anruf.mp3"), kFile);
    EXPECT_GE(bar->timePassed(), 15000);
}

TEST_F(BgloadTest, AnInlineBarForNothingListedIsDoneAtOnce) {
    startDownloads();
    bool done = false;
    // Neither name is in the list, so there is nothing to wait for and the callback comes during
    // startBgload, before any time passes.
    auto* bar = new BgloadInline({"nirgends.png", "nirgends.jpg"}, 60, "de", [&](bool ok) { done = ok; });
    app->addOverlay(bar);
    bar->startBgload();
    EXPECT_TRUE(done);
    // Past the 15 s of the connection hint, which must not appear once the bar is done.
    advance(20000);
    EXPECT_TRUE(!app->popup() || !app->popup()->isOnStage()) << "no hint once done";
}

TEST_F(BgloadTest, TheEpisodePageWaitsForItsDaysBar) {
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) "
        "VALUES (1, 1, 0, 'video', 'intro.mp4', '20000', 'notloaded', 'default', 0, 'default')");
    server.serveFile("backgroundloads/video/default/ep1/intro.mp4", kFile);
    startDownloads();
    QList<QVariant> needed;
    // Registered before the page exists, so the event cannot be missed. Its data tells the
    // outcome: an invalid value stands for success.
    app->addEventListener(App::BGLOAD_NEEDED, [&](const display::Event& e) { needed << e.data; });
    auto* page = new Episodeinfo();
    app->bottomLayer()->addChild(page);
    page->setEpisode(1);
    page->show();
    // The page itself finds out that the day is incomplete. It then builds the download group and
    // hides the start button until the file is in.
    ASSERT_NE(page->downloadGroup(), nullptr) << "the day misses a file";
    EXPECT_FALSE(page->startButton()->visible());
    EXPECT_EQ(page->downloadGroup()->alpha(), 0);
    advance(800); // faded in: the bar starts
    ASSERT_TRUE(waitFor([&] { return !needed.isEmpty(); }));
    EXPECT_FALSE(needed[0].isValid()) << "the day came in";
    EXPECT_TRUE(page->startButton()->visible());
    EXPECT_FALSE(page->downloadGroup()->visible());
    EXPECT_EQ(stored("assets/video/intro.mp4"), kFile);
}

// The story names its videos without ".mp4"; the download list has them with it.
TEST_F(BgloadTest, AVideoNamedWithoutItsExtensionIsFetchedByItsListedName) {
    // A real clip and not filler bytes, because the video player opens the file once it has been
    // stored.
    QFile clip(QStringLiteral(TEST_SOURCE_DIR "/tests/media/clip_full.mp4"));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES (1, 1, 0, 'video', 'keller.mp4', '100900', 'notloaded', 'default', 0, 'default')");
    server.serveFile("backgroundloads/video/default/ep1/keller.mp4", bytes);
    startDownloads();
    int calls = 0;
    app->playVideo("keller", [&] { ++calls; });
    auto* video = static_cast<VideoContainer*>(app->videoContainer());
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->inlineDownload(), nullptr) << "the listed file is downloaded first";
    // The second condition ends the wait if the player gives up and calls back without a file. The
    // checks below then fail at once instead of after the full waiting time.
    ASSERT_TRUE(waitFor([&] { return !video->resolvedFile().isEmpty() || calls > 0; }));
    EXPECT_EQ(stored("assets/video/keller.mp4"), bytes);
    EXPECT_TRUE(video->resolvedFile().endsWith("assets/video/keller.mp4"));
    EXPECT_EQ(video->retryOnError(), 0) << "found at the first look";
    EXPECT_TRUE(app->backgroundloadsModel()->isFileLoaded("keller.mp4", "de"));
    // Stopping the video is what calls back here, and it must happen exactly once.
    video->stopVideo();
    EXPECT_EQ(calls, 1);
}

// Played without any game server, a listed file can never come: the inline bar answers at once
// instead of waiting for ever, the host goes on without the file, and the record stays due for a
// start with a server.
TEST_F(BgloadTest, WithoutAServerTheInlineBarAnswersAtOnceAndTheVideoGoesOn) {
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) VALUES (1, 1, 0, 'video', 'keller.mp4', '100900', 'notloaded', 'default', 0, 'default'), "
        "(2, 1, 0, 'sound', 'anruf.mp3', '20000', 'notloaded', 'de', 0, 'default')");
    startDownloads();
    // The address is taken away after the start, before the bar and the video ask for their files.
    Config::getInstance()->setUrl(QString());
    bool done = false;
    auto* bar = new BgloadInline({"anruf.mp3"}, 200, "de", [&](bool ok) { done = ok; });
    app->addOverlay(bar);
    bar->startBgload();
    EXPECT_TRUE(done);
    int calls = 0;
    app->playVideo("keller", [&] { ++calls; });
    // A QPointer becomes null when its object is deleted, so the check further down can show that
    // the view is gone without touching freed memory.
    QPointer<media::VideoView> view = app->videoContainer();
    ASSERT_TRUE(view);
    // Steps of zero length let postponed work run without any time passing. The story must go on
    // within four of them and not after some timeout.
    for (int i = 0; i < 4 && calls == 0; ++i)
        advance(0);
    EXPECT_EQ(calls, 1) << "the story goes on without the video";
    EXPECT_TRUE(view.isNull());
    advance(20000);
    EXPECT_TRUE(!app->popup() || !app->popup()->isOnStage()) << "no hint";
    EXPECT_TRUE(server.requests().isEmpty());
    // Both records are still found as files to fetch, so giving up has marked neither as loaded.
    EXPECT_EQ(app->backgroundloadsModel()->getFilesByFilenames({"keller.mp4", "anruf.mp3"}, "de").size(), 2);
    EXPECT_EQ(loader()->runningCount(), 0);
}

} // namespace
