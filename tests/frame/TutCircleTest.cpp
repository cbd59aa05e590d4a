// The tutorial circle: its spots by kind and page, the pulse, the latest request winning, and
// touches passing through to the button it points at.
#include "PopupTestSupport.h"

#include "frame/ContainerPage.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
#include "frame/TutCircle.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Quad.h"

namespace {

// Each test gets a started app on top of PopupStage. Config is a single shared instance, so
// metrics changed by one test would carry over into the next; TearDown therefore sets 640 x 1136
// again, the size at which both stage scales are 1.
class TutCircleTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        start();
    }
    void TearDown() override {
        Config::getInstance()->updateMetrics(640, 1136);
        PopupStage::TearDown();
    }
    // Null until the first showTutCircle; hideTutCircle alone does not create the circle. A test
    // has to show it before it dereferences this.
    TutCircle* circle() const { return app->tutCircle(); }
};

TEST_F(TutCircleTest, SpotsByKindAndPage) {
    // A wide screen, so that a spot that scales with the height differs from one that follows the
    // width; then a tall one, whose safe space moves every spot down.
    struct Case {
        const char* kind;
        const char* page;
        bool has;
        double x, y; // in design units of the metrics below: multiplied by sX or sY as noted
    };
    Config* c = Config::getInstance();
    c->updateMetrics(800, 1136); // sX 1.25, sY 1
    // With equal scales a spot computed with the wrong axis would still match. Here 65 * sX is
    // 81.25 and 65 * sY is 65, so the rows for first_call and first_chapterend on Chat tell the
    // two apart.
    ASSERT_NE(c->stageScaleX(), c->stageScaleY());
    const double sX = c->stageScaleX(), sY = c->stageScaleY();
    const Case cases[] = {
        {"first_call", "ContainerPage", true, 130 * sY, 70 * sY},
        {"first_call", "Chat", true, 65 * sX, 70 * sY},
        {"first_chapterend", "Chat", true, 65 * sY, 70 * sY},
        {"first_chapterend", "ContainerPage", false, 0, 0},
        {"first_minigame", "ContainerPage", true, 800 / 2.0, 190 * sY},
        {"first_minigame", "ContactAdd", true, 65 * sX, 70 * sY},
        {"first_diarynote", "Chat", true, 65 * sX, 70 * sY},
        {"first_chatcode", "ContainerPage", true, 65 * sX, 70 * sY},
        {"first_chatcode", "ContactAdd", false, 0, 0},
        {"chatdetails", "Chat", true, 800 * 0.5, 70 * sY},
        {"chatdetails", "ContainerPage", false, 0, 0},
        {"like", "Chat", false, 0, 0},
        {"unknown", "Chat", false, 0, 0},
    };
    for (const Case& k : cases) {
        const std::optional<QPointF> spot = app->tutCircleSpot(k.kind, k.page);
        // An ASSERT, since the lines below dereference the optional. Rows without a spot carry 0,
        // 0 only as filler, and the loop moves on before comparing them.
        ASSERT_EQ(spot.has_value(), k.has) << k.kind << " on " << k.page;
        if (!spot) continue;
        EXPECT_NEAR(spot->x(), k.x, 1e-9) << k.kind << " on " << k.page;
        EXPECT_NEAR(spot->y(), k.y, 1e-9) << k.kind << " on " << k.page;
    }
    // 1400 / 640 is 2.19, past the 1.9 limit, so a safe space appears. It is added once, unscaled,
    // after the 70 units have been multiplied by the height scale.
    c->updateMetrics(640, 1400); // taller than 1.9 times its width
    ASSERT_GT(c->getSafeSpace(), 0);
    EXPECT_NEAR(app->tutCircleSpot("first_call", "Chat")->y(), 70 * c->stageScaleY() + c->getSafeSpace(),
                1e-9);
}

// The table above expects first_minigame at half the stage width because no container page exists
// there. Once the page is open, the spot follows the middle of the real tab instead.
TEST_F(TutCircleTest, TheAppsTabOfTheContainerPage) {
    app->addPage("ContainerPage");
    advance(500);
    ASSERT_TRUE(app->activeContainerPage() && app->activeContainerPage()->subheader() &&
                app->activeContainerPage()->subheader()->btnApps());
    const SubheaderButton* tab = app->activeContainerPage()->subheader()->btnApps();
    // A tab of zero width would make the comparison below hold for its left edge as well as its
    // middle.
    ASSERT_GT(tab->width(), 0);
    EXPECT_NEAR(app->tutCircleSpot("first_minigame", "ContainerPage")->x(), tab->x() + tab->width() / 2,
                1e-9);
}

TEST_F(TutCircleTest, HideBeforeAnyCircleDoesNothing) {
    app->hideTutCircle();
    EXPECT_EQ(circle(), nullptr);
}

