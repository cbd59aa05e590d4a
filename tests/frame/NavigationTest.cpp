// The one switch of pages: where the named page goes on the page layer, how the current one
// leaves, the name and the announcement, and names this build has no page for.
#include "FrameStage.h"

#include "frame/BottomMenu.h"
#include "frame/BottomMenuButton.h"
#include "frame/ContainerPage.h"
#include "frame/Settings.h"

namespace {

class NavigationTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        addTutorial("popup_firststart", 2);
        start();
        app->addEventListener(App::CHANGE_PAGE, [this](const display::Event&) { ++pageChanges; });
    }
    int pageChanges = 0;
};

TEST_F(NavigationTest, ThePageComesInUnderTheLeavingOneWhichSlidesAway) {
    app->addPage("ContainerPage");
    ContainerPage* home = app->containerPage.data();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(pageChanges, 1);

    app->addPage("Settings", {}, "right");
    Settings* settings = app->settings.data();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(app->bottomLayer()->getChildIndex(settings), 0); // uncovered as the other slides off
    EXPECT_EQ(app->currentPage.data(), settings);
    EXPECT_EQ(app->currentPageName, "Settings");
    EXPECT_EQ(pageChanges, 2);
    EXPECT_TRUE(settings->visible());
    EXPECT_TRUE(home->isHidden);
    advance(400);
    EXPECT_DOUBLE_EQ(home->x(), 640);
    EXPECT_FALSE(home->visible());
}

TEST_F(NavigationTest, AnEmptyDirectionLeavesTheCurrentPageWhereItIs) {
    app->addPage("ContainerPage");
    app->addPage("Settings", {}, "");
    advance(500);
    EXPECT_FALSE(app->containerPage->isHidden);
    EXPECT_DOUBLE_EQ(app->containerPage->x(), 0);
}

TEST_F(NavigationTest, ANameWithoutAPageOnlyHidesTheCurrentOne) {
    app->addPage("ContainerPage");
    ContainerPage* home = app->containerPage.data();
    for (const char* name : {"ContactList", "MinigameOverview", "Gallery"}) {
        EXPECT_FALSE(app->isPageAvailable(name));
        app->addPage("ContainerPage");
        const int before = pageChanges;
        app->addPage(name, {}, "fade");
        EXPECT_EQ(app->currentPageName, name);
        EXPECT_EQ(pageChanges, before + 1);
        EXPECT_EQ(app->currentPage.data(), home); // nothing else became current
        advance(400);
        EXPECT_FALSE(home->visible()) << name;
    }
}

TEST_F(NavigationTest, TheBottomMenuAsksForItsPagesOnceEach) {
    app->addPage("Settings");
    BottomMenu* menu = app->settings->bottomMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->buttons().size(), 3);
    int pressed = 0;
    menu->addEventListener(BottomMenu::BUTTON_CLICKED, [&](const display::Event&) { ++pressed; });
    const int before = pageChanges;
    menu->setCurrentPage("Settings");
    tap(menu->buttons()[2]); // the current page: nothing
    EXPECT_EQ(pageChanges, before);
    EXPECT_EQ(pressed, 0);
    tap(menu->buttons()[0]);
    EXPECT_EQ(app->currentPageName, "ContactList");
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(menu->currentPage(), "ContactList");
}

} // namespace
