// Images: nine-slice corners keep their size, tint, texture swap.
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace display;

namespace {
// 30x30: red 10x10 corners, green edges, blue centre; the centre is the stretchable part.
TexturePtr nineSliceTexture() {
    QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::green);
    QPainter p(&img);
    for (int x : {0, 20})
        for (int y : {0, 20})
            p.fillRect(x, y, 10, 10, Qt::red);
    p.fillRect(10, 10, 10, 10, Qt::blue);
    p.end();
    auto tex = Texture::fromImage(img);
    tex->setScale9Grid(QRect(10, 10, 10, 10));
    return tex;
}

QColor at(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}
} // namespace

TEST(ImageTest, NineSliceCornersStayUnscaled) {
    Stage stage(QSize(200, 100));
    auto* bubble = stage.addChild(new Image(nineSliceTexture()));
    bubble->setSmoothing(false);
    bubble->setPosition(10, 10);
    bubble->setWidth(150); // scales the object; the corners must not follow
    bubble->setHeight(60);
    EXPECT_DOUBLE_EQ(bubble->width(), 150);
    const QImage frame = stage.renderToImage();
    // Stage x 10..160, y 10..70. Corners: 10 px squares at each end.
    const struct {
        int x, y;
        QColor expected;
    } cases[] = {
        {11, 11, Qt::red},   {19, 19, Qt::red},    {21, 15, Qt::green}, {149, 15, Qt::green},
        {151, 11, Qt::red},  {159, 19, Qt::red},   {11, 61, Qt::red},   {159, 69, Qt::red},
        {15, 40, Qt::green}, {150, 40, Qt::green}, {85, 40, Qt::blue},  {21, 21, Qt::blue},
        {149, 59, Qt::blue}, {85, 65, Qt::green},  {5, 5, Qt::black},   {161, 71, Qt::black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(frame, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(ImageTest, NineSliceSmallerThanItsCornersShrinksThem) {
    Stage stage(QSize(40, 40));
    auto* small = stage.addChild(new Image(nineSliceTexture()));
    small->setSmoothing(false);
    small->readjustSize(10, 10);
    const QImage frame = stage.renderToImage();
    EXPECT_EQ(at(frame, 2, 2), QColor(Qt::red));
    EXPECT_EQ(at(frame, 7, 7), QColor(Qt::red));
    EXPECT_EQ(at(frame, 12, 12), QColor(Qt::black));
}

TEST(ImageTest, TintMultipliesAndTextureSwapKeepsSize) {
    QImage white(8, 8, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    Stage stage(QSize(40, 20));
    auto* img = stage.addChild(new Image(Texture::fromImage(white)));
    img->setColor(QColor(255, 0, 0));
    EXPECT_EQ(stage.renderToImage().pixelColor(4, 4), QColor(255, 0, 0));

    QImage big(16, 4, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::white);
    img->setTexture(Texture::fromImage(big));
    EXPECT_DOUBLE_EQ(img->width(), 8);
    img->readjustSize();
    EXPECT_DOUBLE_EQ(img->width(), 16);
    EXPECT_DOUBLE_EQ(img->height(), 4);
}

TEST(ImageTest, AtlasRegionDrawsOnlyItsPart) {
    QImage sheet(20, 10, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::red);
    QPainter(&sheet).fillRect(10, 0, 10, 10, Qt::yellow);
    auto shared = std::make_shared<const QImage>(sheet);
    auto region = std::make_shared<Texture>(shared, QRect(10, 0, 10, 10), "yellow");
    Stage stage(QSize(20, 20));
    stage.addChild(new Image(region));
    const QImage frame = stage.renderToImage();
    EXPECT_EQ(frame.pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(frame.pixelColor(9, 9), QColor(Qt::yellow));
    EXPECT_EQ(frame.pixelColor(11, 1), QColor(Qt::black));
}
