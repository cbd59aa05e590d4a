/*
 * Runs the asset manager on files written into a temporary assets folder and checks which names
 * are loaded, how often they are in use and which pixels stay in memory. A test writes its
 * pictures or atlases, passes the paths to load() and looks names up; lookups raise a use count
 * and the remove calls lower it. The manager is one shared instance, so the fixture purges it
 * before and after a test. Loading completes on a turn of the manual clock, which load() supplies.
 */
#include "core/MyAssetManager.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using timekeeping::Clock;

namespace {

// qInstallMessageHandler takes a plain function pointer, so the handler cannot capture a test's
// locals. A test points one of these at its own list and sets it back to null before the list goes
// out of scope.
QStringList* capturedWarnings = nullptr;
QStringList* capturedCategories = nullptr;
void captureWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtWarningMsg) return;
    if (capturedWarnings) capturedWarnings->append(message);
    if (capturedCategories) capturedCategories->append(QString::fromUtf8(context.category));
}

} // namespace

class MyAssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Leftover timers go first; after the switch to manual, scheduled work waits for
        // advance(). That lets a test look at the state between loadQueue() and its completion.
        Clock::instance().cancelAll();
        Clock::instance().useManual();
        assets->purge();
        assets->setAssetsRoot(dir.filePath("assets"));
    }
    void TearDown() override {
        assets->purge();
        assets->setAssetsRoot(QString());
        Clock::instance().cancelAll();
    }

    // QImage::save picks the format from the suffix, so b.jpg becomes a real JPEG. Later pixel
    // checks rely on the plain red fill. EXPECT is used because GoogleTest's fatal assertions do
    // not compile in a function that returns a value.
    QString writePicture(const QString& relative, QSize size = QSize(4, 4)) {
        const QString path = dir.filePath("assets/" + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Writes the bytes as they are, whatever the suffix claims, which is how a .png that is no
    // picture is made. The local QFile flushes and closes on return, before the manager reads the
    // file.
    void writeFile(const QString& relative, const QByteArray& bytes) {
        const QString path = dir.filePath("assets/" + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An atlas as the baker writes it: a 64 by 32 page with two regions, one a nine-slice.
    void writeAtlas(const QString& folder, const QString& name) {
        writePicture(folder + "/" + name + ".png", QSize(64, 32));
        // scale9 is x, y, width and height inside the region, not on the page: 10, 8, 10, 4 in a
        // 30 by 20 region leaves borders of 10 at the sides and 8 above and below. Both regions
        // must lie within the page, or the whole atlas is refused.
        const QJsonObject frames{
            {"bubble_in",
             QJsonObject{{"x", 2}, {"y", 2}, {"w", 30}, {"h", 20}, {"scale9", QJsonArray{10, 8, 10, 4}}}},
            {"btn_back", QJsonObject{{"x", 34}, {"y", 2}, {"w", 16}, {"h", 16}}}};
        writeFile(folder + "/" + name + ".json",
                  QJsonDocument(QJsonObject{{"image", name + ".png"}, {"frames", frames}}).toJson());
    }

    // Two pictures larger together than the warm set.
    void writeMaps() {
        // At 4 bytes a pixel, the square root gives the side at which two square pictures fill the
        // warm set, and the extra 64 takes them over it. Each one is somewhat more than half the
        // bound, so the two cannot both stay.
        const int side = int(std::sqrt(double(MyAssetManager::WARM_BYTES) / 4 / 2)) + 64;
        writePicture("picture/map_a.png", QSize(side, side));
        writePicture("picture/map_b.png", QSize(side, side));
    }
    // Newer pictures no view shows, enough to push everything older out of the warm set.
    void pushOutTheWarmSet() {
        // The textures returned below are not kept, so no view shows the maps. Being looked up
        // last, they are newer than what the test used before, and the older pixels leave first.
        writeMaps();
        EXPECT_TRUE(load({"picture"}).isEmpty());
        EXPECT_TRUE(assets->getTexture("map_a"));
        EXPECT_TRUE(assets->getTexture("map_b"));
    }

    // Queues the paths, loads them and lets the clock turn; returns the errors reported.
    QStringList load(const QStringList& paths) {
        for (const QString& p : paths)
            assets->enqueue(p);
        QStringList errors;
        bool done = false;
        // The empty argument leaves out the progress callback. The other two refer to locals,
        // which works because advance(0) runs the load before this function returns; the check on
        // done confirms it.
        assets->loadQueue([&] { done = true; }, {}, [&](const QString& e) { errors.append(e); });
        Clock::instance().advance(0);
        EXPECT_TRUE(done);
        return errors;
    }

    QTemporaryDir dir;
    MyAssetManager* assets = MyAssetManager::getInstance();
};

// Both getTexture and getTextureAsImage count as a use, so two releases are needed before the name
// goes. The image holds its own share of the texture and outlives the name.
TEST_F(MyAssetManagerTest, TwoViewsShareATextureAndTheLastReleaseRemovesIt) {
    writePicture("picture/en/car_en.png");
    load({"assets/picture/en/car_en.png"});
    ASSERT_TRUE(assets->getTexture("car_en"));
    std::unique_ptr<display::Image> second(assets->getTextureAsImage("car_en"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->texture()->name(), "car_en");
    EXPECT_EQ(assets->useCount("car_en"), 2);

    assets->removeMyTexture("car_en");
    EXPECT_TRUE(assets->checkStandaloneTextureName("car_en"));
    assets->removeMyTexture("car_en");
    EXPECT_FALSE(assets->checkStandaloneTextureName("car_en"));
    // The image that still shows it keeps its pixels.
    EXPECT_EQ(second->texture()->width(), 4);
}

TEST_F(MyAssetManagerTest, ATextureNeverLookedUpGoesWithTheFirstRelease) {
    writePicture("picture/zk.png");
    load({"picture/zk.png"});
    ASSERT_TRUE(assets->checkStandaloneTextureName("zk"));
    assets->removeMyTexture("zk");
    EXPECT_FALSE(assets->checkStandaloneTextureName("zk"));
}

// The count goes from 1 to 0, and then one release too many arrives for a name that is gone. Were
// that kept as -1, the first lookup after reloading would give 0 instead of 1.
TEST_F(MyAssetManagerTest, AReloadedTextureCountsFromOneAgain) {
    writePicture("picture/zk.png");
    load({"picture/zk.png"});
    ASSERT_TRUE(assets->getTexture("zk"));
    assets->removeMyTexture("zk");
    assets->removeMyTexture("zk"); // a stray extra release must not leave a debt behind
    ASSERT_FALSE(assets->checkStandaloneTextureName("zk"));

    load({"picture/zk.png"});
    ASSERT_TRUE(assets->getTexture("zk"));
    EXPECT_EQ(assets->useCount("zk"), 1);
    ASSERT_TRUE(assets->getTexture("zk"));
    assets->removeMyTexture("zk");
    EXPECT_TRUE(assets->checkStandaloneTextureName("zk")) << "one view still shows it";
}

// stickers_de_1 was looked up twice, so one pattern release takes it from 2 to 1 and it stays;
// stickers_de_2 has no uses and leaves at once. The unused French name stays because it does not
// match.
TEST_F(MyAssetManagerTest, RemovingByPatternCountsDownOnlyThatLanguage) {
    for (const char* name : {"stickers_de_1", "stickers_de_2", "stickers_en_1", "stickers_fr_1"})
        writePicture(QString("picture/stickers/") + name + ".png");
    load({"assets/picture/stickers"});
    ASSERT_TRUE(assets->getTexture("stickers_de_1"));
    ASSERT_TRUE(assets->getTexture("stickers_de_1"));
    ASSERT_TRUE(assets->getTexture("stickers_en_1"));

    assets->removeTexturesByPattern("stickers_de");
    EXPECT_EQ(assets->getTextureNames("stickers"),
              (QStringList{"stickers_de_1", "stickers_en_1", "stickers_fr_1"}));
    EXPECT_EQ(assets->useCount("stickers_de_1"), 1);
    EXPECT_EQ(assets->useCount("stickers_en_1"), 1);
    EXPECT_EQ(assets->useCount("stickers_fr_1"), 0);
}

// A prefix or substring search would accept both of the refused names: bg begins bg_chat, and the
// empty string is part of any name.
TEST_F(MyAssetManagerTest, StandaloneNameMustMatchExactly) {
    writePicture("graphics/content/bgs/bg_chat.png");
    load({"graphics/content/bgs"});
    EXPECT_FALSE(assets->checkStandaloneTextureName("bg"));
    EXPECT_FALSE(assets->checkStandaloneTextureName(""));
    EXPECT_TRUE(assets->checkStandaloneTextureName("bg_chat"));
}

TEST_F(MyAssetManagerTest, AtlasRegionsAreTexturesByNameAndGoWithTheirAtlas) {
    writeAtlas("graphics/atlases", "ui");
    EXPECT_TRUE(load({"graphics/atlases"}).isEmpty());

    const display::TexturePtr bubble = assets->getTexture("bubble_in");
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->region(), QRect(2, 2, 30, 20));
    EXPECT_EQ(bubble->scale9Grid(), QRect(10, 8, 10, 4));
    EXPECT_TRUE(assets->getTexture("btn_back")->scale9Grid().isEmpty());
    EXPECT_EQ(assets->getTextureNames(), (QStringList{"btn_back", "bubble_in"})) << "the page is no texture";
    ASSERT_TRUE(assets->getTextureAtlas("ui"));
    EXPECT_EQ(assets->getTextureAtlasNames(), QStringList{"ui"});

    // This releases the one lookup of btn_back made above. A standalone picture would leave the
    // store now, but a region stays until removeTextureAtlas takes it together with the others on
    // its page.
    assets->removeMyTexture("btn_back");
    EXPECT_TRUE(assets->checkStandaloneTextureName("btn_back")) << "regions leave only with their atlas";
    assets->removeTextureAtlas("ui");
    EXPECT_FALSE(assets->getTextureAtlas("ui"));
    EXPECT_TRUE(assets->getTextureNames().isEmpty());
}

// An atlas no view shows keeps only its frames once newer pictures have pushed it out of the warm
// set: a page that comes back gets its textures again, read anew from the picture.
TEST_F(MyAssetManagerTest, AnAtlasNoViewShowsLetsItsPixelsGoAndReadsThemAgainWhenAskedFor) {
    writeAtlas("graphics/atlases", "minigame");
    EXPECT_TRUE(load({"graphics/atlases"}).isEmpty());
    // The raw pointer stays good for the whole test: leaving the warm set drops the page's pixels,
    // while the atlas and its frames remain in the store.
    const display::TextureAtlas* atlas = assets->getTextureAtlas("minigame");
    ASSERT_TRUE(atlas);
    EXPECT_FALSE(atlas->isResident()) << "loading reads the frames, not the pixels";
    EXPECT_TRUE(assets->checkStandaloneTextureName("bubble_in"));
    EXPECT_FALSE(atlas->isResident()) << "asking whether a region exists reads no pixels";

    auto first = std::unique_ptr<display::Image>(assets->getTextureAsImage("bubble_in"));
    auto second = std::unique_ptr<display::Image>(assets->getTextureAsImage("btn_back"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(atlas->isResident());
    EXPECT_EQ(assets->getTexture("bubble_in"), first->texture()) << "a shown region is the same texture";
    EXPECT_EQ(first->texture()->sharedImage(), second->texture()->sharedImage()) << "one page, read once";

    first.reset();
    EXPECT_TRUE(atlas->isResident()) << "another image still shows the page";
    second.reset();
    EXPECT_TRUE(atlas->isResident()) << "a page just let go stays warm for the next one";
    // 64 by 32 pixels at 4 bytes make 8192 bytes. The page counts once, although two of its
    // regions were shown.
    EXPECT_EQ(assets->warmBytes(), 64 * 32 * 4);

    pushOutTheWarmSet();
    EXPECT_FALSE(atlas->isResident());
    EXPECT_LE(assets->warmBytes(), MyAssetManager::WARM_BYTES);

    const display::TexturePtr again = assets->getTexture("bubble_in");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->region(), QRect(2, 2, 30, 20));
    EXPECT_EQ(again->scale9Grid(), QRect(10, 8, 10, 4));
    EXPECT_EQ(again->image().pixel(5, 5), QColor(Qt::red).rgb());
}

// A loaded picture that no view shows holds no pixels once newer pictures have pushed it out of
// the small warm set: the store keeps its path, a view that shows it shares one texture with every
// other, and the next lookup reads the file again.
TEST_F(MyAssetManagerTest, APictureNoViewShowsLeavesTheWarmSetAndIsReadAgainWhenAskedFor) {
    writePicture("graphics/content/bgs/bg_loading.png", QSize(8, 6));
    writeMaps();
    EXPECT_TRUE(load({"graphics/content/bgs"}).isEmpty());

    // A weak pointer watches the texture without keeping it alive, so expired() tells whether the
    // last reference to it is gone.
    std::weak_ptr<display::Texture> seen;
    {
        auto image = std::unique_ptr<display::Image>(assets->getTextureAsImage("bg_loading"));
        ASSERT_TRUE(image);
        seen = image->texture();
        EXPECT_EQ(assets->getTexture("bg_loading"), image->texture()) << "one texture while shown";
        EXPECT_TRUE(load({"graphics/content/bgs", "picture"}).isEmpty());
        EXPECT_EQ(assets->getTexture("bg_loading"), image->texture()) << "loading it again shares it";
        EXPECT_TRUE(assets->getTexture("map_a") && assets->getTexture("map_b"));
    }
    // The image is gone, and this lookup does the weighing. bg_loading was last asked for before
    // the two maps, so it leaves first; the maps together still exceed the bound, so one of them
    // has to go as well.
    EXPECT_TRUE(assets->getTexture("map_b")) << "the next lookup weighs what the views let go";
    EXPECT_TRUE(seen.expired()) << "no view and no longer among the latest: the pixels are gone";
    EXPECT_LE(assets->warmBytes(), MyAssetManager::WARM_BYTES);
    EXPECT_GT(assets->warmBytes(), 0) << "the latest stay";
    EXPECT_TRUE(assets->checkStandaloneTextureName("bg_loading")) << "the name stays loaded";
    const display::TexturePtr again = assets->getTexture("bg_loading");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->region(), QRect(0, 0, 8, 6));
    EXPECT_EQ(again->image().pixel(1, 1), QColor(Qt::red).rgb());
}

// The bound is on pixels no view shows: pictures on screen, however large, push nothing out, and
// what the screen lets go is what the next lookup weighs.
TEST_F(MyAssetManagerTest, PixelsAViewShowsDoNotCountAgainstTheWarmSet) {
    writeAtlas("graphics/atlases", "chat");
    writeMaps();
    EXPECT_TRUE(load({"graphics/atlases", "picture"}).isEmpty());
    const display::TextureAtlas* atlas = assets->getTextureAtlas("chat");
    ASSERT_TRUE(atlas);

    auto mapA = std::unique_ptr<display::Image>(assets->getTextureAsImage("map_a"));
    auto mapB = std::unique_ptr<display::Image>(assets->getTextureAsImage("map_b"));
    ASSERT_TRUE(mapA && mapB);
    // Guards the set-up: if both maps fitted in the warm set together, the checks below would
    // prove nothing about shown pixels.
    ASSERT_GT(mapA->texture()->image().sizeInBytes() * 2, MyAssetManager::WARM_BYTES);
    EXPECT_TRUE(assets->getTexture("bubble_in"));
    EXPECT_TRUE(assets->getTexture("btn_back"));
    EXPECT_TRUE(atlas->isResident()) << "the shown maps take nothing from the warm set";
    EXPECT_EQ(assets->warmBytes(), 64 * 32 * 4);

    const std::weak_ptr<display::Texture> a = mapA->texture();
    // From here the maps compete with the atlas page for the warm set. The lookup of bubble_in
    // makes the page the most recent, which leaves map_a as the oldest.
    mapA.reset();
    mapB.reset();
    EXPECT_TRUE(assets->getTexture("bubble_in")) << "a lookup weighs what the screen let go";
    EXPECT_TRUE(a.expired()) << "the oldest of what no view shows went first";
    EXPECT_TRUE(atlas->isResident());
    EXPECT_LE(assets->warmBytes(), MyAssetManager::WARM_BYTES);
}

// The header gives the page's size at loading: a frame outside it is refused without reading the
// pixels, and a page that cannot be read is refused too.
TEST_F(MyAssetManagerTest, AnAtlasWithAFrameOutsideItsPageOrNoReadablePageIsRefused) {
    // The frame below starts at x 10 and is 10 wide, so it ends at 20 on a page 16 wide. Its
    // height fits.
    writePicture("graphics/bad/wide.png", QSize(16, 16));
    writeFile("graphics/bad/wide.json",
              QJsonDocument(
                  QJsonObject{{"image", "wide.png"},
                              {"frames",
                               QJsonObject{{"far", QJsonObject{{"x", 10}, {"y", 0}, {"w", 10}, {"h", 4}}}}}})
                  .toJson());
    writeFile("graphics/bad/broken.png", "not a picture");
    writeFile("graphics/bad/broken.json",
              QJsonDocument(
                  QJsonObject{
                      {"image", "broken.png"},
                      {"frames", QJsonObject{{"any", QJsonObject{{"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}}}}}})
                  .toJson());
    // The folder holds four files but gives two errors, one for each atlas: the unreadable page is
    // not reported a second time as a standalone picture.
    const QStringList errors = load({"graphics/bad"});
    ASSERT_EQ(errors.size(), 2) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.filter("frame outside the picture: far").size() == 1)
        << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.filter("its picture cannot be read").size() == 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(assets->getTextureAtlasNames().isEmpty());
}

TEST_F(MyAssetManagerTest, AMissingNameGivesNullAndOneWarningNamingIt) {
    QStringList warnings;
    capturedWarnings = &warnings;
    // The checks before the handler is restored are EXPECTs, which carry on after a failure. A
    // fatal one would return with the handler installed and capturedWarnings pointing at a dead
    // list.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    EXPECT_FALSE(assets->getTexture("flag_choice_xx"));
    EXPECT_EQ(assets->getTextureAsImage("flag_choice_xx"), nullptr);
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;

    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("flag_choice_xx"));
    EXPECT_EQ(assets->useCount("flag_choice_xx"), 0);
}

TEST_F(MyAssetManagerTest, TheWarningComesUnderTheAssetsCategoryWhichTheLoggingRulesCanQuiet) {
    QStringList categories;
    capturedCategories = &categories;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    // The two names differ because a name warns once: asking for the same one again would be
    // silent with or without the rule.
    assets->getTexture("flag_choice_yy");
    QLoggingCategory::setFilterRules(QStringLiteral("vesperine.assets.warning=false"));
    assets->getTexture("flag_choice_zz");
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    capturedCategories = nullptr;

    EXPECT_EQ(categories, QStringList{"vesperine.assets"});
}

TEST_F(MyAssetManagerTest, LoadQueueAnswersOnTheNextClockTurn) {
    writePicture("picture/a.png");
    writePicture("picture/sub/b.jpg");
    writeFile("sound/knock.mp3", "not really mp3");
    writeFile("picture/notes.txt", "passed over");
    assets->enqueue("assets/picture");
    assets->enqueue("sound/knock.mp3");
    QList<double> progress;
    bool done = false;
    assets->loadQueue([&] { done = true; }, [&](double share) { progress.append(share); });
    EXPECT_FALSE(done);
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(assets->queueLength(), 0);

    Clock::instance().advance(0);
    EXPECT_TRUE(done);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(assets->getTextureNames(), (QStringList{"a", "b"}));
    // getSound gives a path and decodes nothing, so a file that is no real mp3 still loads. A
    // picture's name does not answer as a sound.
    EXPECT_EQ(assets->getSound("knock"), dir.filePath("assets/sound/knock.mp3"));
    EXPECT_TRUE(assets->getSound("a").isEmpty());
}

TEST_F(MyAssetManagerTest, AnEmptyQueueStillCompletes) {
    bool done = false;
    assets->loadQueue([&] { done = true; });
    Clock::instance().advance(0);
    EXPECT_TRUE(done);
}

TEST_F(MyAssetManagerTest, FilesThatCannotLoadAreReportedAndTheRestLoads) {
    writePicture("picture/good.png");
    writeFile("picture/broken.png", "not a picture");
    writeFile("graphics/atlases/bad.json", "{ not json");
    // Puts a readable picture just above the assets folder, so its refusal is about where the path
    // leads and not about a missing file.
    writePicture("../outside.png");
    const QStringList errors = load({"picture", "graphics/atlases/bad.json", "picture/missing.png",
                                     "assets/../outside.png", "https://example.org/x.png"});
    EXPECT_TRUE(assets->checkStandaloneTextureName("good"));
    EXPECT_FALSE(assets->checkStandaloneTextureName("broken"));
    EXPECT_FALSE(assets->checkStandaloneTextureName("outside"));
    // One error for each failure: the broken picture found through its folder, the malformed atlas
    // file, the missing file, the path that climbs out of the root and the web address.
    ASSERT_EQ(errors.size(), 5) << errors.join("\n").toStdString();
    for (const char* named :
         {"broken.png", "bad.json", "missing.png", "outside.png", "https://example.org/x.png"})
        EXPECT_TRUE(errors.join("\n").contains(named)) << named;
}

TEST_F(MyAssetManagerTest, AbsolutePathsLoadFromOutsideTheAssetsRoot) {
    // Downloaded pictures live in app storage, not among the shipped files.
    QTemporaryDir storage;
    // This lies under a second temporary folder, so resolving it below the assets root would find
    // nothing. The texture is named after the file without folders or suffix.
    const QString path = storage.filePath("picture/de/car.png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    EXPECT_TRUE(load({path}).isEmpty());
    EXPECT_TRUE(assets->checkStandaloneTextureName("car"));
}
