// The hub's story screens: story pictures in the player's language, and the flicker picture that
// flashes one over the screen.
#include "AppHubTestSupport.h"

#include "platform/device/Storage.h"
#include "platform/display/Image.h"

#include <QImage>

namespace {

// Each test gets its own temporary directory as the application storage, so the files picture()
// writes are the ones the hub looks up. A test calls start() first, then places pictures and sets
// the language.
class ScreensTest : public HubStage {
protected:
    void SetUp() override {
        HubStage::SetUp();
        // The storage path is set through a static call and would outlast this fixture, so the old
        // value is kept here and put back in TearDown().
        previousStorage_ = device::Storage::applicationStorage();
        device::Storage::setApplicationStorage(storage_.path());
    }
    void TearDown() override {
        // The hub is taken down while the path still points at the temporary directory, which is
        // deleted only with the fixture object.
        HubStage::TearDown();
        device::Storage::setApplicationStorage(previousStorage_);
    }
    // A downloaded story picture: "assets/picture/" + relative in storage.
    void picture(const QString& relative, QColor colour = Qt::red) {
        const QString path = storage_.filePath(QStringLiteral("assets/picture/") + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(40, 80, QImage::Format_ARGB32);
        image.fill(colour);
        // An assertion in a helper returns from the helper alone: after a failed save the test is
        // marked as failed but goes on.
        ASSERT_TRUE(image.save(path));
    }
    void language(const char* code) { app->settingsModel()->setSetting("language", QString::fromUtf8(code)); }
    bool has(const QString& name) const { return assets()->checkStandaloneTextureName(name); }

    // Loads filename and answers how often the callback came, with which options.
    QVariantList load(const QString& filename) {
        QVariantList calls;
        app->loadPicture(
            filename, [&calls](const QVariant& options) { calls << options; }, QStringLiteral("opts"));
        // Lets a pending load finish without moving the clock. A callback that already came inside
        // loadPicture() is in the list too, so both paths count alike.
        advance(0);
        return calls;
    }
    static Node flicker(const QString& filename, int id = 7) {
        Node n;
        n.id = id;
        n.type = NodeType::Flimmerpicture;
        n.nodePayload = QJsonObject{{"filename", filename}};
        return n;
    }

    QTemporaryDir storage_;
    QString previousStorage_;
};

TEST_F(ScreensTest, APictureLoadsInThePlayersLanguageOrAsItsBaseFile) {
    start();
    struct Case {
        const char* name;
        const char* language;
        QStringList files;
        QString filename;
        QStringList loaded, notLoaded;
    };
    // Textures are looked up by bare name, without folder or suffix: with "en" and the file
    // en/room_en.png, the request "room" must leave the texture "room_en" and no "room".
    const Case cases[] = {
        {"English with its own file", "en", {"en/room_en.png", "room.png"}, "room", {"room_en"}, {"room"}},
        {"English with the base file only", "en", {"room.jpg"}, "room", {"room"}, {"room_en"}},
        {"German never looks at a language file",
         "de",
         {"en/room_en.png", "de/room_de.png"},
         "room",
         {},
         {"room", "room_en", "room_de"}},
        {"a language the game does not have",
         "es",
         {"es/room_es.png", "room.png"},
         "room",
         {"room"},
         {"room_es"}},
        {"a name that is a path", "en", {"room.png"}, "../picture/room", {}, {"room"}},
        {"no name", "en", {"room.png"}, "", {}, {"room"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Textures and files would both survive into the next case, where a leftover "room" could
        // pass for a fresh load, so each round clears the two.
        assets()->removeTexturesByPattern("room");
        QDir(storage_.filePath("assets")).removeRecursively();
        for (const QString& file : c.files)
            picture(file);
        language(c.language);
        ASSERT_EQ(app->settingsModel()->getLangugeString(), c.language);
        EXPECT_EQ(load(c.filename), QVariantList{"opts"}) << "called back once, also when nothing loads";
        for (const QString& name : c.loaded)
            EXPECT_TRUE(has(name)) << name.toStdString();
        for (const QString& name : c.notLoaded)
            EXPECT_FALSE(has(name)) << name.toStdString();
    }
}

TEST_F(ScreensTest, APictureInTheStoreCallsBackBeforeLoadPictureReturns) {
    start();
    picture("hall.png");
    language("fr");
    load("hall");
    ASSERT_TRUE(has("hall"));
    // With the files gone, only the texture loaded above can serve the second call. There is no
    // advance() before the count is checked, so the callback must have come inside loadPicture().
    QDir(storage_.filePath("assets")).removeRecursively();
    int calls = 0;
    app->loadPicture("hall", [&](const QVariant&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreensTest, AFlickerFlashesItsPictureFourTimesAndCallsBackAfterOnePointThreeSeconds) {
    start();
    picture("ghost.png");
    QList<int> called;
    app->showFlimmerPicture(flicker("ghost"), [&](const Node& n) { called << n.id; });
    advance(0); // the picture loads
    QPointer<display::DisplayObject> view(app->flimmerPicture());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parent(), app->middleLayer());
    EXPECT_DOUBLE_EQ(view->height(), 1136);
    // The width follows a fixed ratio, not the file's own: 0.474 * 1136 is about 538.5, while the
    // 40 by 80 test image would give 568.
    EXPECT_NEAR(view->width(), 0.474 * 1136, 0.5);
    EXPECT_NEAR(view->x() + view->width() / 2, 320, 0.5) << "centred";
    double peak = 0;
    int peaks = 0;
    bool rising = false;
    double last = view->alpha();
    // 129 steps of 10 ms end at 1290 ms, one step before the callback is due. A flash is counted
    // at the first falling sample after a rise, and only if the sample before it was above 0.9, so
    // weaker bumps do not count.
    for (int t = 0; t < 1290; t += 10) {
        advance(10);
        const double a = view->alpha();
        if (a > last) rising = true;
        if (rising && a < last) {
            if (last > 0.9) ++peaks;
            rising = false;
        }
        peak = std::max(peak, a);
        last = a;
    }
    EXPECT_NEAR(peak, 1.0, 0.05);
    EXPECT_EQ(peaks, 4) << "four bright flashes";
    EXPECT_TRUE(called.isEmpty());
    advance(10);
    EXPECT_EQ(called, QList<int>{7});
    EXPECT_TRUE(view.isNull());
    // Two more seconds would bring out a second callback.
    advance(2000);
    EXPECT_EQ(called.size(), 1);
}

TEST_F(ScreensTest, AFlickerWithoutItsPictureGoesOnAtOnce) {
    start();
    for (const QString& name : {QStringLiteral("missing"), QStringLiteral("../ghost"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        QList<int> called;
        app->showFlimmerPicture(flicker(name), [&](const Node& n) { called << n.id; });
        // Nothing advances between the call and this check, so the callback has to come from
        // inside showFlimmerPicture().
        EXPECT_EQ(called, QList<int>{7}) << "the story goes on at once";
        EXPECT_EQ(app->flimmerPicture(), nullptr);
    }
}

TEST_F(ScreensTest, ANewFlickerTakesTheRunningOneOffAndDropsItsCallback) {
    start();
    picture("ghost.png");
    picture("shadow.png", Qt::blue);
    QList<int> called;
    app->showFlimmerPicture(flicker("ghost", 1), [&](const Node& n) { called << n.id; });
    advance(0);
    QPointer<display::DisplayObject> first(app->flimmerPicture());
    ASSERT_TRUE(first);
    // The first flicker is now 500 ms into its 1300 and would end 800 ms from here. The 1300 ms
    // that follow cover both ends, so a list of just 2 shows that the first callback was dropped.
    advance(500);
    app->showFlimmerPicture(flicker("shadow", 2), [&](const Node& n) { called << n.id; });
    advance(0);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(app->flimmerPicture(), nullptr);
    advance(1300);
    EXPECT_EQ(called, QList<int>{2});

    // One whose picture is still loading when the next begins never shows.
    assets()->removeTexturesByPattern("ghost");
    // Flicker 3 has to load its file again, while the texture for 4 is still in the store. The
    // load of 3 therefore completes when 4 has already taken over.
    app->showFlimmerPicture(flicker("ghost", 3), [&](const Node& n) { called << n.id; });
    app->showFlimmerPicture(flicker("shadow", 4), [&](const Node& n) { called << n.id; });
    advance(0);
    int pictures = 0;
    // The children are counted by name because flimmerPicture() returns one picture and would not
    // reveal a second left on the layer.
    for (display::DisplayObject* child : app->middleLayer()->children())
        pictures += child->name() == "flimmerPicture" ? 1 : 0;
    EXPECT_EQ(pictures, 1);
    advance(1400);
    EXPECT_EQ(called, (QList<int>{2, 4}));
}

} // namespace
