// The stage's frame loop, repaint on change only, screenshots, resize and keys.
#include "platform/display/Stage.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <QDir>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace display;
using timekeeping::Clock;

namespace {
class StageTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::instance().useManual(); }
    void TearDown() override { Clock::instance().cancelAll(); }
};
} // namespace

TEST_F(StageTest, RepaintsOnlyWhenSomethingChanged) {
    Stage stage(QSize(64, 64));
    auto* q = stage.addChild(new Quad(10, 10, Qt::red));
    auto* offStage = new Quad(5, 5);
    stage.start();
    Clock::instance().advance(Stage::FRAME_MS * 10);
    EXPECT_EQ(stage.frameCount(), 10);
    EXPECT_EQ(stage.paintCount(), 1); // the first frame only

    q->setX(q->x());    // the same value changes nothing
    offStage->setX(30); // nor does an object off stage
    Clock::instance().advance(Stage::FRAME_MS * 5);
    EXPECT_EQ(stage.paintCount(), 1);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"position", [&] { q->setX(20); }},
        {"alpha", [&] { q->setAlpha(0.5); }},
        {"colour", [&] { q->setColor(Qt::blue); }},
        {"visibility", [&] { q->setVisible(false); }},
        {"a child added", [&] { stage.addChild(offStage); }},
        {"a child removed", [&] { offStage->removeFromParent(true); }},
        {"background", [&] { stage.setColor(Qt::darkGray); }},
    };
    int paints = stage.paintCount();
    for (const auto& c : changes) {
        c.change();
        Clock::instance().advance(Stage::FRAME_MS * 3);
        EXPECT_EQ(stage.paintCount(), paints + 1) << c.what;
        paints = stage.paintCount();
    }
    EXPECT_GE(stage.lastPaintMs(), 0.0);
}

TEST_F(StageTest, EnterFrameCarriesTheTimeSinceTheLastFrame) {
    Stage stage(QSize(10, 10));
    auto* q = stage.addChild(new Quad(1, 1));
    std::vector<double> passed;
    q->addEventListener(DisplayObject::ENTER_FRAME,
                        [&](const Event& e) { passed.push_back(e.data.toDouble()); });
    auto* offStage = new Quad(1, 1);
    int offStageFrames = 0;
    offStage->addEventListener(DisplayObject::ENTER_FRAME, [&](const Event&) { ++offStageFrames; });
    stage.start();
    Clock::instance().advance(Stage::FRAME_MS * 3);
    EXPECT_EQ(passed, std::vector<double>(3, double(Stage::FRAME_MS)));
    EXPECT_EQ(offStageFrames, 0);
    stage.stop();
    Clock::instance().advance(Stage::FRAME_MS * 3);
    EXPECT_EQ(passed.size(), 3u);
    delete offStage;
}

TEST_F(StageTest, ScreenshotOfASmallTreeShowsItsObjects) {
    Stage stage(QSize(120, 80));
    stage.setColor(QColor(20, 20, 30));
    auto* card = stage.addChild(new Sprite);
    card->setPosition(10, 10);
    card->addChild(new Quad(100, 60, QColor(240, 240, 240)));
    QImage pic(16, 16, QImage::Format_ARGB32_Premultiplied);
    pic.fill(QColor(0, 160, 0));
    auto* icon = card->addChild(new Image(Texture::fromImage(pic)));
    icon->setPosition(4, 4);
    TextFormat format;
    format.size = 14;
    auto* label = card->addChild(new TextField(70, 20, "Hello", format));
    label->setPosition(24, 2);

    const QString dir = QStringLiteral(TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + "/stage-small-tree.png";
    ASSERT_TRUE(stage.saveScreenshot(path));
    const QImage shot(path);
    ASSERT_EQ(shot.size(), QSize(120, 80));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(20, 20, 30));
    EXPECT_EQ(shot.pixelColor(100, 60), QColor(240, 240, 240));
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 160, 0));
    // The label left dark pixels in its box.
    int dark = 0;
    for (int y = 12; y < 32; ++y)
        for (int x = 34; x < 104; ++x)
            dark += shot.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 10);
}

TEST_F(StageTest, ResizeAndKeysAreEventsOnTheStage) {
    Stage stage(QSize(640, 960));
    QVariantMap resized, key;
    stage.addEventListener(Stage::RESIZE, [&](const Event& e) { resized = e.data.toMap(); });
    stage.addEventListener(Stage::KEY_DOWN, [&](const Event& e) { key = e.data.toMap(); });
    stage.setSize(QSize(480, 960));
    EXPECT_EQ(resized.value("width").toInt(), 480);
    EXPECT_EQ(resized.value("height").toInt(), 960);
    EXPECT_EQ(stage.renderToImage().size(), QSize(480, 960));
    stage.injectKey(Qt::Key_A, "a");
    EXPECT_EQ(key.value("key").toInt(), int(Qt::Key_A));
    EXPECT_EQ(key.value("text").toString(), "a");
}