TEST_F(TutCircleTest, StartsInvisibleAndHidesWithoutASpot) {
    // Sets only the name of the active page and adds no page, which is enough for choosing a spot.
    // This pair of kind and page is one that the table lists without a spot.
    app->setActivePageName("ContainerPage");
    app->showTutCircle("first_chapterend");
    ASSERT_NE(circle(), nullptr);
    EXPECT_EQ(circle()->parent(), app->middleLayer()) << "on the overlay layer";
    EXPECT_FALSE(circle()->visible());
    // An untouchable circle lets a tap fall through to whatever lies below it.
    EXPECT_FALSE(circle()->touchable());
}

TEST_F(TutCircleTest, FadesInAndPulses) {
    app->setActivePageName("Chat");
    app->showTutCircle("first_call");
    ASSERT_TRUE(circle()->visible());
    // No time has passed since the show, so this is the first state of the animation: visible,
    // fully transparent and at the small end of the pulse.
    EXPECT_EQ(circle()->alpha(), 0);
    EXPECT_EQ(circle()->x(), 65 * Config::getInstance()->stageScaleX());
    EXPECT_NEAR(circle()->scaleX(), 0.2, 1e-9);
    // The fade in and the growing half of the pulse are both complete after 800 ms, at alpha 1 and
    // scale 1.5. Another 800 ms brings the scale back to 0.2.
    advance(800);
    EXPECT_NEAR(circle()->alpha(), 1, 1e-9);
    EXPECT_NEAR(circle()->scaleX(), 1.5, 1e-9);
    advance(800);
    EXPECT_NEAR(circle()->scaleX(), 0.2, 1e-9) << "and back";
    // 8000 ms is five whole pulses of 1600 ms, so the scale must be at the small end again. A
    // duration that is not a multiple of 1600 would need another expected value.
    advance(8000);
    EXPECT_NEAR(circle()->scaleX(), 0.2, 1e-9) << "for ever";
    EXPECT_EQ(circle()->scaleY(), circle()->scaleX());
}

TEST_F(TutCircleTest, ASecondShowFadesOutAndStartsAgain) {
    app->setActivePageName("Chat");
    app->showTutCircle("chatdetails");
    advance(1000);
    // The same kind again, so the spot does not change and only the alpha shows the restart. 150
    // ms later the old circle is partly faded; at 310 ms it is near 0, and 800 ms more bring it
    // back to full.
    app->showTutCircle("chatdetails");
    advance(150);
    EXPECT_GT(circle()->alpha(), 0.1);
    EXPECT_LT(circle()->alpha(), 0.9) << "fading out first";
    advance(160);
    EXPECT_LT(circle()->alpha(), 0.1) << "started again from alpha 0";
    advance(800);
    EXPECT_NEAR(circle()->alpha(), 1, 1e-9);
    EXPECT_EQ(circle()->x(), Config::getInstance()->stageWidth() * 0.5);
}

TEST_F(TutCircleTest, TheLatestRequestWins) {
    app->setActivePageName("Chat");
    app->showTutCircle("first_call");
    advance(1000);
    // No time passes between the hide and the show, so the show arrives before the hide's fade has
    // run. If the end of that fade still hid the circle, it would be invisible after the 2000 ms.
    app->hideTutCircle();
    app->showTutCircle("chatdetails");
    advance(2000);
    EXPECT_TRUE(circle()->visible()) << "a hide at once followed by a show: at the new spot";
    EXPECT_EQ(circle()->x(), Config::getInstance()->stageWidth() * 0.5);
    EXPECT_NEAR(circle()->alpha(), 1, 1e-9);

    app->showTutCircle("first_call");
    app->hideTutCircle();
    advance(2000);
    EXPECT_FALSE(circle()->visible()) << "a show at once followed by a hide: hidden";
    advance(1000);
    EXPECT_FALSE(circle()->visible()) << "and the pulse has stopped";
    // The pulse repeats without end, so a tween left behind would go on running on a hidden
    // circle.
    EXPECT_FALSE(anim::Juggler::main().containsTweens(circle()));
}

TEST_F(TutCircleTest, TouchesReachTheButtonUnderneath) {
    app->setActivePageName("Chat");
    const Config* c = Config::getInstance();
    auto* button = app->bottomLayer()->addChild(new display::Button(new display::Quad(100, 100, Qt::gray)));
    // Centres the 100 x 100 button on the first_call spot, (65, 70) at scale 1, so that the tap
    // below lands on both the button and the circle.
    button->setPosition(65 * c->stageScaleX() - 50, 70 * c->stageScaleY() - 50);
    int pressed = 0;
    button->addEventListener(display::Button::TRIGGERED, [&](const display::Event&) { ++pressed; });
    app->showTutCircle("first_call");
    // At 800 ms the circle is opaque and at its largest, the moment at which it would cover the
    // button most.
    advance(800);
    tap(QPointF(65 * c->stageScaleX(), 70 * c->stageScaleY()));
    EXPECT_EQ(pressed, 1);
}

} // namespace
