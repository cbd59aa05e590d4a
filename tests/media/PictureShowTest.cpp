// The full-screen picture viewer: its fitting rules, the opening from the tapped size and the
// closing back to it, markers and description, the files it looks for, and what a missing or
// damaged file and the flow test do.
#include "media/PlayerStage.h"

#include "media/PictureShow.h"
#include "media/PictureShowMarker.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace {

// Opens the viewer through the app, as a tap on a preview would, and follows it on the manual
// clock: the picture comes in with the first step, grows for 300 ms, and shrinks for 300 ms when
// closed. The callback counts in closed when the shrink is over, and the viewer is deleted one
// step later. The fitting rule and the file search are static functions and are tested from tables
// without a viewer.
class PictureShowTest : public PlayerStage {
protected:
    PictureShow* open(const QVariantMap& data, double w = 100, double h = 100) {
        // The counter starts again for each viewer opened here, so a test that adds up several
        // closes has to call the app itself.
        closed = 0;
        app->showFullscreenPicture(data, w, h, [this] { ++closed; });
        // The result is null if the app holds no viewer or one of another type.
        return dynamic_cast<PictureShow*>(app->currentFullscreenPicture());
    }
    static QRectF onStage(const display::DisplayObject* obj) { return obj->getBounds(nullptr); }
    int closed = 0;
};

TEST_F(PictureShowTest, PicturesFitTheScreenAndWideOnesTurnUnlessUpright) {
    // The expected sizes are those before the turn. 1200 x 600 is fitted into 1136 x 640 with the
    // smaller factor 1136 / 1200, giving 1136 x 568, and then turned. Small pictures are enlarged:
    // 630 x 1000 grows by 640 / 630 to 640 x 1015.873.
    const struct {
        double w, h;
        bool vertical;
        double tw, th, rotation;
    } cases[] = {
        {600, 1200, false, 568, 1136, 0},   {1200, 600, false, 1136, 568, -1.57},
        {1200, 600, true, 640, 320, 0},     {800, 800, false, 1136, 1136 * 1.0, -1.57},
        {800, 800, true, 640, 640, 0},      {1136, 800, false, 908.8, 640, -1.57},
        {200, 2000, false, 113.6, 1136, 0}, {630, 1000, false, 640, 1015.873, 0},
    };
    for (const auto& c : cases) {
        double tw = 0, th = 0, rotation = 0;
        PictureShow::fitSize(c.w, c.h, 640, 1136, c.vertical, &tw, &th, &rotation);
        double etw = c.tw, eth = c.th;
        // For the square these values replace the ones in the table: the turned box is 1136 x 640,
        // so the factor is 640 / 800 = 0.8 and both sides become 640, still with the rotation.
        if (c.w == 800 && c.h == 800 && !c.vertical) etw = 640, eth = 640; // a square counts as wide
        EXPECT_NEAR(tw, etw, 0.01) << c.w << "x" << c.h << " " << c.vertical;
        EXPECT_NEAR(th, eth, 0.01) << c.w << "x" << c.h << " " << c.vertical;
        EXPECT_DOUBLE_EQ(rotation, c.rotation) << c.w << "x" << c.h << " " << c.vertical;
    }
}