TEST_F(StageTest, ReplacingTheRootDisposesTheOldOne) {
    Stage stage(QSize(10, 10));
    QPointer<DisplayObject> first(new Sprite);
    stage.setRootObject(first);
    auto* second = new Sprite;
    stage.setRootObject(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(stage.rootObject(), second);
    EXPECT_EQ(stage.getChildAt(0), second);
}

TEST_F(StageTest, AlphaAndClipShowInThePixels) {
    Stage stage(QSize(40, 20));
    stage.setColor(Qt::black);
    auto* half = stage.addChild(new Sprite);
    half->setAlpha(0.5);
    half->addChild(new Quad(20, 20, Qt::white));
    auto* clipped = stage.addChild(new Sprite);
    clipped->setPosition(20, 0);
    clipped->setClipRect(QRectF(0, 0, 10, 10));
    clipped->addChild(new Quad(20, 20, Qt::white));
    const QImage frame = stage.renderToImage();
    EXPECT_NEAR(frame.pixelColor(5, 5).red(), 128, 2);
    EXPECT_EQ(frame.pixelColor(25, 5), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(35, 15), QColor(Qt::black));
}

// A frame starts on the stage colour unless its first picture hides the whole stage; either way
// nothing of the frame before may show through.
TEST_F(StageTest, TheClearIsLeftOutOnlyUnderAnOpaquePictureThatHidesTheStage) {
    const QSize size(20, 20);
    auto picture = [](QSize s, QColor fill, bool oneClearPixel = false) {
        QImage img(s, QImage::Format_ARGB32_Premultiplied);
        img.fill(fill);
        if (oneClearPixel) img.setPixelColor(s.width() - 1, s.height() - 1, Qt::transparent);
        return new Image(Texture::fromImage(img));
    };
    const QColor green(0, 160, 0);
    struct Case {
        const char* name;
        std::function<void(Stage&)> build;
        bool covers;
    };
    const std::vector<Case> cases = {
        {"an opaque picture of the stage's size", [&](Stage& s) { s.addChild(picture(size, green)); }, true},
        {"a picture without an alpha channel",
         [&](Stage& s) {
             QImage img(size, QImage::Format_RGB32);
             img.fill(green);
             s.addChild(new Image(Texture::fromImage(img)));
         },
         true},
        {"a smaller picture scaled up to whole pixels",
         [&](Stage& s) { s.addChild(picture(QSize(10, 10), green))->setScale(2); }, true},
        {"a picture in a plain sprite",
         [&](Stage& s) { s.addChild(new Sprite)->addChild(picture(size, green)); }, true},
        {"one clear pixel", [&](Stage& s) { s.addChild(picture(size, green, true)); }, false},
        {"a picture drawn at less than full alpha",
         [&](Stage& s) { s.addChild(picture(size, green))->setAlpha(0.99); }, false},
        {"a sprite at half alpha",
         [&](Stage& s) {
             auto* half = s.addChild(new Sprite);
             half->setAlpha(0.5);
             half->addChild(picture(size, green));
         },
         false},
        {"an edge half a pixel in", [&](Stage& s) { s.addChild(picture(size, green))->setX(0.5); }, false},
        {"a picture a pixel narrower", [&](Stage& s) { s.addChild(picture(QSize(19, 20), green)); }, false},
        {"a small quad painted first",
         [&](Stage& s) {
             s.addChild(new Quad(4, 4, Qt::blue));
             s.addChild(picture(size, green));
         },
         false},
        {"a hidden picture before a small quad",
         [&](Stage& s) {
             s.addChild(picture(size, green))->setVisible(false);
             s.addChild(new Quad(4, 4, Qt::blue));
         },
         false},
        {"a clipped sprite",
         [&](Stage& s) {
             auto* clipped = s.addChild(new Sprite);
             clipped->setClipRect(QRectF(0, 0, 10, 10));
             clipped->addChild(picture(size, green));
         },
         false},
        {"a see-through tint",
         [&](Stage& s) { s.addChild(picture(size, green))->setColor(QColor(255, 255, 255, 128)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(size);
        stage.setColor(Qt::black);
        // The frame before: red all over.
        auto* before = stage.addChild(new Quad(20, 20, Qt::red));
        stage.renderToImage();
        before->removeFromParent(true);
        c.build(stage);
        EXPECT_EQ(stage.coversOpaquely(QTransform(), QRectF(0, 0, 20, 20)), c.covers);
        stage.markDirty();
        const QImage frame = stage.renderToImage();
        for (const QPoint at : {QPoint(0, 0), QPoint(19, 19), QPoint(10, 10), QPoint(19, 0)}) {
            const QColor pixel = frame.pixelColor(at);
            EXPECT_EQ(pixel.red(), 0) << "the frame before shows at " << at.x() << "," << at.y();
            if (c.covers) {
                EXPECT_EQ(pixel, green);
            }
        }
    }
}
