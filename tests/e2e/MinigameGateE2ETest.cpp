// Our story's minigame gate played by touch, in each language: a returning player whose story
// waits at the house's minigame node goes to the apps tab, opens the minigame, taps a level,
// starts it, draws the chains a player who looks one move ahead would draw and collects each
// win, until the third star lets the story go on. The player ends on the new chapter's chat.
#include "InProcessGame.h"
#include "MinigameTouch.h"

#include "apps/AppTile.h"
#include "apps/Apps.h"
#include "apps/MinigameApp.h"
#include "apps/usermedia/Usermedia.h"
#include "board/PlayingField.h"
#include "boardview/PlayingFieldView.h"
#include "chat/Chat.h"
#include "contacts/PhoneCall.h"
#include "core/Config.h"
#include "frame/ContainerPage.h"
#include "frame/CurrencyShow.h"
#include "frame/Header.h"
#include "frame/Popup.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
#include "minigame/GamecategoriesModel.h"
#include "minigame/GamelevelsModel.h"
#include "minigame/LevelGoals.h"
#include "minigame/LevelSolver.h"
#include "minigameview/Gamecategories.h"
#include "minigameview/GamecategoryListEntry.h"
#include "minigameview/LevelEntry.h"
#include "minigameview/Minigame.h"
#include "minigameview/MinigameDialogFrame.h"
#include "minigameview/Outbreakgame.h"
#include "minigameview/PopupWinWrapper.h"
#include "minigameview/TurnsLeft.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "support/DbFixture.h"
#include "support/FindAll.h"
#include "support/QueueFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr int NEW_CHAPTER_START = 1201; // the unknown number's chapter, which the gate holds back
constexpr int NEW_CHAPTER_CHAT = 3;

// A storage folder holding our game as a returning player left it in that language: the house's
// chapter played to its minigame node, which opened the category for three stars, none won yet.
void gameAtTheGate(const QString& storage, const QString& language) {
    // QFile::copy makes no folders and never overwrites, so the path has to exist and the storage
    // has to be fresh.
    ASSERT_TRUE(QDir().mkpath(storage + "/assets/db"));
    const QString db = storage + "/assets/db/" + Config::DB_NAME;
    ASSERT_TRUE(QFile::copy(DbFixture::shippedPath(), db));
    // The copy takes over the source's permissions; from a read-only source the updates below
    // would fail.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &raw), SQLITE_OK);
    testsupport::rawExec(raw, "UPDATE settings SET language = ?, app_id = '0123456789abcdef'", {language});
    // Node 1117 gets sort 500 and every other node of the two chapters 5, so it stands as the last
    // one opened, level with node_sort = 500 in the settings. The category names the same node and
    // a goal of 3, which ties the three stars to that node. The call's popups and tutorials aside,
    // this is what makes getActiveCategory() return something once the game has started.
    testsupport::rawExec(
        raw, "UPDATE tutorials SET status = 2 WHERE kind IN ('video_firststart', 'first_minigame');"
             "UPDATE tutorials SET status = 1 WHERE kind = 'episodeinfo';"
             "UPDATE nodes SET status = 'finished', sort = CASE WHEN id = 1117 THEN 500 ELSE 5 END "
             "WHERE chapter_id IN (50000, 50100);"
             "UPDATE settings SET node_sort = 500;"
             "UPDATE chat_types SET is_available = 1, active = 0 WHERE id IN (1, 2, 4, 5);"
             "UPDATE gamecategories SET active = 1, unlocked = 1, goal = 3, node_id = 1117 "
             "WHERE id = 1;");
    // Closed before the game starts on this folder, so the test's own connection holds nothing of
    // the database while the game uses it.
    sqlite3_close(raw);
}

QString screenshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + name;
}

// One game per language, built on a prepared folder. The folder is declared before the game, so it
// is removed after the game is gone.
class MinigameGateE2E : public ::testing::TestWithParam<const char*> {
protected:
    // The database must be ready before InProcessGame starts on the folder. If preparing it fails,
    // SetUp returns with game still null, gtest skips the test body, and TearDown resets an empty
    // pointer.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(gameAtTheGate(storage.path(), language()));
        game = std::make_unique<InProcessGame>(storage.path());
    }
    // Quitting still writes to the database, so the game goes while the temporary folder exists.
    void TearDown() override { game.reset(); }

    QString language() const { return QString::fromLatin1(GetParam()); }
    App* app() const { return game->app; }
    Minigame* page() const { return app()->activeMinigame(); }

    QTemporaryDir storage;
    std::unique_ptr<InProcessGame> game;
};