TEST_F(PictureShowTest, GrowsFromTheTappedSizeAndShrinksBackWhenTapped) {
    storePicture("assets/picture/tatort.png", 600, 1200);
    begin();
    PictureShow* viewer = open({{"filename", "tatort"}});
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parent(), app->middleLayer());
    advance(0);
    ASSERT_NE(viewer->picture(), nullptr);
    // The picture is 600 x 1200 but starts in the shape of the tapped preview, so its proportions
    // change while it grows.
    EXPECT_NEAR(onStage(viewer->picture()).width(), 100, 0.01) << "a 100 x 100 rectangle at first";
    EXPECT_NEAR(onStage(viewer->picture()).height(), 100, 0.01);
    EXPECT_EQ(onStage(viewer->picture()).center(), QPointF(320, 568));
    advance(300);
    EXPECT_NEAR(onStage(viewer->picture()).width(), 568, 0.01);
    EXPECT_NEAR(onStage(viewer->picture()).height(), 1136, 0.01);
    advance(200);
    QPointer<PictureShow> guard(viewer);
    tap(QPointF(320, 300));
    EXPECT_EQ(closed, 0);
    // Half of the shrink is over: smaller than full size, not yet back at 100, and the callback
    // has not come.
    advance(150);
    EXPECT_GT(onStage(viewer->picture()).width(), 100);
    advance(150);
    EXPECT_EQ(closed, 1) << "once it has shrunk back";
    // The callback runs while the viewer still exists; the deletion needs this further step.
    advance(0);
    EXPECT_TRUE(guard.isNull()) << "and it is gone";
    EXPECT_TRUE(app->currentFullscreenPicture() == nullptr);
    EXPECT_EQ(assets()->useCount("tatort"), 0) << "the picture's texture was released";
}

TEST_F(PictureShowTest, MarkersSitOnTheirPointsAndTakeTheTapsThatLandOnThem) {
    storePicture("assets/picture/karte.png", 1000, 500);
    begin();
    // Flags and numbers arrive both as numbers and as strings, as "showmarker" and "showmarker2"
    // show, and both forms have to work.
    PictureShow* viewer = open({{"filename", "karte"},
                                {"scale_type", "vertical"},
                                {"showmarker", 1},
                                {"marker_x", 100},
                                {"marker_y", 50},
                                {"showmarker2", "1"},
                                {"marker2_x", 900},
                                {"marker2_y", 400},
                                {"marker2_rotation", "45"},
                                {"description", "Hier wurde sie zuletzt gesehen."}});
    advance(500);
    ASSERT_NE(viewer->marker(), nullptr);
    ASSERT_NE(viewer->marker2(), nullptr);
    const QRectF picture = onStage(viewer->picture());
    EXPECT_NEAR(picture.width(), 640, 0.01);
    EXPECT_NEAR(picture.height(), 320, 0.01);
    ASSERT_TRUE(viewer->marker()->markerLoaded()) << "the default marker picture";
    EXPECT_EQ(viewer->marker()->filename(), "pos-x");
    const QPointF centre = onStage(viewer->marker()->markerImage()).center();
    // Marker points are given in pixels of the picture file. 1000 x 500 is shown as 640 x 320, a
    // factor of 0.64, so the point 100, 50 lies at 64, 32.
    EXPECT_NEAR(centre.x() - picture.left(), 64, 0.01);
    EXPECT_NEAR(centre.y() - picture.top(), 32, 0.01);
    // The payload gives degrees, the display object takes radians.
    EXPECT_NEAR(viewer->marker2()->markerImage()->rotation(), 45 * 3.141592653589793 / 180, 1e-9);
    ASSERT_NE(viewer->descriptionGroup(), nullptr);
    // The description reaches its place later than the picture, so it is measured only 1.2 s after
    // opening.
    advance(700);
    EXPECT_NEAR(onStage(viewer->descriptionGroup()).bottom(), picture.bottom(), 0.5);
    EXPECT_NEAR(onStage(viewer->descriptionGroup()).left(), picture.left(), 0.5);
    screenshot("players_picture_viewer");

    tap(centre);
    // The wait is as long as a whole close, so a close started by mistake would be counted.
    advance(300);
    EXPECT_EQ(closed, 0) << "a tap on a marker does not close";
    tap(onStage(viewer->descriptionGroup()).center());
    EXPECT_EQ(viewer->marker(), nullptr) << "markers go at once";
    advance(300);
    EXPECT_EQ(closed, 1) << "a tap on the description does";
}

