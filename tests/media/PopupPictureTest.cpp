// The picture popup: which file of a picture is shown for a language, the store's copy used
// without loading again, a tap that closes it, replacement, and names that are no file names.
#include "frame/PopupTestSupport.h"

#include "media/PopupPicture.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"

#include <QImage>
#include <QPainter>

namespace {

// Runs the picture popup against two temporary folders, one set as the assets root and one as the
// application storage, so a test alone decides which files can be found. The tests set the
// language and start the stage first, then paint their pictures; all but the lookup test then open
// the popup through the app and move the manual clock by hand. Answers collect in one list, so a
// popup that answers twice, or answers when it should stay silent, shows up as a wrong list.
class PopupPictureTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        ASSERT_TRUE(appFolder.isValid() && storage.isValid());
        previousStorage = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage.path());
        // The art is in the store already; pictures come from a folder of the test's own.
        assets()->setAssetsRoot(appFolder.path());
    }
    // The storage path is static and outlives the fixture, while its QTemporaryDir is deleted with
    // it; without this step later tests would point at a folder that is gone.
    void TearDown() override {
        device::Storage::setApplicationStorage(previousStorage);
        PopupStage::TearDown();
    }
    // The language is written before start(), so the stage comes up with it already in the
    // settings.
    void startIn(const char* language) {
        run(QStringLiteral("UPDATE settings SET language = '%1'").arg(language).toUtf8());
        start();
    }
    // A picture of the given size and colour at dir/relative.
    static QString picture(const QString& dir, const QString& relative, QColor color,
                           QSize size = {400, 300}) {
        const QString path = dir + "/" + relative;
        // QImage::save makes no folders, so language folders such as picture/en have to exist
        // first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage img(size, QImage::Format_RGB32);
        img.fill(color);
        QPainter p(&img);
        p.setPen(QPen(Qt::white, 6));
        p.drawRect(img.rect().adjusted(10, 10, -10, -10));
        p.drawLine(QPoint(10, 10), QPoint(size.width() - 10, size.height() - 10));
        // The painter has to let go of the image before it is saved. The suffix of the path then
        // picks the format, so a .jpg name gives a real JPEG.
        p.end();
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Opens the popup and moves 800 ms on, past the show animation. The returned pointer is only
    // good until the next picture replaces the popup; hold it in a QPointer across a second call.
    PopupPicture* show(const QString& name) {
        app->showPopupPicture(name, [this](const QString& r) { results << r; });
        advance(0);
        advance(800);
        return app->popupPicture();
    }

    QTemporaryDir appFolder, storage;
    QString previousStorage;
    QStringList results;
};

TEST_F(PopupPictureTest, WhichFileAndTextureNameForTheLanguage) {
    startIn("en");
    const QString app = appFolder.path(), store = storage.path();
    picture(app, "picture/keller.jpg", Qt::darkGray);
    picture(app, "picture/en/brief_en.png", Qt::darkBlue);
    picture(app, "picture/brief.png", Qt::darkRed);
    // Storage keeps its pictures under assets/picture, the application folder directly under
    // picture. The same name is put in both with different suffixes, so the two results can be
    // told apart.
    picture(store, "assets/picture/foto.png", Qt::darkGreen);
    picture(app, "picture/foto.jpg", Qt::darkGreen);

    PopupPicture::Candidates c = PopupPicture::findPicture("keller", "en");
    EXPECT_EQ(c.textureName, "keller") << "no English version: the common one";
    EXPECT_EQ(c.files, QStringList{app + "/picture/keller.jpg"});

    // Both brief_en.png and the common brief.png exist here; the list must hold the English file
    // alone, without the common one behind it.
    c = PopupPicture::findPicture("brief", "en");
    EXPECT_EQ(c.textureName, "brief_en");
    EXPECT_EQ(c.files, QStringList{app + "/picture/en/brief_en.png"});

    c = PopupPicture::findPicture("brief", "de");
    EXPECT_EQ(c.textureName, "brief") << "German is the common version";

    c = PopupPicture::findPicture("foto", "fr");
    EXPECT_EQ(c.files, (QStringList{store + "/assets/picture/foto.png", app + "/picture/foto.jpg"}))
        << "storage before the application folder";

    // A name with a folder part, an absolute path, ".." or nothing at all must give an empty list.
    for (const char* bad : {"../secret", "/etc/passwd", "a/b", "..", ""})
        EXPECT_TRUE(PopupPicture::findPicture(bad, "en").files.isEmpty()) << bad;
    // The language becomes part of the path too, so one that is no plain code falls back to the
    // common texture name.
    EXPECT_EQ(PopupPicture::findPicture("brief", "../en").textureName, "brief");
}

