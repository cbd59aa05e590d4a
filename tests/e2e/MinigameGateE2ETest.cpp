// Our story's minigame gate played by touch, in each language: a returning player whose story
// waits at the house's minigame node goes to the apps tab, opens the minigame, taps a level,
// starts it, draws the chains a player who looks one move ahead would draw and collects each
// win, until the third star lets the story go on. The player ends on the new chapter's chat.
#include "InProcessGame.h"

#include "apps/AppTile.h"
#include "apps/Apps.h"
#include "apps/MinigameApp.h"
#include "apps/usermedia/Usermedia.h"
#include "board/PlayingField.h"
#include "board/PlayingFieldView.h"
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
#include "minigame/view/Gamecategories.h"
#include "minigame/view/GamecategoryListEntry.h"
#include "minigame/view/LevelEntry.h"
#include "minigame/view/Minigame.h"
#include "minigame/view/MinigameDialogFrame.h"
#include "minigame/view/Outbreakgame.h"
#include "minigame/view/PopupWinWrapper.h"
#include "minigame/view/TurnsLeft.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "support/DbFixture.h"
#include "support/QueueFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr int GATE_NODE = 1117;         // the house's chapter ends on it: three stars of category 1
constexpr int NEW_CHAPTER_START = 1201; // the unknown number's chapter, which the gate holds back
constexpr int NEW_CHAPTER_CHAT = 3;

// A storage folder holding our game as a returning player left it in that language: the house's
// chapter played to its minigame node, which opened the category for three stars, none won yet.
void gameAtTheGate(const QString& storage, const QString& language) {
    ASSERT_TRUE(QDir().mkpath(storage + "/assets/db"));
    const QString db = storage + "/assets/db/" + Config::DB_NAME;
    ASSERT_TRUE(QFile::copy(DbFixture::shippedPath(), db));
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.toUtf8().constData(), &raw), SQLITE_OK);
    testsupport::rawExec(raw, "UPDATE settings SET language = ?, app_id = '0123456789abcdef'", {language});
    testsupport::rawExec(
        raw, "UPDATE tutorials SET status = 2 WHERE kind IN ('video_firststart', 'first_minigame');"
             "UPDATE tutorials SET status = 1 WHERE kind = 'episodeinfo';"
             "UPDATE nodes SET status = 'finished', sort = CASE WHEN id = 1117 THEN 500 ELSE 5 END "
             "WHERE chapter_id IN (50000, 50100);"
             "UPDATE settings SET node_sort = 500;"
             "UPDATE chat_types SET is_available = 1, active = 0 WHERE id IN (1, 2, 4, 5);"
             "UPDATE gamecategories SET active = 1, unlocked = 1, goal = 3, node_id = 1117 "
             "WHERE id = 1;");
    sqlite3_close(raw);
}

QString screenshotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    return QStringLiteral(TEST_OUTPUT_DIR "/") + name;
}

// The first view of type T at or below root, visible or not.
template <class T> T* findIn(display::DisplayObject* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(root))
        for (display::DisplayObject* child : container->children())
            if (T* hit = findIn<T>(child)) return hit;
    return nullptr;
}

