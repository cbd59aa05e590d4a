// Images: nine-slice corners keep their size, tint, texture swap, the copy later frames draw from.
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace display;

namespace {
// 30x30: red 10x10 corners, green edges, blue centre; the centre is the stretchable part.
TexturePtr nineSliceTexture() {
    QImage img(30, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::green);
    QPainter p(&img);
    // Corners start at 0 and 20 on both axes, so they cover pixels 0 to 9 and 20 to 29 and leave a
    // cross of green between them.
    for (int x : {0, 20})
        for (int y : {0, 20})
            p.fillRect(x, y, 10, 10, Qt::red);
    p.fillRect(10, 10, 10, 10, Qt::blue);
    // Painting is finished before the image is handed on to the texture.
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
    // Smoothing would blend colours along the borders, and the checks compare exact colours close
    // to them.
    bubble->setSmoothing(false);
    bubble->setPosition(10, 10);
    // The 30 px texture is stretched 5 times across and twice down. Corners that followed the
    // scale would be 50 by 20, and the green point at 21,15 would be red.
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
    // The points lie close to both sides of each border. The top edge runs from x 20 to 150, so 21
    // and 149 are green while 19 and 151 are red; the last two points lie outside the image and
    // show the black stage.
    for (const auto& c : cases)
        EXPECT_EQ(at(frame, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(ImageTest, NineSliceSmallerThanItsCornersShrinksThem) {
    Stage stage(QSize(40, 40));
    auto* small = stage.addChild(new Image(nineSliceTexture()));
    small->setSmoothing(false);
    // The corners want 20 px on each axis but get 10, so each shrinks to 5 and they meet in the
    // middle. Both 2,2 and 7,7 are then red, with no edge or centre between them.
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
    // White multiplied by the tint gives the tint itself, so the drawn pixel must be pure red.
    img->setColor(QColor(255, 0, 0));
    EXPECT_EQ(stage.renderToImage().pixelColor(4, 4), QColor(255, 0, 0));

    QImage big(16, 4, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::white);
    // The new texture is 16 wide, yet the image stays 8 wide until readjustSize() without
    // arguments takes over the texture's own size.
    img->setTexture(Texture::fromImage(big));
    EXPECT_DOUBLE_EQ(img->width(), 8);
    img->readjustSize();
    EXPECT_DOUBLE_EQ(img->width(), 16);
    EXPECT_DOUBLE_EQ(img->height(), 4);
}

TEST(ImageTest, AtlasRegionDrawsOnlyItsPart) {
    QImage sheet(20, 10, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::red);
    // The temporary painter ends with this statement, so the sheet is complete before it is copied
    // into the shared image.
    QPainter(&sheet).fillRect(10, 0, 10, 10, Qt::yellow);
    auto shared = std::make_shared<const QImage>(sheet);
    // The region is the right half of the sheet. It is drawn from the image's own origin and is 10
    // px wide, so 1,1 is yellow and 11,1 is already background.
    auto region = std::make_shared<Texture>(shared, QRect(10, 0, 10, 10), "yellow");
    Stage stage(QSize(20, 20));
    stage.addChild(new Image(region));
    const QImage frame = stage.renderToImage();
    EXPECT_EQ(frame.pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(frame.pixelColor(9, 9), QColor(Qt::yellow));
    EXPECT_EQ(frame.pixelColor(11, 1), QColor(Qt::black));
}

// From its second frame at one size an image is drawn from a copy at screen size; the copy must
// look like the direct draw and must never outlive a change to what it shows.
TEST(ImageTest, LaterFramesLookLikeTheFirstAndFollowEveryChange) {
    Stage stage(QSize(200, 100));
    auto* bubble = stage.addChild(new Image(nineSliceTexture()));
    bubble->setSmoothing(false);
    // The position lies off the whole pixels, where a copy rounded differently from the direct
    // draw would shift by a pixel.
    bubble->setPosition(10.4, 10);
    bubble->setWidth(150);
    bubble->setHeight(60);
    const QImage first = stage.renderToImage();
    for (int frame = 0; frame < 3; ++frame) {
        // Nothing changes between these frames, so the stage is marked dirty by hand.
        stage.markDirty();
        EXPECT_EQ(stage.renderToImage(), first) << "frame " << frame + 2;
    }

    // The changes add up, so their order matters. At width 180 the image spans 10.4 to 190.4,
    // which puts x 185 in the right corner. Green multiplied by blue gives black. The new texture
    // keeps the 180 by 60 size, so 100,40 is inside it, and after the move 5,35 lies left of where
    // the image used to begin.
    const struct {
        const char* change;
        std::function<void()> apply;
        int x, y;
        QColor expected;
    } changes[] = {
        {"wider", [&] { bubble->setWidth(180); }, 185, 15, Qt::red},
        {"tinted", [&] { bubble->setColor(QColor(0, 0, 255)); }, 100, 15, QColor(0, 0, 0)},
        {"untinted", [&] { bubble->setColor(Qt::white); }, 100, 15, Qt::green},
        {"no grid", [&] { bubble->setScale9Grid(QRectF()); }, 185, 15, Qt::red},
        {"new texture",
         [&] {
             QImage white(30, 30, QImage::Format_ARGB32_Premultiplied);
             white.fill(Qt::white);
             bubble->setTexture(Texture::fromImage(white));
         },
         100, 40, Qt::white},
        {"moved", [&] { bubble->setPosition(0, 30); }, 5, 35, Qt::white},
    };
    for (const auto& c : changes) {
        c.apply();
        // Several frames are drawn per change because a stale copy could show up after the first
        // one.
        for (int frame = 0; frame < 3; ++frame) {
            stage.markDirty();
            EXPECT_EQ(stage.renderToImage().pixelColor(c.x, c.y), c.expected)
                << c.change << ", frame " << frame;
        }
    }
}

TEST(ImageTest, AMirroredImageStaysMirroredOnLaterFrames) {
    QImage halves(20, 10, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::red);
    QPainter(&halves).fillRect(10, 0, 10, 10, Qt::blue);
    Stage stage(QSize(60, 20));
    auto* img = stage.addChild(new Image(Texture::fromImage(halves)));
    img->setSmoothing(false);
    // The 20 px image becomes 40 wide and is mirrored about its origin, covering -40 to 0; x = 40
    // brings it back to 0 to 40. The blue right half is then on the left, so 5 is blue and 35 is
    // red.
    img->setScaleX(-2);
    img->setX(40);
    for (int frame = 0; frame < 3; ++frame) {
        stage.markDirty();
        const QImage out = stage.renderToImage();
        EXPECT_EQ(out.pixelColor(5, 5), QColor(Qt::blue)) << frame;
        EXPECT_EQ(out.pixelColor(35, 5), QColor(Qt::red)) << frame;
    }
}
