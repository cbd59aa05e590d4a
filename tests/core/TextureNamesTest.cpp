/*
 * Checks the real baked assets against what the code expects of them. SetUp loads both asset
 * folders into the shared manager in one turn of the manual clock and keeps the load errors in a
 * member, so that one test can report them and the others can look textures up by name. The
 * remaining tests check sizes, nine-slice grids, opacity and likeness.
 */
#include "core/TextureNames.h"
#include "core/MyAssetManager.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <gtest/gtest.h>

using timekeeping::Clock;

// Loads everything the baker wrote (all atlases and standalone pictures) and asks for every name
// the code uses.
class TextureNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::instance().cancelAll();
        Clock::instance().useManual();
        assets->purge();
        assets->setAssetsRoot(TEST_ASSETS_DIR);
        assets->enqueue("graphics/atlases");
        assets->enqueue("graphics/content");
        bool done = false;
        assets->loadQueue([&] { done = true; }, {}, [&](const QString& e) { errors.append(e); });
        Clock::instance().advance(0);
        ASSERT_TRUE(done);
    }
    void TearDown() override {
        assets->purge();
        assets->setAssetsRoot(QString());
        Clock::instance().cancelAll();
    }
    MyAssetManager* assets = MyAssetManager::getInstance();
    QStringList errors;
};

TEST_F(TextureNamesTest, EveryBakedAssetLoads) {
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(assets->getTextureAtlasNames().isEmpty());
}

TEST_F(TextureNamesTest, EveryNameTheCodeAsksForExists) {
    for (const QString& name : kRequiredTextures) {
        const display::TexturePtr texture = assets->getTexture(name);
        EXPECT_TRUE(texture && texture->width() > 0 && texture->height() > 0)
            << "missing texture: " << name.toStdString();
    }
}

TEST_F(TextureNamesTest, NineSlicesHaveTheirCentres) {
    for (const char* name : {"bubble_in", "bubble_out", "popup_bg", "button_green", "button_red",
                             "loading_bar_bg", "loading_bar_fill"}) {
        const display::TexturePtr texture = assets->getTexture(name);
        ASSERT_TRUE(texture) << name;
        // The grid is measured from the region's own corner, not from the page's, so it is
        // compared with a rectangle of the region's size placed at 0, 0.
        const QRect grid = texture->scale9Grid();
        EXPECT_FALSE(grid.isEmpty()) << name;
        EXPECT_TRUE(QRect(QPoint(0, 0), texture->region().size()).contains(grid)) << name;
    }
}

TEST_F(TextureNamesTest, ScreenBackgroundsFillTheDesignSize) {
    for (const char* name : {"bg_loading", "bg_chat"}) {
        const display::TexturePtr texture = assets->getTexture(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(QSize(texture->width(), texture->height()), QSize(640, 1136)) << name;
        // The pixel at 320, 568 is the middle of a 640 by 1136 picture; it stands in for the whole
        // background.
        EXPECT_EQ(texture->toImage().pixelColor(320, 568).alpha(), 255) << name << " must be opaque";
    }
}

// The currency has one coin: the header's mark and the dialogs' larger one are the same picture.
TEST_F(TextureNamesTest, TheCurrencyIsOneCoinAtEverySize) {
    const display::TexturePtr header = assets->getTexture("duze_icon");
    const display::TexturePtr dialogs = assets->getTexture("bic_icon");
    ASSERT_TRUE(header && dialogs);
    // Scaling both to 16 by 16 with smoothing makes pictures of different sizes comparable pixel
    // by pixel.
    const QImage a = header->toImage().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = dialogs->toImage().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            difference += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                          std::abs(p.blue() - q.blue()) + std::abs(p.alpha() - q.alpha());
        }
    // The sum covers 16 * 16 * 4 = 1024 channel values, so this is the mean difference per channel
    // on a scale of 0 to 255. A total of 12288 would already fail.
    EXPECT_LT(difference / (16 * 16 * 4), 12.0) << "the two coins look different";
}