class MinigameGateE2E : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(gameAtTheGate(storage.path(), language()));
        game = std::make_unique<InProcessGame>(storage.path());
    }
    void TearDown() override { game.reset(); }

    QString language() const { return QString::fromLatin1(GetParam()); }
    App* app() const { return game->app; }
    Minigame* page() const { return app()->minigame.data(); }

    // The minigame dialog frame open on the overlay layer, once it has grown; null when none.
    MinigameDialogFrame* waitForFrame() {
        MinigameDialogFrame* open = nullptr;
        game->pump([&] {
            for (display::DisplayObject* child : app()->middleLayer()->children())
                if (auto* frame = dynamic_cast<MinigameDialogFrame*>(child); frame && frame->isOpen())
                    open = frame;
            return open != nullptr;
        });
        game->run(800);
        return open;
    }
    // The frame's first shown button of those names.
    static display::Button* shownButton(MinigameDialogFrame* frame,
                                        std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (display::Button* b = frame->button(QString::fromLatin1(name)); b && b->parent()->visible())
                return b;
        return nullptr;
    }
    Popup* waitForPopup() {
        game->pump([&] { return app()->popup() && app()->popup()->visible(); });
        game->run(800);
        return app()->popup() && app()->popup()->visible() ? app()->popup() : nullptr;
    }

    // From the apps tab into the category browser and onto the minigame page with the first level
    // that has a star left, started.
    void openALevel() {
        ContainerPage* home = app()->containerPage.data();
        ASSERT_NE(home, nullptr);
        game->tap(home->subheader->btnApps->label());
        ASSERT_TRUE(
            game->pump([&] { return home->apps && home->apps->visible() && home->apps->minigameApp; }));
        game->run(500);
        game->tap(home->apps->minigameApp->buttonFrame());
        Gamecategories* browser = nullptr;
        ASSERT_TRUE(game->pump([&] {
            browser = home->apps->gamecategories;
            return browser && browser->visible() && browser->activeCategoryEntry &&
                   !browser->activeCategoryEntry->levelEntries().isEmpty();
        })) << "the minigame tile opened no category browser";
        game->run(500);
        LevelEntry* tile = nullptr;
        for (LevelEntry* entry : browser->activeCategoryEntry->levelEntries())
            if (!tile && entry->state() == LevelEntry::State::Open) tile = entry;
        ASSERT_NE(tile, nullptr);
        game->tap(tile);
        ASSERT_TRUE(game->pump([&] { return app()->currentPageName == QLatin1String("Minigame"); }));
        MinigameDialogFrame* start = waitForFrame();
        ASSERT_NE(start, nullptr) << "no start dialog";
        game->tap(shownButton(start, {"start"})); // "Yes"
        game->run(1000);
    }

    // The chains a player who looks one move ahead draws, until the level is won.
    void playToTheWin(int round) {
        Outbreakgame* play = page()->outbreakgame;
        ASSERT_NE(play, nullptr);
        Level& level = *page()->level();
        const int turnsMax = page()->turnsLeft->turns_max;
        for (int moves = 0; moves < turnsMax && play->gameover.isEmpty(); ++moves) {
            if (moves == 2 && round == 0) {
                ASSERT_TRUE(game->stage()->saveScreenshot(
                    screenshotPath(QStringLiteral("minigame_gate_level_%1.png").arg(language()))));
            }
            const auto chain = chooseLevelMove(level, play->playingField()->snapshot(), play->goals(),
                                               level.turns_current, turnsMax);
            ASSERT_FALSE(chain.empty());
            PlayingFieldView* view = play->boardView();
            display::Stage* stage = game->stage();
            stage->injectTouch(display::TouchPhase::Began,
                               view->cellCenterOnStage(chain.front().first, chain.front().second));
            for (std::size_t k = 1; k < chain.size(); ++k) {
                game->run(16);
                stage->injectTouch(display::TouchPhase::Moved,
                                   view->cellCenterOnStage(chain[k].first, chain[k].second));
            }
            stage->injectTouch(display::TouchPhase::Ended,
                               view->cellCenterOnStage(chain.back().first, chain.back().second));
            game->run(2500);
        }
        ASSERT_EQ(play->gameover, Outbreakgame::GAME_IS_WON) << "turns used: " << level.turns_current;
    }

    QTemporaryDir storage;
    std::unique_ptr<InProcessGame> game;
};

