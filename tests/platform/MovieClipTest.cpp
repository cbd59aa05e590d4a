#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace display;
using timekeeping::Clock;

namespace {
std::vector<TexturePtr> frames(int n) {
    std::vector<TexturePtr> out;
    for (int i = 0; i < n; ++i) {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(i * 40, 0, 0));
        out.push_back(Texture::fromImage(img, QString::number(i)));
    }
    return out;
}
} // namespace

TEST(MovieClipTest, FramesAdvanceWithTheStageFrames) {
    Clock::instance().useManual();
    Stage stage(QSize(10, 10));
    auto* clip = stage.addChild(new MovieClip(frames(4), 10)); // 100 ms a frame
    int completes = 0;
    clip->addEventListener(MovieClip::COMPLETE, [&](const Event&) { ++completes; });
    stage.start();
    Clock::instance().advance(Stage::FRAME_MS * 16); // 256 ms
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->texture()->name(), "2");
    Clock::instance().advance(Stage::FRAME_MS * 10); // 416 ms: looped
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(completes, 1);
    Clock::instance().cancelAll();
}

TEST(MovieClipTest, WithoutLoopItStopsOnTheLastFrame) {
    MovieClip clip(frames(3), 10);
    clip.setLoop(false);
    int completes = 0;
    clip.addEventListener(MovieClip::COMPLETE, [&](const Event&) { ++completes; });
    clip.advanceTime(1000);
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_TRUE(clip.isComplete());
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(completes, 1);
    clip.advanceTime(1000);
    EXPECT_EQ(completes, 1);
    clip.stop();
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.play();
    clip.advanceTime(150);
    EXPECT_EQ(clip.currentFrame(), 1);
}
