// The settings page: built hidden, shown with the bottom menu marking it, and hidden by a press on
// a menu button only while it is shown.
#include "frame/PopupTestSupport.h"

#include "frame/BottomMenu.h"
#include "frame/Header.h"
#include "frame/Settings.h"
#include "platform/display/Image.h"

namespace {

// Puts one settings page into the app's bottom layer and drives it through show() and the click
// event of its own bottom menu. The fixture writes the title's text row before start() and adds
// the page afterwards. The tests then read the layout, the visible flag and the hide event from
// that page.
class SettingsTest : public PopupStage {
protected:
    void SetUp() override {
        PopupStage::SetUp();
        run(R"sql(INSERT INTO texts (identifier, language, text) VALUES ('Einstellungen', 'de', 'Einstellungen'))sql");
        start();
        page = app->bottomLayer()->addChild(new Settings());
    }
    Settings* page = nullptr;
};

TEST_F(SettingsTest, BuildsHiddenWithHeaderTitleAndMenuAtTheBottom) {
    EXPECT_FALSE(page->visible());
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(page->title()->text(), "Einstellungen");
    EXPECT_TRUE(page->header()->ground()->visible());
    const double sy = Config::getInstance()->stageScaleY();
    EXPECT_NEAR(page->bottomMenu()->getBounds(nullptr).bottom(), Config::getInstance()->stageHeight(), 0.5);
    EXPECT_NEAR(page->content()->y(), page->header()->headerHeight() + page->header()->safeSpace() - 11 * sy,
                0.01);
}

TEST_F(SettingsTest, AMenuPressHidesThePageOnlyWhileItIsShown) {
    page->show();
    EXPECT_TRUE(page->visible());
    EXPECT_EQ(page->bottomMenu()->currentPage(), "Settings");
    // The event is sent by hand and the clock is not moved, so the hide has to be complete when
    // this call returns.
    page->bottomMenu()->dispatchEventWith(BottomMenu::BUTTON_CLICKED);
    EXPECT_TRUE(page->isHidden());
    EXPECT_FALSE(page->visible()) << "hideIsFinished makes it invisible";

    // Counting begins after the first hide, so a click on the hidden page must leave 0 and the
    // click after the next show() must give 1.
    int hides = 0;
    page->addEventListener(Page::HIDE_FINISHED, [&](const display::Event&) { ++hides; });
    page->bottomMenu()->dispatchEventWith(BottomMenu::BUTTON_CLICKED);
    EXPECT_EQ(hides, 0) << "a hidden page no longer listens to the menu";
    page->show();
    page->bottomMenu()->dispatchEventWith(BottomMenu::BUTTON_CLICKED);
    EXPECT_EQ(hides, 1);
}

} // namespace
