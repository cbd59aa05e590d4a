// The banners: the wait banner's text by category and its press, and the thin banner that grows
// and shrinks and tells its page of every step.
#include "PopupTestSupport.h"

#include "frame/Notification.h"
#include "frame/NotificationWait.h"
#include "frame/TutCircle.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"

namespace {

// Runs the two banners inside a started app and checks their texts, sizes and visibility as the
// clock is moved on by hand. Rows the app needs go into the database before start(); a text
// changed later has to be reloaded through the language model. The wait banner takes its text from
// the active category, while the thin one is given its text by the caller and is driven with
// show() and hide().
class BannerTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        run(R"sql(INSERT INTO texts (identifier, language, text) VALUES
            ('star_collecttocontinue', 'de', 'Sammle einen Stern, um weiterzulesen'),
            ('stars_collecttocontinue', 'de', 'Sammle %s Sterne (%s), um weiterzulesen'),
            ('pct_collecttocontinue', 'de', 'Erreiche %s Prozent, um weiterzulesen'))sql");
    }
    // Takes a whole SQL statement, not a list of names, and runs it first so that the app starts
    // with the rows in place.
    void startWith(const char* categories) {
        run(categories);
        start();
    }
};

// Goal 1 of type "stars" picks the singular text without a number, a higher goal the plural one.
// An empty type falls to the percent text, so goal 1 gives "Erreiche 1 Prozent". The category is
// passed in directly, so no banner is needed.
TEST_F(BannerTest, WaitBannerTextFollowsTheCategory) {
    start();
    const struct {
        QVariantMap category;
        const char* text;
    } cases[] = {
        {{{"type", "stars"}, {"goal", 1}}, "Sammle einen Stern, um weiterzulesen"},
        {{{"type", "stars"}, {"goal", 3}}, "Sammle 3 Sterne (%s), um weiterzulesen"}, // only the first %s
        {{{"type", "percent"}, {"goal", 80}}, "Erreiche 80 Prozent, um weiterzulesen"},
        {{{"type", ""}, {"goal", 1}}, "Erreiche 1 Prozent, um weiterzulesen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotificationWait::textFor(c.category), c.text);
}

TEST_F(BannerTest, WaitBannerReadsTheActiveCategoryAndRefreshesAfterAGame) {
    // The inactive row comes first and has goal 9, so a banner that took the first row would read
    // "Sammle 9 Sterne" and fail.
    startWith(
        "INSERT INTO gamecategories (id, type, goal, active) VALUES (1, 'stars', 9, 0), (2, 'stars', 3, 1)");
    auto* banner = app->bottomLayer()->addChild(new NotificationWait());
    EXPECT_EQ(banner->category().value("id").toInt(), 2);
    EXPECT_EQ(banner->label()->text(), "Sammle 3 Sterne (%s), um weiterzulesen");
    EXPECT_NEAR(banner->getRealHeight(), 226 * Config::getInstance()->stageScaleY(), 1e-9);
    // The category stays the same, so a refresh would not show in the text; the marker makes it
    // visible, since the event has to overwrite it.
    banner->label()->setText("stale");
    app->gamelevelsModel()->dispatchEventWith(GamelevelsModel::GAME_FINISHED);
    EXPECT_EQ(banner->label()->text(), "Sammle 3 Sterne (%s), um weiterzulesen");
    // Called without an argument this leaves the banner alive: its label is still used below, and
    // the test deletes it itself at the end.
    banner->removeFromParent();
    banner->label()->setText("stale");
    app->gamelevelsModel()->dispatchEventWith(GamelevelsModel::GAME_FINISHED);
    EXPECT_EQ(banner->label()->text(), "stale") << "off the display it no longer listens";
    delete banner;
}

// The parameter is the status that the tutorial row has before the banner is pressed.
class BannerPressTest : public BannerTest, public ::testing::WithParamInterface<int> {};

TEST_P(BannerPressTest, LeadsToTheAppsTabAndEndsOnlyAnOpenTutorial) {
    const int status = GetParam();
    run(QStringLiteral("INSERT INTO tutorials (kind, status) VALUES ('first_minigame', %1)")
            .arg(status)
            .toUtf8());
    startWith("INSERT INTO gamecategories (id, type, goal, active) VALUES (1, 'stars', 2, 1)");
    app->setActivePageName("Chat");
    app->showTutCircle("first_minigame");
    advance(800);
    auto* banner = app->bottomLayer()->addChild(new NotificationWait());
    banner->setY(900);
    tap(banner->button());
    advance(400);
    EXPECT_EQ(app->activePageName(), "ContainerPage");
    // Only status 1 moves on, to 2; 0 and 2 stay as they were. The model and the database row are
    // checked separately, since either could change without the other.
    EXPECT_EQ(app->tutorialsModel()->getStatusByKind("first_minigame"), status == 1 ? 2 : status);
    EXPECT_EQ(value("SELECT status FROM tutorials WHERE kind = 'first_minigame'").toInt(),
              status == 1 ? 2 : status);
    if (status == 1) {
        EXPECT_FALSE(app->tutCircle()->visible()) << "the circle goes with its tutorial";
    }
}

INSTANTIATE_TEST_SUITE_P(TutorialStatus, BannerPressTest, ::testing::Values(0, 1, 2));

TEST_F(BannerTest, ThinBannerIgnoresTextBeforeItIsBuilt) {
    start();
    // The banner lives on the stack and is not owned by the layer, so it is taken off again at the
    // end, before it goes out of scope.
    Notification banner;
    banner.setText("zu früh"); // not on the display: nothing happens, nothing breaks
    EXPECT_FALSE(banner.isBuilt());
    app->bottomLayer()->addChild(&banner);
    ASSERT_TRUE(banner.isBuilt());
    EXPECT_FALSE(banner.visible());
    EXPECT_EQ(banner.scaleY(), 0);
    banner.setText("Neue Kontakte", 24, 0xFFFFFF, 0x00866A);
    EXPECT_EQ(banner.label()->text(), "Neue Kontakte");
    // The height follows the label, with 12 design units added and scaled to the stage, so a
    // larger text gives a taller banner.
    EXPECT_NEAR(banner.background()->height(),
                banner.label()->height() + 12 * Config::getInstance()->stageScaleY(), 1e-9);
    EXPECT_EQ(banner.background()->color(), QColor(0x00, 0x86, 0x6A));
    app->bottomLayer()->removeChild(&banner);
}

TEST_F(BannerTest, ThinBannerGrowsAndShrinksTellingEveryStep) {
    start();
    auto* banner = app->bottomLayer()->addChild(new Notification());
    banner->setText("Hinweis");
    int steps = 0;
    banner->addEventListener(Notification::SIZE_CHANGED, [&](const display::Event&) { ++steps; });
    banner->show();
    EXPECT_TRUE(banner->visible());
    // 300 ms lands in the middle of the growth, which the bounds 0 and 1 confirm; hide() below
    // needs such a half-open banner.
    advance(300);
    const double half = banner->scaleY();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    const int stepsWhileOpening = steps;
    EXPECT_GT(stepsWhileOpening, 5);
    banner->hide(); // during the show: shrinks from where it is
    // A single short step is enough to tell shrinking from here apart from a jump to full size
    // first.
    advance(16);
    EXPECT_LT(banner->scaleY(), half);
    advance(700);
    EXPECT_EQ(banner->scaleY(), 0);
    EXPECT_FALSE(banner->visible());
    // Counted from the value kept before hide(), so these steps belong to the shrinking alone.
    EXPECT_GT(steps, stepsWhileOpening + 5);
    banner->show();
    // No time passes between the two calls, so the show has not moved yet when hide() replaces it.
    banner->hide();
    advance(700);
    EXPECT_FALSE(banner->visible()) << "the last call wins";
}

TEST_F(BannerTest, Screenshot) {
    startWith("INSERT INTO gamecategories (id, type, goal, active) VALUES (1, 'stars', 3, 1)");
    // The text from SetUp() has a second %s that stays unfilled and would stand in the picture.
    run("UPDATE texts SET text = 'Sammle %s Sterne, um weiterzulesen' WHERE identifier = "
        "'stars_collecttocontinue'");
    // The app is already running with the old text, so the changed row has to be read again before
    // the wait banner is built.
    app->langModel()->reloadEntries();
    settle();
    app->bottomLayer()->addChild(assets()->getTextureAsImage("bg_chat"));
    auto* thin = app->bottomLayer()->addChild(new Notification());
    thin->setY(200);
    thin->setText("Anna ist jetzt online");
    thin->show();
    auto* wait = app->bottomLayer()->addChild(new NotificationWait());
    // Subtracting the scaled height sets the lower edge of the banner on the lower edge of the
    // stage.
    wait->setY(Config::getInstance()->stageHeight() - wait->getRealHeight());
    // Gives the thin banner time to grow, since it starts with a vertical scale of 0.
    advance(700);
    screenshot("banners");
}

} // namespace