TEST_F(PictureShowTest, AWidePictureIsShownTurned) {
    storePicture("assets/picture/brief.png", 1200, 600, QColor(0x4a, 0x3a, 0x30));
    begin();
    PictureShow* viewer = open({{"filename", "brief"}});
    advance(500);
    EXPECT_DOUBLE_EQ(viewer->picture()->rotation(), -1.57);
    // The turn of -1.57 is slightly less than a right angle, so the bounds come out a little
    // larger than the picture, about 1136.5 x 568.9. That is why the tolerance is 1 here and not
    // 0.01.
    EXPECT_NEAR(onStage(viewer->picture()).height(), 1136, 1);
    EXPECT_NEAR(onStage(viewer->picture()).width(), 568, 1);
    screenshot("players_picture_viewer_turned");
}

TEST_F(PictureShowTest, FilesAreLookedForInTheLanguageAndTheShippedFolderInOrder) {
    QTemporaryDir shipped;
    const QString oldRoot = assets()->assetsRoot();
    auto ship = [&](const QString& relative) {
        // The shipped folder itself stands for "assets", so that prefix is cut off before the path
        // is joined.
        const QString path = shipped.filePath(relative.mid(QStringLiteral("assets/").size()));
        // QImage does not create folders when it saves.
        QDir().mkpath(QFileInfo(path).path());
        QImage(4, 4, QImage::Format_RGB32).save(path);
    };
    // Together the first rows give the order for a plain name: language png in storage, plain png
    // in storage, shipped png, shipped jpg, stored jpg. For png the storage goes first, for jpg
    // the shipped folder does. A name or folder that leads out of its place finds nothing, even
    // where the file it points to exists.
    const struct {
        const char* what;
        QStringList inStorage, inShipped;
        QString name, filepath, expected; // expected: "s:" storage or "a:" application folder
    } cases[] = {
        {"language png in storage first",
         {"assets/picture/en/x_en.png", "assets/picture/x.png"},
         {"assets/picture/x.png"},
         "x",
         "",
         "s:assets/picture/en/x_en.png"},
        {"plain png in storage before any shipped png",
         {"assets/picture/x.png"},
         {"assets/picture/en/x_en.png"},
         "x",
         "",
         "s:assets/picture/x.png"},
        {"shipped png before any jpg",
         {"assets/picture/x.jpg"},
         {"assets/picture/x.png"},
         "x",
         "",
         "a:assets/picture/x.png"},
        {"shipped jpg before a stored jpg",
         {"assets/picture/x.jpg"},
         {"assets/picture/x.jpg"},
         "x",
         "",
         "a:assets/picture/x.jpg"},
        {"a gallery file in its language folder",
         {"assets/g/1/en/x_en.jpg", "assets/g/1/x.jpg"},
         {},
         "x.jpg",
         "/g/1/",
         "s:assets/g/1/en/x_en.jpg"},
        {"a gallery file without one", {"assets/g/1/x.jpg"}, {}, "x.jpg", "/g/1/", "s:assets/g/1/x.jpg"},
        {"a shipped avatar by its default folder",
         {},
         {"assets/graphics/content/avatars_big/default/avatar_a-big.jpg"},
         "avatar_a-big",
         "/graphics/content/avatars_big",
         "a:assets/graphics/content/avatars_big/default/avatar_a-big.jpg"},
        {"paths that leave their folder", {"assets/picture/x.png"}, {}, "../picture/x", "", ""},
        {"a folder that leaves assets", {"assets/picture/x.png"}, {}, "x.png", "/../picture", ""},
    };
    for (const auto& c : cases) {
        QDir(storage.path()).removeRecursively();
        // removeRecursively also deletes the folder itself, so it is made again. Without the
        // clearing, a file of an earlier row could be found in place of the expected one.
        QDir().mkpath(storage.path());
        QDir(shipped.path()).removeRecursively();
        QDir().mkpath(shipped.path());
        for (const QString& f : c.inStorage)
            storePicture(f, 4, 4);
        for (const QString& f : c.inShipped)
            ship(f);
        // The asset root is shared, so it is changed for this one call and put back before
        // anything is compared.
        assets()->setAssetsRoot(shipped.path());
        const QString found = PictureShow::findPictureFile(c.name, c.filepath, "en");
        assets()->setAssetsRoot(oldRoot);
        QString expected;
        if (c.expected.startsWith("s:")) expected = storage.filePath(c.expected.mid(2));
        // Two characters for the "a:" mark and seven for "assets/" are skipped. An expected value
        // without a mark stays empty and means that nothing may be found.
        if (c.expected.startsWith("a:")) expected = shipped.filePath(c.expected.mid(2 + 7));
        EXPECT_EQ(QDir::cleanPath(found), QDir::cleanPath(expected)) << c.what;
    }
    EXPECT_TRUE(PictureShow::findPictureFile("y", "", "de").isEmpty()) << "in no place";
}