TEST_F(PopupPictureTest, ShowsTheLanguagesPictureAcrossTheStageAndClosesOnATap) {
    startIn("en");
    picture(appFolder.path(), "picture/en/brief_en.png", Qt::darkBlue, QSize(400, 600));
    PopupPicture* popup = show("brief");
    ASSERT_NE(popup->picture(), nullptr);
    EXPECT_EQ(popup->textureName(), "brief_en");
    const double s = Config::getInstance()->stageScaleY();
    const QRectF shown = popup->picture()->getBounds(nullptr);
    // The width is the stage's 640 less a margin that grows with the scale: at a scale of 1 it is
    // 580, and the 400 x 600 picture, 1.5 times as high as wide, becomes 870 high.
    EXPECT_NEAR(shown.width(), 640 - 60 * s, 1e-6);
    EXPECT_NEAR(shown.height(), (640 - 60 * s) * 1.5, 1e-6) << "as high as its proportions give";
    EXPECT_NEAR(shown.center().y(), 568, 1e-6);
    screenshot("popup-picture");

    tap(QPointF(20, 20)); // anywhere, the dimmed screen too
    // The second tap lands while the popup is closing and must not add another "cancel".
    tap(QPointF(20, 20));
    EXPECT_EQ(results, QStringList{"cancel"});
    advance(700);
    EXPECT_FALSE(popup->visible());
    EXPECT_EQ(popup->parent(), app->topLayer()) << "stays until the next one replaces it";
}

TEST_F(PopupPictureTest, ATapDuringTheShowAnimationCloses) {
    startIn("de");
    picture(appFolder.path(), "picture/keller.png", Qt::darkGray);
    app->showPopupPicture("keller", [this](const QString& r) { results << r; });
    advance(0);
    advance(100);
    tap(QPointF(320, 568));
    EXPECT_EQ(results, QStringList{"cancel"});
}

TEST_F(PopupPictureTest, APictureInTheStoreIsNotLoadedAgain) {
    startIn("de");
    const QString file = picture(appFolder.path(), "picture/keller.png", Qt::darkGray);
    assets()->enqueue(file);
    bool loaded = false;
    assets()->loadQueue([&] { loaded = true; });
    advance(0);
    ASSERT_TRUE(loaded);
    // With the file gone, a second load would leave the popup without a picture, so a texture here
    // can only be the one loaded above.
    QFile::remove(file); // only the store's copy is left
    PopupPicture* popup = show("keller");
    ASSERT_NE(popup->picture(), nullptr);
    EXPECT_EQ(popup->picture()->texture(), assets()->getTexture("keller"));
}

TEST_F(PopupPictureTest, ASecondPictureReplacesTheFirstWithoutItsCallback) {
    startIn("de");
    picture(appFolder.path(), "picture/keller.png", Qt::darkGray);
    picture(appFolder.path(), "picture/wald.png", Qt::darkGreen);
    // A list of its own for the first callback, so an answer from the replaced popup cannot be
    // mistaken for one from the second.
    QStringList first;
    app->showPopupPicture("keller", [&](const QString& r) { first << r; });
    advance(800);
    // The first popup is destroyed when it is replaced; the QPointer turns null then, where a
    // plain pointer would dangle.
    QPointer<PopupPicture> old = app->popupPicture();
    show("wald");
    settle();
    EXPECT_TRUE(old.isNull()) << "removed and dropped";
    tap(QPointF(320, 568));
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(results, QStringList{"cancel"});
}

TEST_F(PopupPictureTest, HideAtOnceAndAMissingPictureStillCloses) {
    startIn("de");
    PopupPicture* popup = show("../../etc/passwd");
    EXPECT_EQ(popup->picture(), nullptr);
    EXPECT_TRUE(popup->visible());
    tap(QPointF(320, 568));
    EXPECT_EQ(results, QStringList{"cancel"}) << "the player is never stuck behind it";

    results.clear();
    picture(appFolder.path(), "picture/keller.png", Qt::darkGray);
    popup = show("keller");
    // Closing from code takes effect without moving the clock and gives no answer, unlike a tap;
    // the list was cleared above so that the earlier "cancel" does not count.
    app->hidePopupPicture();
    EXPECT_FALSE(popup->visible());
    EXPECT_TRUE(results.isEmpty());
}

} // namespace
