#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace display;

TEST(DisplayTree, Smoke) {
    Stage stage(QSize(100, 100));
    auto* s = stage.addChild(new Sprite);
    s->addChild(new Quad(10, 10, Qt::red));
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::blue);
    auto* i = s->addChild(new Image(Texture::fromImage(img)));
    i->setX(20);
    QImage frame = stage.renderToImage();
    EXPECT_EQ(frame.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(21, 1), QColor(Qt::blue));
}