TEST_F(PictureShowTest, NoFileClosesAtOnceAndADamagedOneShowsThePlaceholder) {
    storeFile("assets/picture/kaputt.png", QByteArray(5000, '\x03'));
    begin();
    flowTest(false);
    PictureShow* missing = open({{"filename", "gibtsnicht"}});
    EXPECT_EQ(closed, 1) << "the opener goes on at once";
    ASSERT_NE(missing, nullptr);
    // Until the next step the app still holds the closed viewer, so it must not be visible.
    EXPECT_FALSE(missing->visible());
    advance(0);
    EXPECT_TRUE(app->currentFullscreenPicture() == nullptr);

    flowTest(true);
    for (int i = 0; i < 2; ++i) {
        // The app is called directly because open() would reset the counter; the missing file
        // counts one and the two rounds one each, three in all.
        app->showFullscreenPicture({{"filename", "kaputt"}}, 100, 100, [this] { ++closed; });
        auto* viewer = dynamic_cast<PictureShow*>(app->currentFullscreenPicture());
        ASSERT_NE(viewer, nullptr);
        advance(0);
        ASSERT_TRUE(viewer->showsPlaceholder());
        EXPECT_EQ(viewer->actualTextureName(), PictureShow::PLACEHOLDER);
        // 400 ms cover the 10 ms wait and the 300 ms shrink.
        advance(400); // the flow test closes it
    }
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(flowLog, QStringList{"PictureShow file is damaged: kaputt"}) << "named once";
}

TEST_F(PictureShowTest, ScreenshotOfThePlaceholderOfADamagedPicture) {
    storeFile("assets/picture/kaputt.png", QByteArray(5000, '\x03'));
    begin();
    PictureShow* viewer = open({{"filename", "kaputt"}});
    advance(600);
    ASSERT_TRUE(viewer->showsPlaceholder());
    screenshot("players_picture_placeholder");
    // Without the flow test the placeholder stays until it is tapped.
    tap(QPointF(320, 200));
    advance(300);
    EXPECT_EQ(closed, 1) << "a tap closes it like any picture";
}

TEST_F(PictureShowTest, TheFlowTestClosesTheViewerAfterTenMilliseconds) {
    storePicture("assets/picture/tatort.png", 600, 1200);
    begin();
    flowTest(true);
    PictureShow* viewer = open({{"filename", "tatort"}});
    QPointer<PictureShow> guard(viewer);
    // One millisecond before the limit nothing may have closed; the next one starts the shrink,
    // and the callback comes 300 ms later.
    advance(9);
    EXPECT_EQ(closed, 0);
    advance(1);
    advance(300);
    EXPECT_EQ(closed, 1);
    advance(0);
    EXPECT_TRUE(guard.isNull());

    // Closed before its picture came in: at once, and the late picture does not open it again.
    flowTest(false);
    viewer = open({{"filename", "tatort"}});
    // No clock step has run since open(), so there is no picture to shrink and the callback comes
    // from within hide().
    viewer->hide();
    EXPECT_EQ(closed, 1);
    // The wait is longer than loading and growing would take, so a late picture would show up as a
    // second callback or a viewer that opens again.
    advance(500);
    EXPECT_EQ(closed, 1);
}

} // namespace
