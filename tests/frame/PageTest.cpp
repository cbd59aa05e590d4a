// The page base: how a page leaves (slide, fade, at once) and comes back, and the one
// "hideIsFinished" that ends every departure, also one cut short by a show.
#include "FrameStage.h"

#include "frame/Page.h"
#include "frame/PageContent.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace {

// A page of the stage's size, as every full-screen page is.
class TestPage : public Page {
public:
    TestPage() {
        auto* ground = addChild(new display::Quad(640, 1136, Qt::darkGray));
        ground->setTouchable(false);
        addEventListener(HIDE_FINISHED, [this](const display::Event&) { ++hideFinished; });
    }
    int hideFinished = 0;
};

class PageTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        start();
        page = app->bottomLayer()->addChild(new TestPage());
    }
    TestPage* page = nullptr;
};

TEST_F(PageTest, ANewPageIsHidden) {
    EXPECT_TRUE(page->isHidden());
}

TEST_F(PageTest, HideWithoutAnimationEndsBeforeItReturns) {
    for (const char* direction : {"none", "", "sideways"}) {
        page->show();
        const int before = page->hideFinished;
        page->hide(direction);
        EXPECT_EQ(page->hideFinished, before + 1) << direction;
        EXPECT_TRUE(page->isHidden());
    }
    page->show();
    page->hide();
    EXPECT_EQ(page->hideFinished, 4);
}

struct SlideCase {
    const char* direction;
    double endX;
};

TEST_F(PageTest, ASlideMovesThePageByItsWidthInFourTenthsThenEnds) {
    for (const SlideCase& c : {SlideCase{"left", -640}, SlideCase{"right", 640}}) {
        page->show();
        page->hide(c.direction);
        advance(399);
        EXPECT_EQ(page->hideFinished, 0) << c.direction;
        EXPECT_NE(page->x(), c.endX);
        advance(1);
        EXPECT_EQ(page->hideFinished, 1) << c.direction;
        EXPECT_DOUBLE_EQ(page->x(), c.endX); // the slid-out place stays until the next show
        advance(500);
        EXPECT_DOUBLE_EQ(page->x(), c.endX);
        page->hideFinished = 0;
    }
}

TEST_F(PageTest, ShowDuringASlideEndsItOnceAndPutsThePageBack) {
    page->show();
    page->hide("left");
    advance(200);
    EXPECT_LT(page->x(), 0);
    page->show();
    EXPECT_EQ(page->hideFinished, 1);
    EXPECT_DOUBLE_EQ(page->x(), 0);
    EXPECT_DOUBLE_EQ(page->y(), 0);
    EXPECT_TRUE(page->visible());
    EXPECT_FALSE(page->isHidden());
    advance(1000); // the slide's own end never comes
    EXPECT_EQ(page->hideFinished, 1);
    EXPECT_DOUBLE_EQ(page->x(), 0);
}

TEST_F(PageTest, AFadeOutEndsWithTheAlphaBackAtOne) {
    page->show();
    page->hide("fade");
    advance(200);
    EXPECT_GT(page->alpha(), 0);
    EXPECT_LT(page->alpha(), 1);
    advance(200);
    EXPECT_EQ(page->hideFinished, 1);
    EXPECT_DOUBLE_EQ(page->alpha(), 1);
}

TEST_F(PageTest, AFadeInStartsFromNothingAlsoOnAVisiblePage) {
    page->show();
    page->show("fade");
    EXPECT_DOUBLE_EQ(page->alpha(), 0);
    advance(500);
    EXPECT_GT(page->alpha(), 0.5); // eased out: past half-way at half-time
    advance(500);
    EXPECT_DOUBLE_EQ(page->alpha(), 1);
    EXPECT_EQ(page->hideFinished, 0);
    page->show("fade");
    advance(300);
    page->show("fade"); // a fade-in under way is an animation of the page: cut short, it ends as one
    EXPECT_EQ(page->hideFinished, 1);
    EXPECT_DOUBLE_EQ(page->alpha(), 0);
}

TEST_F(PageTest, AHandlerThatDropsThePageEndsTheShowQuietly) {
    page->addEventListener(Page::HIDE_FINISHED, [this](const display::Event&) {
        page->removeFromParent(true);
        page = nullptr;
    });
    page->show();
    QPointer<TestPage> watch(page);
    page->hide("right");
    advance(100);
    page->show(); // its handler drops it: show must not touch it afterwards
    settle();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(PageTest, ThePageBodyCarriesItsBackgroundUnderTheContent) {
    auto* body = new PageContent();
    EXPECT_EQ(body->pageBg(), nullptr); // made when the body joins the display tree
    page->addChild(body);
    ASSERT_NE(body->pageBg(), nullptr);
    EXPECT_EQ(body->getChildAt(0), body->pageBg());
    body->setBg("bg_chat2", false, true);
    ASSERT_NE(body->pageBg()->image(), nullptr);
    EXPECT_FALSE(body->pageBg()->touchable());
    body->setBgTouchable(true);
    EXPECT_TRUE(body->pageBg()->touchable());
    body->setBgTransparency(0.5);
    EXPECT_DOUBLE_EQ(body->pageBg()->alpha(), 0.5);
}

} // namespace