TEST_P(MinigameGateE2E, TheGatesThreeWinsByTouchLeadToTheNewChaptersChat) {
    Config::getInstance()->seed(7); // the boards the player meets
    ASSERT_TRUE(game->pump([&] { return app()->currentPageName == QLatin1String("ContainerPage"); }))
        << game->traced("page").join(' ').toStdString();
    // The unknown caller of a new installation, declined, and the popup after it.
    auto call = [&] { return dynamic_cast<PhoneCall*>(app()->phoneCall); };
    ASSERT_TRUE(
        game->pump([&] { return call() && call()->visible() && call()->declineButton()->visible(); }));
    game->run(1000);
    game->tap(call()->declineButton());
    Popup* afterCall = waitForPopup();
    ASSERT_NE(afterCall, nullptr);
    game->tap(afterCall->infoButton());
    game->run(3000); // past the start's story check
    GamecategoriesModel& categories = *app()->gamecategoriesModel;
    ASSERT_NE(categories.getActiveCategory(), nullptr) << "the story does not wait at its gate";
    int resolved = 0;
    categories.addEventListener(GamecategoriesModel::CATEGORY_FINISHED,
                                [&](const display::Event&) { ++resolved; });
    const Node* newChapter = app()->nodesModel->getNodeById(NEW_CHAPTER_START);
    ASSERT_NE(newChapter, nullptr);
    ASSERT_EQ(newChapter->status, NodeStatus::Closed);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("win " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(openALevel());
        ASSERT_NO_FATAL_FAILURE(playToTheWin(round));
        Popup* info = waitForPopup();
        ASSERT_NE(info, nullptr) << "no win popup";
        if (round == 2) {
            ASSERT_TRUE(game->stage()->saveScreenshot(
                screenshotPath(QStringLiteral("minigame_gate_last_win_%1.png").arg(language()))));
            EXPECT_EQ(resolved, 0) << "the gate opened under the win popup";
            EXPECT_EQ(newChapter->status, NodeStatus::Closed);
        }
        game->tap(info->infoButton()); // "Get reward"
        MinigameDialogFrame* win = waitForFrame();
        ASSERT_NE(dynamic_cast<PopupWinWrapper*>(win), nullptr) << "no win dialog";
        if (round == 2) {
            ASSERT_TRUE(game->stage()->saveScreenshot(
                screenshotPath(QStringLiteral("minigame_gate_win_dialog_%1.png").arg(language()))));
        }
        game->tap(shownButton(win, {"ok", "close"}));
        game->run(1500);
        if (round < 2) {
            EXPECT_EQ(app()->currentPageName.toStdString(), "ContainerPage");
            EXPECT_EQ(resolved, 0);
        }
    }

    EXPECT_EQ(resolved, 1) << "the gate opens once, with the third star";
    EXPECT_EQ(categories.getActiveCategory(), nullptr);
    EXPECT_NE(newChapter->status, NodeStatus::Closed);
    EXPECT_TRUE(game->pump([&] {
        Chat* chat = app()->chats.value(NEW_CHAPTER_CHAT).data();
        return chat && app()->currentPage.data() == chat && chat->visible();
    })) << "the player is not on the new chapter's chat: "
        << app()->currentPageName.toStdString();
    EXPECT_EQ(app()->currentPageName.toStdString(), "Chat");
    ContainerPage* home = app()->containerPage.data();
    EXPECT_FALSE(home->apps && home->apps->usermedia && home->apps->usermedia->visible())
        << "an unrelated app was opened";
    game->run(2000);
    ASSERT_TRUE(game->stage()->saveScreenshot(
        screenshotPath(QStringLiteral("minigame_gate_new_chapter_%1.png").arg(language()))));
    EXPECT_TRUE(game->traced("error").isEmpty()) << game->traced("error").join('\n').toStdString();

    // The level page's header shows the currency counter. It comes with the branch `level`, which
    // builds that header; until it is merged this check is the test's one failure.
    EXPECT_NE(findIn<CurrencyShow>(page()->header), nullptr)
        << "no currency counter in the level page's header";
}

INSTANTIATE_TEST_SUITE_P(Languages, MinigameGateE2E, ::testing::Values("de", "en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
