// The one switch of pages: where the named page goes on the page layer, how the current one
// leaves, the name and the announcement, and names this build has no page for.
#include "FrameStage.h"

#include "chat/Chat.h"
#include "frame/BottomMenu.h"
#include "frame/BottomMenuButton.h"
#include "frame/ContainerPage.h"
#include "frame/Settings.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace {

class NavigationTest : public FrameStage {
protected:
    void SetUp() override {
        FrameStage::SetUp();
        addTutorial("popup_firststart", 2);
        addContact(1, 1, "chattype_1", "mara", 1); // the active contact: a chat to go to
        start();
        app->addEventListener(App::CHANGE_PAGE, [this](const display::Event&) { ++pageChanges; });
    }
    int pageChanges = 0;
};

TEST_F(NavigationTest, ThePageComesInUnderTheLeavingOneWhichSlidesAway) {
    app->addPage("ContainerPage");
    ContainerPage* home = app->activeContainerPage();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(pageChanges, 1);

    app->addPage("Settings", {}, "right");
    Settings* settings = app->settingsPage();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(app->bottomLayer()->getChildIndex(settings), 0); // uncovered as the other slides off
    EXPECT_EQ(app->activePage(), settings);
    EXPECT_EQ(app->activePageName(), "Settings");
    EXPECT_EQ(pageChanges, 2);
    EXPECT_TRUE(settings->visible());
    EXPECT_TRUE(home->isHidden());
    advance(400);
    EXPECT_DOUBLE_EQ(home->x(), 640);
    EXPECT_FALSE(home->visible());
}

TEST_F(NavigationTest, AnEmptyDirectionLeavesTheCurrentPageWhereItIs) {
    app->addPage("ContainerPage");
    app->addPage("Settings", {}, "");
    advance(500);
    EXPECT_FALSE(app->activeContainerPage()->isHidden());
    EXPECT_DOUBLE_EQ(app->activeContainerPage()->x(), 0);
}

TEST_F(NavigationTest, ANameWithoutAPageLeavesThePlayerWhereTheyAre) {
    app->addPage("ContainerPage");
    ContainerPage* home = app->activeContainerPage();
    for (const char* name : {"ContactList", "MinigameOverview", "Gallery"}) {
        EXPECT_FALSE(app->isPageAvailable(name)) << name;
        const int before = pageChanges;
        app->addPage(name, {}, "fade");
        EXPECT_EQ(app->activePageName(), "ContainerPage") << name;
        EXPECT_EQ(pageChanges, before) << name << ": nothing changed, nothing to announce";
        EXPECT_EQ(app->activePage(), home) << name;
        advance(400);
        EXPECT_TRUE(home->visible()) << name << ": the screen never goes blank";
        EXPECT_FALSE(home->isHidden()) << name;
        EXPECT_DOUBLE_EQ(home->alpha(), 1) << name;
    }
}

TEST_F(NavigationTest, TheBottomMenuStaysOnItsPageWhileItsOthersAreNotBuilt) {
    app->addPage("Settings");
    Settings* settings = app->settingsPage();
    BottomMenu* menu = settings->bottomMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->buttons().size(), 3);
    int pressed = 0;
    menu->addEventListener(BottomMenu::BUTTON_CLICKED, [&](const display::Event&) { ++pressed; });
    const int before = pageChanges;
    tap(menu->buttons()[2]); // the current page: nothing
    EXPECT_EQ(pageChanges, before);
    for (int i : {0, 1}) {
        tap(menu->buttons()[i]);
        advance(400);
        EXPECT_EQ(app->activePageName(), "Settings") << menu->buttons()[i]->viewName().toStdString();
        EXPECT_TRUE(settings->visible()) << "the settings page does not hide itself";
        EXPECT_EQ(menu->currentPage(), "Settings");
    }
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(pageChanges, before);
}

// Every page name the game asks the navigation for: the names written into the sources' calls
// (addPage, and the home screen's leaveFor), and those of the bottom menu's buttons.
QSet<QString> pageNamesTheCodeAsksFor(const BottomMenu* menu) {
    QSet<QString> names;
    const QRegularExpression call(
        QStringLiteral(R"re((?:addPage|leaveFor)\(\s*QStringLiteral\("([^"]+)"\))re"));
    for (QDirIterator it(QStringLiteral(TEST_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();)
            names << m.next().captured(1);
    }
    for (const BottomMenuButton* button : menu->buttons())
        names << button->viewName();
    return names;
}

TEST_F(NavigationTest, EveryPageTheCodeAsksForExistsOrIsKnownToBeLaterWork) {
    // Built in this build: asking shows that page. Not built yet (their areas come later): asking
    // must leave the player where they are (the test above).
    const QHash<QString, bool> built = {
        {"ContainerPage", true}, {"Settings", true},          {"GenderChoice", true},
        {"Episodeinfo", true},   {"Episodewait", true},       {"GameOver", true},
        {"Chat", true},          {"chat_alternative", true},  {"ContactAdd", true},
        {"ContactCall", true},   {"Minigame", true},          {"Reflinks", true},
        {"ContactList", false},  {"MinigameOverview", false},
    };
    app->addPage("Settings");
    const QSet<QString> asked = pageNamesTheCodeAsksFor(app->settingsPage()->bottomMenu());
    EXPECT_GE(asked.size(), 10) << "the scan found the calls";
    for (const QString& name : asked) {
        ASSERT_TRUE(built.contains(name)) << name.toStdString() << " is asked for: add it to this table";
        EXPECT_EQ(app->isPageAvailable(name), built.value(name)) << name.toStdString();
    }

    const QVariantMap mara = QVariantMap(*app->chatTypesModel()->getTypeById(1));
    app->showChatkind(1); // the chat-kind page, built under its fade
    advance(1000);
    ASSERT_NE(app->chatkind(), nullptr);
    for (auto it = built.begin(); it != built.end(); ++it) {
        if (!it.value()) continue;
        const QString& name = it.key();
        const QString from = name == "Settings" ? "ContainerPage" : "Settings";
        app->addPage(from);
        Page* before = app->activePage();
        app->addPage(name, name == "Chat" ? mara : QVariantMap(), "left", {{"episode", 1}});
        advance(20); // a chat page is built on the next 20 ms
        EXPECT_EQ(app->activePageName(), name);
        Page* page = app->activePage();
        ASSERT_NE(page, nullptr) << name.toStdString();
        EXPECT_NE(page, before) << name.toStdString() << " showed no page of its own";
        EXPECT_EQ(page->parent(), app->bottomLayer()) << name.toStdString();
        EXPECT_TRUE(page->visible()) << name.toStdString();
        advance(400);
    }
}

} // namespace
