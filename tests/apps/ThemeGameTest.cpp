// Buying and applying a theme in the whole game: the chooser pages through the shipped themes,
// a purchase needs the price, and choosing a theme reloads the game in it.
#include "app/AppStartupTestSupport.h"

#include "apps/AppTile.h"
#include "apps/Apps.h"
#include "apps/theme/ThemeChoiceList.h"
#include "apps/theme/ThemechoiceEntry.h"
#include "frame/ContainerPage.h"
#include "frame/HitArea.h"
#include "frame/Popup.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace {

ThemeChoiceList* openChooser(App* app, const std::function<void()>& wait) {
    app->addPage("ContainerPage", {}, "left", {{"subpage", "apps"}});
    wait();
    Apps* apps = app->activeContainerPage() ? app->activeContainerPage()->apps() : nullptr;
    if (!apps) return nullptr;
    // The tile's own announcement (its touch handling is the apps screen's, tested there).
    for (AppTile* tile : apps->tiles())
        if (tile->kind() == "themes")
            tile->dispatchEventWith(AppTile::TILE_CLICKED, false, QStringLiteral("themes"));
    wait();
    return apps->themeChoice();
}

class ThemeGameTest : public StartStage {};

// The shipped themes: page through them, buy the second for 25 (not with 24), apply it, and the
// game comes back in it.
TEST_F(ThemeGameTest, BuyingThenChoosingAThemeReloadsTheGameInIt) {
    returningPlayer();
    sql("UPDATE settings SET currency = 24");
    startGame();
    ASSERT_TRUE(pump([&] { return started(); }));
    auto tap = [&](const display::DisplayObject* o) {
        stage()->tap(o->getBounds(nullptr).center());
        run(50);
    };
    app->addPage("ContainerPage", {}, "left", {{"subpage", "chats"}});
    run(800);
    stage()->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/apps_theme_before.png"));
    const QImage before = stage()->renderToImage();

    // The story's first call rings over the pages; the player answers it later.
    app->middleLayer()->setVisible(false);
    ThemeChoiceList* chooser = openChooser(app, [] { run(800); });
    ASSERT_NE(chooser, nullptr) << app->activePageName().toStdString() << " popup "
                                << (app->popup() && app->popup()->visible());
    ASSERT_TRUE(pump([&] { return chooser->entries().size() == 2; }));
    EXPECT_EQ(chooser->bullets()[0]->alpha(), 1);
    // An arrow with no page its way is drawn faint, and does nothing.
    EXPECT_LT(chooser->leftArrow()->alpha(), 0.5);
    EXPECT_EQ(chooser->rightArrow()->alpha(), 1);
    tap(chooser->leftArrow()); // on the first page: nothing
    run(400);
    EXPECT_EQ(chooser->currentIndex(), 0);
    tap(chooser->rightArrow());
    run(500);
    EXPECT_EQ(chooser->currentIndex(), 1);
    EXPECT_EQ(chooser->leftArrow()->alpha(), 1);
    EXPECT_LT(chooser->rightArrow()->alpha(), 0.5) << "the last theme has no next";
    EXPECT_EQ(chooser->bullets()[1]->alpha(), 1);
    EXPECT_DOUBLE_EQ(chooser->bullets()[0]->alpha(), 0.1);
    ThemechoiceEntry* red = chooser->entries()[1];
    EXPECT_TRUE(red->priceLabel()->visible());
    EXPECT_FALSE(red->tick()->visible());
    EXPECT_TRUE(chooser->entries()[0]->tick()->visible());
    stage()->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/apps_theme_chooser_de.png"));

    // 24 is not enough: the shortage question, and nothing changes.
    tap(red->buttonArea());
    run(800);
    stage()->tap(app->popup()->confirmButton()->getBounds(nullptr).center());
    run(800);
    EXPECT_EQ(stored("SELECT available FROM themes WHERE name = 'Blutrot'"), "0");
    app->hidePopup();
    app->settingsModel()->setSetting("currency", 25);
    tap(red->buttonArea());
    run(800);
    stage()->tap(app->popup()->confirmButton()->getBounds(nullptr).center());
    run(800);
    EXPECT_EQ(app->settingsModel()->getSettingInt("currency"), 0);
    EXPECT_EQ(stored("SELECT available || showinlist || is_active FROM themes WHERE name = 'Blutrot'"),
              "110");
    EXPECT_FALSE(red->priceLabel()->visible()) << "bought: the price goes, the theme is not applied";

    QPointer<QObject> oldScope(app->startScope());
    tap(red->buttonArea());
    ASSERT_TRUE(
        pump([&] { return oldScope.isNull() && started() && app->activePageName() == "ContainerPage"; }));
    EXPECT_EQ(stored("SELECT group_concat(name) FROM themes WHERE is_active = 1"), "Blutrot");
    app->addPage("ContainerPage", {}, "left", {{"subpage", "chats"}});
    run(800);
    stage()->saveScreenshot(QStringLiteral(TEST_OUTPUT_DIR "/apps_theme_after.png"));
    // The same screen in the new colours: the active tab and the header's icons change.
    const QImage after = stage()->renderToImage();
    int changed = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 640; ++x)
            if (before.pixelColor(x, y) != after.pixelColor(x, y)) ++changed;
    EXPECT_GT(changed, 200) << "the header and tabs are drawn in the new theme";
}

} // namespace