TEST_P(MinigameGateE2E, TheGatesThreeWinsByTouchLeadToTheNewChaptersChat) {
    // A fixed seed, set before the first level is opened, keeps the boards from differing between
    // runs by chance.
    Config::getInstance()->seed(7); // the boards the player meets
    ASSERT_TRUE(game->pump([&] { return app()->activePageName() == QLatin1String("ContainerPage"); }))
        << game->traced("page").join(' ').toStdString();
    // The unknown caller of a new installation, declined, and the popup after it.
    auto call = [&] { return dynamic_cast<PhoneCall*>(app()->activePhoneCall()); };
    // The call is looked up anew on every turn, and the checks run from the call to its button, so
    // a call that has not come yet is not dereferenced.
    ASSERT_TRUE(
        game->pump([&] { return call() && call()->visible() && call()->declineButton()->visible(); }));
    game->run(1000);
    game->tap(call()->declineButton());
    Popup* afterCall = minigametouch::waitForPopup(*game);
    ASSERT_NE(afterCall, nullptr);
    game->tap(afterCall->infoButton());
    game->run(3000); // past the start's story check
    GamecategoriesModel& categories = *app()->gamecategoriesModel();
    ASSERT_NE(categories.getActiveCategory(), nullptr) << "the story does not wait at its gate";
    int resolved = 0;
    // Registered before the first level is played, so no finish can be missed. The handler writes
    // to a local of the test by reference, and the count shows a second finish as well as none.
    categories.addEventListener(GamecategoriesModel::CATEGORY_FINISHED,
                                [&](const display::Event&) { ++resolved; });
    // The pointer is kept for the whole test: the later checks read the node's status through it
    // to see the chapter go from closed to open.
    const Node* newChapter = app()->nodesModel()->getNodeById(NEW_CHAPTER_START);
    ASSERT_NE(newChapter, nullptr);
    ASSERT_EQ(newChapter->status, NodeStatus::Closed);

    // The category's goal is 3, so the rounds 0, 1 and 2 bring the first, second and third star,
    // and only round 2 may open the gate.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("win " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(minigametouch::openALevel(*game));
        // An ASSERT inside the callback leaves only the callback; the surrounding macro reports it
        // once the whole level is played. moves counts from 0, so 2 means two chains are already
        // drawn and the picture shows a board in play.
        ASSERT_NO_FATAL_FAILURE(minigametouch::playToTheWin(*game, [&](int moves) {
            if (moves == 2 && round == 0) {
                ASSERT_TRUE(game->stage()->saveScreenshot(
                    screenshotPath(QStringLiteral("minigame_gate_level_%1.png").arg(language()))));
            }
        }));
        // The first callback runs under the win popup, before the reward is taken, the second
        // under the win dialog. In the last round the gate must still be shut at the first of
        // them: no finish counted, the chapter closed.
        ASSERT_NO_FATAL_FAILURE(minigametouch::collectTheWin(
            *game,
            [&] {
                if (round != 2) return;
                ASSERT_TRUE(game->stage()->saveScreenshot(
                    screenshotPath(QStringLiteral("minigame_gate_last_win_%1.png").arg(language()))));
                EXPECT_EQ(resolved, 0) << "the gate opened under the win popup";
                EXPECT_EQ(newChapter->status, NodeStatus::Closed);
            },
            [&] {
                if (round != 2) return;
                ASSERT_TRUE(game->stage()->saveScreenshot(
                    screenshotPath(QStringLiteral("minigame_gate_win_dialog_%1.png").arg(language()))));
            }));
        // The next round's openALevel starts from the container page, so the player has to be back
        // there after each of the first two wins.
        if (round < 2) {
            EXPECT_EQ(app()->activePageName().toStdString(), "ContainerPage");
            EXPECT_EQ(resolved, 0);
        }
    }

    EXPECT_EQ(resolved, 1) << "the gate opens once, with the third star";
    EXPECT_EQ(categories.getActiveCategory(), nullptr);
    EXPECT_NE(newChapter->status, NodeStatus::Closed);
    // The chat may not exist yet when the gate opens, so it is looked up by id on each turn; an id
    // without a chat gives null, and the wait goes on.
    EXPECT_TRUE(game->pump([&] {
        Chat* chat = app()->chats().value(NEW_CHAPTER_CHAT).data();
        return chat && app()->activePage() == chat && chat->visible();
    })) << "the player is not on the new chapter's chat: "
        << app()->activePageName().toStdString();
    EXPECT_EQ(app()->activePageName().toStdString(), "Chat");
    ContainerPage* home = app()->activeContainerPage();
    // The minigame tile leads to the file app when no category is active, which is the case from
    // here on. Either part may never have been built, hence the chain of checks.
    EXPECT_FALSE(home->apps() && home->apps()->usermedia() && home->apps()->usermedia()->visible())
        << "an unrelated app was opened";
    game->run(2000);
    ASSERT_TRUE(game->stage()->saveScreenshot(
        screenshotPath(QStringLiteral("minigame_gate_new_chapter_%1.png").arg(language()))));
    EXPECT_TRUE(game->traced("error").isEmpty()) << game->traced("error").join('\n').toStdString();

    // The level page's header shows the currency counter.
    EXPECT_NE(testsupport::findFirst<CurrencyShow>(page()->header()), nullptr)
        << "no currency counter in the level page's header";
}

// The language becomes the end of each test's name, as in Languages/MinigameGateE2E.(test)/de, so
// a failure names its language. gtest accepts only letters, digits and underscores there, and no
// name twice.
INSTANTIATE_TEST_SUITE_P(Languages, MinigameGateE2E, ::testing::Values("de", "en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
