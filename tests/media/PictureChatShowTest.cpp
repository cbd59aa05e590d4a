// The chat screenshot viewer: the player's own header over the top of the screenshot, at its
// design size once the screenshot has grown, and the close that shrinks both.
#include "media/PlayerStage.h"

#include "media/PictureChatShow.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace {

// Opens a chat screenshot through the app, measures the picture and its header in stage
// coordinates while they grow, and then closes the viewer. The app does not keep this viewer as
// its current one, so the tests look for it on the overlay layer. The close callback counts in
// closed, and the viewer is gone only after one more clock step.
class PictureChatShowTest : public PlayerStage {};

TEST_F(PictureChatShowTest, TheHeaderLiesOverTheScreenshotsTopAtItsDesignSize) {
    storePicture("assets/picture/verlauf.png", 600, 1200, QColor(0x16, 0x22, 0x1d));
    begin("UPDATE settings SET username = 'Mara'");
    int closed = 0;
    app->showChatverlaufPicture({{"filename", "verlauf"}, {"scale_type", ""}}, 200, 120, [&] { ++closed; });
    auto* viewer = findOnOverlay<PictureChatShow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(app->currentFullscreenPicture() == nullptr) << "not kept as the current viewer";
    advance(0);
    ASSERT_NE(viewer->animateContainer(), nullptr);
    // The picture comes in with the zero step, and its container starts at the width of 200 passed
    // in above.
    EXPECT_NEAR(viewer->animateContainer()->getBounds(nullptr).width(), 200, 0.5)
        << "grows from the preview box";
    advance(1);
    ASSERT_NE(viewer->headerTexts(), nullptr);
    advance(300);
    const QRectF shot = viewer->picture()->getBounds(nullptr);
    // A picture of 600 x 1200 on a stage of 640 x 1136 is limited by its height: 1136 / 1200 * 600
    // = 568.
    EXPECT_NEAR(shot.height(), 1136, 0.5);
    EXPECT_NEAR(shot.width(), 568, 0.5);
    EXPECT_EQ(viewer->headerTitle()->text(), "Mara");
    const QRectF title = viewer->headerTitle()->getBounds(nullptr);
    EXPECT_NEAR(title.top() - shot.top(), 25, 0.5);
    EXPECT_NEAR(title.center().x(), 320, 0.5);
    // The title is as wide as the stage and so wider than the screenshot with its 568; the header
    // does not take over the picture's scale.
    EXPECT_NEAR(title.width(), 640, 0.5) << "at its design size";
    EXPECT_NEAR(viewer->headerSubtitle()->getBounds(nullptr).top() - title.top(), 52, 0.5);
    const QRectF avatar = viewer->avatar()->getBounds(nullptr);
    EXPECT_NEAR(avatar.width(), 86, 0.5);
    EXPECT_NEAR(shot.right() - avatar.right(), 20, 0.5);
    advance(300);
    screenshot("players_chat_screenshot");

    tap(QPointF(320, 700));
    // This is the middle of the 300 ms shrink, when the header has to be on its way too.
    advance(150);
    EXPECT_LT(viewer->headerTitle()->getBounds(nullptr).width(), 640) << "the header shrinks with it";
    advance(150);
    EXPECT_EQ(closed, 1);
    advance(0);
    EXPECT_EQ(findOnOverlay<PictureChatShow>(), nullptr);
}

TEST_F(PictureChatShowTest, AMissingScreenshotClosesAtOnce) {
    begin();
    int closed = 0;
    app->showChatverlaufPicture({{"filename", "fehlt"}}, 200, 120, [&] { ++closed; });
    // The callback comes from within the call, before any clock step.
    EXPECT_EQ(closed, 1);
    advance(0);
    EXPECT_EQ(findOnOverlay<PictureChatShow>(), nullptr);
}

TEST_F(PictureChatShowTest, TheFlowTestClosesItAfterTenMilliseconds) {
    storePicture("assets/picture/verlauf.png", 600, 1200, QColor(0x16, 0x22, 0x1d));
    begin();
    flowTest(true);
    int closed = 0;
    app->showChatverlaufPicture({{"filename", "verlauf"}}, 200, 120, [&] { ++closed; });
    advance(9);
    EXPECT_EQ(closed, 0);
    advance(1);
    // The 10 ms only start the close; the callback follows after the 300 ms shrink.
    advance(300);
    EXPECT_EQ(closed, 1);
    advance(0);
    EXPECT_EQ(findOnOverlay<PictureChatShow>(), nullptr);
}

} // namespace
