// The page background: where a picture comes from, how it is fitted to the stage, its tint, and
// one load shared by every background waiting for the same picture.
#include "FrameStage.h"

#include "chat/EmptySpace.h"
#include "frame/PageBg.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace {

class PageBgTest : public FrameStage {
protected:
    PageBg* addBg() { return app->bottomLayer()->addChild(new PageBg()); }
};

struct FitCase {
    const char* name;
    int w, h;
    bool scaleWidth, scaleHeight;
    double expectW, expectH;
};

TEST_F(PageBgTest, PicturesAreFittedByAddingAndRemovingTheSamePixels) {
    const FitCase cases[] = {
        {"pic_small", 600, 1000, false, true, 736, 1136}, // wider by 40 and 96 on the way
        {"pic_small2", 600, 1000, false, false, 640, 1136},
        {"pic_wide", 800, 1136, false, false, 800, 1136}, // kept, centred: both sides cut off
        {"pic_wide2", 800, 1136, true, false, 640, 1136}, // 976 high, then stretched to the stage
        {"pic_tall", 640, 1400, false, true, 640, 1136},  // never narrower than the stage
        {"pic_exact", 640, 1136, true, true, 640, 1136},
    };
    for (const FitCase& c : cases)
        writePicture(c.name, c.w, c.h);
    start();
    for (const FitCase& c : cases) {
        PageBg* bg = addBg();
        bg->loadBg(c.name, c.scaleWidth, c.scaleHeight);
        ASSERT_NE(bg->image(), nullptr) << c.name;
        const QRectF onStage = bg->image()->getBounds(nullptr);
        EXPECT_DOUBLE_EQ(onStage.width(), c.expectW) << c.name;
        EXPECT_DOUBLE_EQ(onStage.height(), c.expectH) << c.name;
        EXPECT_DOUBLE_EQ(onStage.center().x(), 320) << c.name; // centred on the stage
        EXPECT_DOUBLE_EQ(onStage.top(), 0) << c.name;
    }
}

TEST_F(PageBgTest, AHeldPictureIsShownAtOnceAndAnEmptyNameKeepsIt) {
    start();
    PageBg* bg = addBg();
    EXPECT_FALSE(bg->touchable());
    bg->loadBg("bg_chat2");
    ASSERT_NE(bg->image(), nullptr);
    EXPECT_EQ(bg->current_bg(), "bg_chat2");
    bg->loadBg();
    EXPECT_EQ(bg->current_bg(), "bg_chat2");
    EXPECT_EQ(bg->numChildren(), 1); // the picture is replaced, not piled up
}

TEST_F(PageBgTest, AShippedPictureLoadsOnceForEveryoneWaitingAndTakesTheTintGivenBefore) {
    start();
    assets()->removeTexture("bg_chat"); // shipped, but not in the store
    ASSERT_FALSE(assets()->checkStandaloneTextureName("bg_chat"));
    int announced = 0;
    app->addEventListener(App::_BACKGROUNDS_LOADED_PREFIX + "bg_chat",
                          [&](const display::Event&) { ++announced; });
    PageBg* first = addBg();
    PageBg* second = addBg();
    first->setColor(0xff0000);
    first->loadBg("bg_chat");
    second->loadBg("bg_chat");
    EXPECT_EQ(first->image(), nullptr);
    settle();
    EXPECT_EQ(announced, 1);
    ASSERT_NE(first->image(), nullptr);
    ASSERT_NE(second->image(), nullptr);
    EXPECT_EQ(first->image()->color(), QColor(0xff0000));
    EXPECT_EQ(second->image()->color(), QColor(Qt::white));
}

TEST_F(PageBgTest, AMissingPictureStillEndsItsLoadAndIsNotAskedForAgain) {
    start();
    int announced = 0;
    app->addEventListener(App::_BACKGROUNDS_LOADED_PREFIX + "no_such_bg",
                          [&](const display::Event&) { ++announced; });
    PageBg* bg = addBg();
    bg->loadBg("no_such_bg");
    settle();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(bg->image(), nullptr);
    addBg()->loadBg("no_such_bg");
    settle();
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(PageBg::bgEnques().contains("no_such_bg"));
}

// Loaded once per run: a page that goes takes its image, not the picture, which the next page
// with that background and the chat list's spacer still ask the store for by name.
TEST_F(PageBgTest, APictureStaysInTheStoreWhenItsPageGoes) {
    start();
    ASSERT_TRUE(assets()->checkStandaloneTextureName("bg_chat"));
    for (int page = 0; page < 2; ++page) {
        PageBg* bg = addBg();
        bg->loadBg("bg_chat");
        ASSERT_NE(bg->image(), nullptr) << page;
        bg->removeFromParent(true);
        EXPECT_TRUE(assets()->checkStandaloneTextureName("bg_chat")) << page;
    }
    EmptySpace spacer(1, 65);
    EXPECT_NE(spacer.bg(), nullptr) << "the spacer takes its size from the picture";
}

TEST_F(PageBgTest, ALatePictureDoesNotCoverTheOneChosenSince) {
    start();
    assets()->removeTexture("bg_chat");
    PageBg* bg = addBg();
    bg->loadBg("bg_chat");
    bg->loadBg("bg_chat2"); // held: shown at once
    settle();
    EXPECT_EQ(bg->current_bg(), "bg_chat2");
    ASSERT_NE(bg->image(), nullptr);
    EXPECT_EQ(bg->image()->texture()->name(), assets()->getTexture("bg_chat2")->name());
}

} // namespace
