// The download screen and the start-of-day gate: the bar's count, percentage and fill as the day
// downloads, the report once the queue has finished, the tips in turn, the statistics, the
// connection state with its cancel button, and the gate that holds the player until the day is in.
#include "DownloadStage.h"

#include "media/Bgload.h"
#include "media/BgloadWrapper.h"
#include "media/ScrollImage.h"
#include "platform/display/Button.h"
#include "platform/display/TextField.h"

#include "core/NetworkUtil.h"

namespace {

// Tests the full download screen and the gate that puts it in front of the player. SetUp stores
// the texts and switches the statistics on; sixPictures then lists a day of files, of which the
// first three are held by the server so that the screen can be looked at half way. A screen is
// created, added to the app and then started with startBgload, in that order, and it may report
// while it is being added if the day is complete. At the gate the app does these steps itself and
// tells the result through an event.
const QByteArray kPicture = QByteArray("JPEGDATA") + QByteArray(30000, 'p');

// Reports that the check is supported but the network is not reachable, so the offline state can
// be tested whatever the machine's real connection is.
class OfflineService : public device::NetworkService {
public:
    bool supported() const override { return true; }
    bool isReachable() const override { return false; }
    bool isWWAN() const override { return false; }
};

class BgloadWrapperTest : public DownloadStage {
protected:
    // The base class has to set up first, because the statements below need its database.
    void SetUp() override {
        DownloadStage::SetUp();
        run("INSERT INTO texts (identifier, language, text) VALUES "
            "('wird geladen', 'de', 'Wird geladen'),"
            "('Verbindungsfehler', 'de', 'Keine Verbindung'),"
            "('bgload_text_1', 'de', 'Tipp: Stell den Ton an. Manche Nachrichten hört man besser, als man "
            "sie liest.'),"
            "('bgload_text_2', 'de', 'Tipp: Deine Antworten verändern, wem du vertrauen kannst.')");
        // Without this setting the test of the statistics would depend on the default in the
        // database.
        run("UPDATE settings SET stats_backgroundloads = 1");
    }
    // Six preload pictures of day 1; the first three are held by the server until released.
    void sixPictures() {
        for (int i = 1; i <= 6; ++i) {
            // %1 stands for the same number everywhere, as arg replaces all its occurrences:
            // bild1.jpg has id 1 and sort 1. The sort keeps the held files 1 to 3 at the front of
            // the queue. 30008 is the true size, 8 letters plus 30000 bytes.
            run(QStringLiteral(
                    "INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, "
                    "lang, loadtries, gender) VALUES (%1, 1, %1, 'picture', 'bild%1.jpg', '30008', "
                    "'notloaded', 'default', 0, 'default')")
                    .arg(i)
                    .toUtf8()
                    .constData());
            const QString path = QStringLiteral("backgroundloads/picture/default/ep1/bild%1.jpg").arg(i);
            if (i <= 3)
                server.setReply(path, testsupport::FakeReply::file(kPicture).stalled());
            else
                server.serveFile(path, kPicture);
        }
    }
    QList<bool> reports;
};

TEST_F(BgloadWrapperTest, TheScreenShowsTheDaysProgressAndReportsTheEnd) {
    sixPictures();
    startDownloads();
    auto* screen = new BgloadWrapper(
        1, "default", [this](bool ok) { reports << ok; }, false);
    app->addChild(screen);
    ASSERT_NE(screen->bar(), nullptr);
    ASSERT_NE(screen->bar()->countLabel(), nullptr) << "the day misses files: the bar is built";
    EXPECT_EQ(screen->title()->text(), "WIRD GELADEN");
    screen->startBgload();

    // One is taken and held; five wait: 1 of 6, a sixth of the bar.
    ASSERT_TRUE(waitFor([&] { return server.stalledCount() == 1; }));
    Bgload* bar = screen->bar();
    EXPECT_EQ(bar->countLabel()->text(), "1/6");
    EXPECT_EQ(bar->percentLabel()->text(), "17%");
    // The fill follows the rounded percentage. One of six is 16.67%, shown as 17%, so the bar is
    // uncovered to 0.17 of its width and not to a sixth.
    EXPECT_NEAR(bar->fill()->clipMaskRight(), Bgload::BGLOADBAR_WIDTH * 0.17, 1e-9);
    EXPECT_EQ(bar->cancelButton()->alpha(), 0) << "no cancel button from the start at the gate";
    advance(2000);
    EXPECT_NEAR(screen->tip()->alpha(), 1, 1e-9) << "the first tip is in after 1.2 + 0.8 s";
    EXPECT_EQ(screen->tip()->text(),
              "Tipp: Stell den Ton an. Manche Nachrichten hört man besser, als man sie liest.");
    screenshot("download_screen");
    EXPECT_TRUE(reports.isEmpty());

    // The held files are let go one after the other, as each is asked for.
    ASSERT_TRUE(waitFor([&] {
        server.releaseStalled();
        return !reports.isEmpty();
    }));
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_EQ(bar->countLabel()->text(), "6/6");
    EXPECT_EQ(bar->percentLabel()->text(), "100%");
    EXPECT_EQ(storedFiles().size(), 6);
    EXPECT_TRUE(app->backgroundloadsModel()->hasDayFinishedLoading(1));
    // Statistics: every second record reaches the server, each with the file it tells of.
    ASSERT_TRUE(waitFor([&] { return server.count("stats/saveStatsBackgroundloads") > 0; }));
    // The request carries the file's record as a nested object under fileToLoad. The record's
    // callback entry is left out of what is sent.
    const QJsonObject first = server.requestsFor("stats/saveStatsBackgroundloads").first().data.toObject();
    EXPECT_EQ(first.value("kind").toString(), "file_finished");
    EXPECT_TRUE(first.value("fileToLoad").toObject().value("filename").toString().startsWith("bild"));
    EXPECT_FALSE(first.value("fileToLoad").toObject().contains("callback"));
    EXPECT_TRUE(first.contains("time_passed"));
    EXPECT_TRUE(first.contains("stats_id"));
    testsupport::spinFor(50);
    EXPECT_EQ(reports.size(), 1) << "called back once";
}

TEST_F(BgloadWrapperTest, TheTipsTakeTurnsAndStartOver) {
    sixPictures();
    startDownloads();
    // The callback is empty, since this test looks at the tips and never lets the day finish.
    auto* screen = new BgloadWrapper(1, "default", {}, false);
    app->addChild(screen);
    screen->startBgload();
    EXPECT_EQ(screen->currentTipIndex(), 0);
    advance(8800);
    EXPECT_EQ(screen->currentTipIndex(), 1) << "a new tip every 8.8 s";
    EXPECT_EQ(screen->tip()->text(), "Tipp: Deine Antworten verändern, wem du vertrauen kannst.");
    // Ten more turns after the first make eleven, and the index goes from 0 through 10 back to 0.
    // The length of the round does not depend on the texts stored, as SetUp writes just two.
    for (int i = 0; i < 10; ++i)
        advance(8800);
    EXPECT_EQ(screen->currentTipIndex(), 0) << "after the eleventh the first again";
    // The queue is stopped before the held reply is let go, so that its end does not start the
    // next file.
    loader()->stopLoading();
    server.releaseStalled();
}

TEST_F(BgloadWrapperTest, ADayWithNothingMissingReportsWhileItIsAdded) {
    startDownloads();
    // The callback has to be complete here already: with no rows for the day, it runs inside
    // addChild.
    auto* screen = new BgloadWrapper(
        1, "default", [this](bool ok) { reports << ok; }, false);
    app->addChild(screen);
    EXPECT_EQ(reports, QList<bool>{true}) << "before startBgload";
    EXPECT_EQ(screen->bar()->countLabel(), nullptr) << "the bar builds nothing";
}

TEST_F(BgloadWrapperTest, OfflineTheBarSaysSoAndOffersItsCancelButton) {
    sixPictures();
    startDownloads();
    // Replaced before the screen is created, so the bar finds the network away from its very first
    // step.
    app->setNetworkUtility(new NetworkUtil(app, std::make_unique<OfflineService>()));
    auto* screen = new BgloadWrapper(
        1, "default", [this](bool ok) { reports << ok; }, false);
    app->addChild(screen);
    screen->startBgload();
    Bgload* bar = screen->bar();
    // The connection text takes the place of the count, and no file is started although six are
    // due.
    EXPECT_EQ(bar->countLabel()->text(), "Keine Verbindung");
    EXPECT_EQ(bar->percentLabel()->text(), "");
    EXPECT_EQ(loader()->runningCount(), 0);
    advance(300);
    EXPECT_NEAR(bar->cancelButton()->alpha(), 1, 1e-9) << "shown while the network is away";
    // Checked first because a tap on a button that takes no touches would do nothing, and the
    // missing report would then be hard to explain.
    ASSERT_TRUE(bar->cancelButton()->touchable());
    screenshot("download_screen_offline");
    stage()->tap(centreOf(bar->cancelButton()));
    EXPECT_EQ(reports, QList<bool>{false});
    EXPECT_TRUE(loader()->queued().isEmpty()) << "the cancel stopped the queue";
    // The test created this object and removes it again. The hub still holds the old pointer after
    // the delete, so it is set to null before the fixture takes the app down.
    delete app->networkUtility();
    app->setNetworkUtility(nullptr);
}

TEST_F(BgloadWrapperTest, TheGateHoldsThePlayerUntilTheDayIsIn) {
    run("INSERT INTO backgroundloads (id, day, sort, filetype, filename, filesize, status, lang, loadtries, "
        "gender) "
        "VALUES (1, 1, 0, 'picture', 'tor.jpg', '30008', 'notloaded', 'default', 0, 'default')");
    server.serveFile("backgroundloads/picture/default/ep1/tor.jpg", kPicture);
    startDownloads();
    QList<QVariant> needed;
    app->addEventListener(App::BGLOAD_NEEDED, [&](const display::Event& e) { needed << e.data; });
    // True means that the player has to wait, and the call has already put up the download screen.
    // The listener above is registered first so that it sees the end.
    ASSERT_TRUE(app->checkBackgroundload()) << "the day misses a preload file";
    ASSERT_TRUE(app->bgloadWrapper());
    EXPECT_EQ(app->bgloadWrapper()->parent(), app) << "on the hub, above the layers";
    advance(400); // faded in: the screen starts
    ASSERT_TRUE(waitFor([&] { return !needed.isEmpty(); }));
    EXPECT_FALSE(needed[0].isValid()) << "a success carries no day";
    EXPECT_FALSE(app->bgloadFailed());
    EXPECT_EQ(stored("assets/picture/tor.jpg"), kPicture);
    // Asked again after the download, the same check returns false and lets the player through.
    EXPECT_FALSE(app->checkBackgroundload()) << "the day is in now";
}

} // namespace
