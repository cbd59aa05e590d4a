// The category browser and what leads to it: the level tiles and their states, the refusals of a
// level tap, a level the board cannot play, a level handed to the minigame page, the goal banner
// after a win, the earn-currency end reward with its popup, the two app tiles, and our story's
// category played to its goal by touch until the story goes on.
#include "MinigameStage.h"

#include "LevelSolver.h"
#include "apps/Apps.h"
#include "apps/AppsBadge.h"
#include "apps/EarnbicsGameApp.h"
#include "apps/MinigameApp.h"
#include "frame/ContainerPage.h"
#include "frame/Notification.h"
#include "minigameview/Gamecategories.h"
#include "minigameview/GamecategoryGoal.h"
#include "minigameview/GamecategoryListEntry.h"
#include "minigameview/GamecategoryReward.h"
#include "minigameview/LevelEntry.h"
#include "minigameview/PopupReward.h"
#include "minigameview/TurnsLeft.h"
#include "platform/Trace.h"
#include "platform/display/Image.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChapterProgression.h"
#include "story/NodesModel.h"
#include "support/TraceFile.h"

#include <QJsonObject>
#include <QTemporaryDir>

namespace {

class CategoryBrowser : public MinigameStage {
protected:
    void TearDown() override {
        if (browser) browser->removeFromParent(true);
        browser = nullptr;
        MinigameStage::TearDown();
    }
    // Our category as shipped, opened by the story for a goal of `goal` stars.
    void ourCategory(int goal, int lifes = 3) {
        settingsRow(20, lifes);
        shippedLevels();
        run(QStringLiteral("UPDATE gamecategories SET active = 1, unlocked = 1, goal = %1, node_id = 1117")
                .arg(goal)
                .toUtf8()
                .constData());
        start();
    }
    Gamecategories* openBrowser(const QString& kind = QStringLiteral("default")) {
        browser = new Gamecategories(kind);
        browser->setY(200);
        app->bottomLayer()->addChild(browser);
        browser->show();
        advance(100); // the entry places its tiles 60 ms after it is added
        return browser;
    }
    LevelEntry* tile(int index) const { return browser->activeCategoryEntry()->levelEntries().at(index); }
    void tapTile(int index) {
        // The tile's middle, inside the scroll area's view.
        stage()->tap(tile(index)->getBounds(nullptr).center());
        advance(0);
    }
    // The story behind our category: its nodes and chapters, as shipped.
    void ourStory() {
        run("ATTACH DATABASE '" TEST_ASSETS_DIR "/db/VesperineDB.db' AS shipped");
        run("INSERT INTO nodes SELECT * FROM shipped.nodes; INSERT INTO chapters SELECT * FROM "
            "shipped.chapters;"
            "INSERT INTO chat_types SELECT * FROM shipped.chat_types; DETACH DATABASE shipped;");
        // Played up to the minigame node at the end of the house's chapter.
        run("UPDATE nodes SET status = 'finished', sort = 5 WHERE chapter_id IN (50000, 50100)");
    }
    // The start's story models have read those rows; the chapter change goes through its progression.
    void startStory() { NodesModel::relays().prepareNextChapter = ChapterProgression::relay(); }
    QString nodeStatus(int id) const { return app->nodesModel()->getNodeById(id)->statusName(); }

    Gamecategories* browser = nullptr;
};

// ---- level tiles ----

struct TileCase {
    const char* name;
    int starsNeeded, starsEarned, starsMax, earnedInCategory;
    const char* difficulty;
    LevelEntry::State state;
    const char* shownDifficulty;
};

class LevelTileStates : public ::testing::TestWithParam<TileCase> {};

TEST_P(LevelTileStates, StateAndDifficulty) {
    const TileCase& c = GetParam();
    Level level;
    level.stars_needed = c.starsNeeded;
    level.stars_earned = c.starsEarned;
    level.stars_max = c.starsMax;
    level.difficulty = QString::fromUtf8(c.difficulty);
    EXPECT_EQ(LevelEntry::stateOf(level, c.earnedInCategory), c.state);
    EXPECT_EQ(LevelEntry::difficultyOf(level), QString::fromUtf8(c.shownDifficulty));
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, LevelTileStates,
    ::testing::Values(TileCase{"locked", 2, 0, 3, 1, "", LevelEntry::State::Locked, "leicht"},
                      TileCase{"finished", 0, 3, 3, 3, "mittel", LevelEntry::State::Finished, "mittel"},
                      TileCase{"oneOfThreeIsMedium", 0, 1, 3, 1, "null", LevelEntry::State::Open, "mittel"},
                      TileCase{"twoOfThreeIsHard", 0, 2, 3, 2, "", LevelEntry::State::Open, "schwer"},
                      TileCase{"noneIsEasy", 0, 0, 3, 0, "", LevelEntry::State::Open, "leicht"},
                      TileCase{"oneOfTwoIsMedium", 0, 1, 2, 1, "", LevelEntry::State::Open, "mittel"},
                      TileCase{"setMedium", 0, 0, 3, 0, "mittel", LevelEntry::State::Open, "mittel"},
                      TileCase{"anyOtherSetIsHard", 0, 0, 3, 0, "brutal", LevelEntry::State::Open, "schwer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CategoryBrowser, ShowsOurCategoryWithItsGoalAndATileForEveryLevel) {
    ourCategory(3);
    level(1)->stars_earned = 3;
    level(2)->stars_earned = 1;
    openBrowser();
    ASSERT_NE(browser->activeCategoryEntry(), nullptr);
    EXPECT_TRUE(browser->logo()->visible());
    EXPECT_FALSE(browser->emptyState()->visible());
    ASSERT_EQ(browser->activeCategoryEntry()->levelEntries().size(), 14);
    // Rows of three below the goal box.
    EXPECT_EQ(tile(0)->y(), tile(2)->y());
    EXPECT_GT(tile(3)->y(), tile(0)->y() + tile(0)->height());
    EXPECT_GT(tile(0)->y(), browser->activeCategoryEntry()->categoryGoal()->y() + 150);
    EXPECT_EQ(tile(0)->state(), LevelEntry::State::Finished);
    EXPECT_EQ(tile(0)->stateLabel()->text(), "abgeschlossen");
    EXPECT_FALSE(tile(0)->difficultyView()->visible());
    EXPECT_EQ(tile(1)->state(), LevelEntry::State::Open);
    EXPECT_EQ(tile(1)->stateLabel()->text(), "jetzt hacken");
    EXPECT_TRUE(tile(1)->difficultyView()->visible());
    EXPECT_EQ(tile(5)->state(), LevelEntry::State::Locked); // needs 5 stars, 4 won
    EXPECT_EQ(tile(5)->iconName(), "gamelevel_schloss");
    EXPECT_EQ(tile(5)->stateLabel()->text(), "gesperrt");
    GamecategoryGoal* goal = browser->activeCategoryEntry()->categoryGoal();
    EXPECT_EQ(goal->goalLabel()->text(), "Ziel: 3 Sterne");
    EXPECT_EQ(goal->progressLabel()->text(), "Bisher erreicht: 4 von 3 Sternen");
    screenshot(QStringLiteral("category_browser"));
    browser->scroller()->setVerticalScrollPosition(browser->scroller()->maxVerticalScrollPosition());
    advance(100);
    screenshot(QStringLiteral("category_entry_tiles"));
}

TEST_F(CategoryBrowser, WithoutACategoryTheEmptyStateSaysSoForEachKind) {
    settingsRow();
    shippedLevels();
    start();
    for (const QString& kind : {QStringLiteral("default"), QStringLiteral("earnbics")}) {
        openBrowser(kind);
        EXPECT_TRUE(browser->emptyState()->visible());
        EXPECT_FALSE(browser->logo()->visible());
        EXPECT_EQ(browser->emptyLabel()->text(), kind == QLatin1String("earnbics")
                                                     ? "Keine Minispiele installiert"
                                                     : "Keine Hacks installiert");
        browser->removeFromParent(true);
        browser = nullptr;
    }
}

TEST_F(CategoryBrowser, TheStoryOpeningACategoryReplacesTheEntryAtOnce) {
    settingsRow();
    shippedLevels();
    start();
    openBrowser();
    ASSERT_TRUE(browser->emptyState()->visible());
    app->gamecategoriesModel()->activateCategory(1117, {{"gamecategory_id", "1"}, {"goal", "3"}});
    advance(100);
    ASSERT_NE(browser->activeCategoryEntry(), nullptr);
    EXPECT_FALSE(browser->emptyState()->visible());
}

// ---- level taps ----

struct RefusalCase {
    const char* name;
    int lifes;
    int tileIndex;
    int categoryStars; // stars won on level 1
    bool categoryActive;
    const char* textKey;
    const char* text;
};

class LevelRefusals : public CategoryBrowser, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LevelRefusals, ARefusedTapSaysWhyAndChangesNothing) {
    const RefusalCase& c = GetParam();
    ourCategory(3, c.lifes);
    level(1)->stars_earned = c.categoryStars;
    openBrowser();
    // The story's category was resolved while the browser stood open.
    if (!c.categoryActive) app->gamecategoriesModel()->getCategoryById(1)->insert("active", 0);
    tapTile(c.tileIndex);
    advance(800);
    EXPECT_EQ(popupText(), QString::fromUtf8(c.text));
    EXPECT_NE(app->activePageName(), "Minigame");
    EXPECT_EQ(page->level(), nullptr);
    EXPECT_EQ(setting("lifes"), c.lifes);
    // Only the lives message leads on, to the lives overlay.
    answerPopup(true);
    EXPECT_EQ(app->lifesOverlay() != nullptr, c.lifes == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, LevelRefusals,
    ::testing::Values(RefusalCase{"everyStarWon", 3, 0, 3, true, "level_error_allstarsreached",
                                  "Diesen Hack hast du schon ganz geknackt."},
                      RefusalCase{"notTheStorysCategory", 3, 0, 0, false, "level_error_allstarsreached",
                                  "Diesen Hack hast du schon ganz geknackt."},
                      RefusalCase{"noLifeBeforeTooFewStars", 0, 4, 0, true, "level_error_nolives",
                                  "Du hast keine Leben mehr. Hol dir neue, um weiterzuhacken."},
                      RefusalCase{"oneStarMissing", 3, 1, 0, true, "level_error_notenoughstars_singular",
                                  "Dieser Hack ist noch gesperrt. Du brauchst 1 Stern."},
                      RefusalCase{"fourStarsNeeded", 3, 4, 2, true, "level_error_notenoughstars_plural",
                                  "Dieser Hack ist noch gesperrt. Du brauchst 4 Sterne."}),
    [](const auto& info) { return std::string(info.param.name); });

// A level the board cannot play (one the data should never hold) is refused before its play
// begins: the page does not open, no life and no try are taken, and the log says why.
struct UnplayableCase {
    const char* name;
    const char* column;
    const char* value;
};
class UnplayableLevels : public CategoryBrowser, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(UnplayableLevels, AreRefusedWithALogLineAndTheBrowserStays) {
    const UnplayableCase& c = GetParam();
    QTemporaryDir traceDir;
    const QString traceFile = traceDir.filePath(QStringLiteral("trace.jsonl"));
    ASSERT_TRUE(platform::Trace::instance().open(traceFile));
    settingsRow(20, 3);
    shippedLevels();
    run("UPDATE gamecategories SET active = 1, unlocked = 1, goal = 3, node_id = 1117 WHERE id = 1");
    run(QStringLiteral("UPDATE gamelevels SET %1 = ? WHERE id = 1")
            .arg(QString::fromLatin1(c.column))
            .toUtf8()
            .constData(),
        {QString::fromUtf8(c.value)});
    start();
    openBrowser();
    tapTile(0);
    advance(800);
    platform::Trace::instance().close();
    EXPECT_NE(app->activePageName(), "Minigame");
    EXPECT_EQ(page->level(), nullptr);
    EXPECT_EQ(game(), nullptr);
    EXPECT_TRUE(browser->visible());
    EXPECT_EQ(setting("lifes"), 3);
    EXPECT_EQ(level(1)->unlock_tries, 0);
    EXPECT_EQ(setting("game_playing"), 0);
    QStringList refusals;
    for (const QJsonObject& line : testsupport::traceLines(traceFile))
        if (line.value("kind").toString() == "error" && line.value("name").toString() == "Minigame.setLevel")
            refusals << line.value("message").toString();
    ASSERT_EQ(refusals.size(), 1) << refusals.join('\n').toStdString();
    EXPECT_TRUE(refusals.first().startsWith("level 1 cannot be played: ")) << refusals.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, UnplayableLevels,
    ::testing::Values(
        UnplayableCase{"noGoals", "goals", "[]"}, UnplayableCase{"emptyLayout", "playingfield", "[]"},
        UnplayableCase{"unreadableLayout", "playingfield", "[[\"1\",\"1\"]"},
        UnplayableCase{"nineColumns", "playingfield", R"([["1","1","1","1","1","1","1","1","1"]])"},
        UnplayableCase{"elevenRows", "playingfield",
                       R"([["1"],["1"],["1"],["1"],["1"],["1"],["1"],["1"],["1"],["1"],["1"]])"},
        UnplayableCase{"onlyObstacles", "playingfield", R"([["o1","o2"],["o2","o1"]])"},
        UnplayableCase{"onlyFire", "playingfield", R"([["fire","fire"],["fire","fire"]])"},
        UnplayableCase{"oneCell", "playingfield", R"([["0","1","0"]])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CategoryBrowser, APlayableLevelGoesToTheMinigamePageWithTheBrowsersKind) {
    ourCategory(3);
    openBrowser();
    tapTile(0);
    EXPECT_EQ(app->activePageName(), "Minigame");
    ASSERT_EQ(page->level(), level(1));
    EXPECT_EQ(level(1)->type, "default");
    EXPECT_EQ(setting("lifes"), 3);
    ASSERT_NE(game(), nullptr); // the start dialog follows on the page
}

TEST_F(CategoryBrowser, AnEarnCurrencyLevelStartsAlthoughItsCategoryIsNotActive) {
    ourCategory(3);
    app->gamecategoriesModel()->activateCategory(900, {{"gamecategory_id", "1"}, {"goal", "100"}},
                                                 "earnbics");
    openBrowser(QStringLiteral("earnbics"));
    tapTile(0);
    ASSERT_EQ(page->level(), level(1));
    EXPECT_EQ(level(1)->type, "earnbics");
}

// ---- the goal banner ----

TEST_F(CategoryBrowser, AfterAWinTheBannerTellsWhatIsLeftFiveSecondsAfterShowing) {
    ourCategory(10);
    level(1)->stars_earned = 3;
    app->settingsModel()->setSetting("minigame_latestresult", "win");
    openBrowser();
    EXPECT_FALSE(browser->banner()->visible());
    advance(Gamecategories::BANNER_DELAY_MS);
    ASSERT_TRUE(browser->banner()->visible());
    EXPECT_EQ(browser->banner()->label()->text(), "Erreiche das Ziel. (Noch 7 Sterne)");

    // Hidden within the 5 s: it never opens; a lost level shows none.
    browser->hide();
    browser->show();
    advance(1000);
    browser->hide();
    advance(Gamecategories::BANNER_DELAY_MS);
    EXPECT_FALSE(browser->banner()->visible());
    app->settingsModel()->setSetting("minigame_latestresult", "lose");
    EXPECT_EQ(browser->bannerText(), QString());
}

// ---- the end reward ----

TEST_F(CategoryBrowser, TheEndRewardPaysOnceShowsItsPopupAndMovesOnToTheNextCategory) {
    settingsRow(20, 5);
    addLevel(1, R"([["1","1"],["1","1"]])", R"([{"color":"437dc0","amount":1,"kind":"block"}])", 5);
    run("UPDATE gamecategories SET type = 'pct', reward_end_type = 'currency', reward_end_value = '50'");
    run("INSERT INTO gamecategories (id, name, type) VALUES (2, 'Zwei', 'pct')");
    start();
    app->gamecategoriesModel()->activateCategory(900, {{"gamecategory_id", "1"}, {"goal", "100"}},
                                                 "earnbics");
    app->gamecategoriesModel()->activateCategory(901, {{"gamecategory_id", "2"}, {"goal", "100"}},
                                                 "earnbics");
    openBrowser(QStringLiteral("earnbics"));
    GamecategoryReward* reward = browser->activeCategoryEntry()->categoryReward();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->button(), nullptr); // 0 %
    EXPECT_EQ(browser->activeCategoryEntry()->categoryGoal()->goalLabel()->text(), "Ziel: 100 %");

    level(1)->stars_earned = 3;
    browser->show(); // back from the level that won the last star
    ASSERT_NE(reward->button(), nullptr);
    tap(reward->button());
    advance(0);
    EXPECT_EQ(setting("currency"), 70);
    EXPECT_EQ(value("SELECT reward_received FROM gamecategories WHERE id = 1"), "1");
    EXPECT_EQ(reward->button(), nullptr);
    auto* shown = dynamic_cast<PopupReward*>(popup()->getChildByName("PopupReward", true));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->amount()->text(), "50");
    // A second payout of the same record pays nothing.
    reward->onFetchReward();
    EXPECT_EQ(setting("currency"), 70);

    advance(GamecategoryReward::GET_REWARD_DELAY_MS);
    ASSERT_NE(browser->category(), nullptr);
    EXPECT_EQ(GamecategoriesModel::intOf(*browser->category(), "id"), 2);
}

struct RewardCase {
    const char* type;
    const char* icon;
    double width;
};

class RewardPopupIcons : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardPopupIcons, EachKindHasItsIconAndAnyOtherNone) {
    const PopupReward::Icon icon = PopupReward::iconFor(QString::fromUtf8(GetParam().type));
    EXPECT_EQ(icon.name, QString::fromUtf8(GetParam().icon));
    EXPECT_EQ(icon.width, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardPopupIcons,
                         ::testing::Values(RewardCase{"currency", "bic_icon", 65},
                                           RewardCase{"lifes", "herzen_icon_1", 65},
                                           RewardCase{"boost_key", "boost_key_icon", 44},
                                           RewardCase{"boost_bomb", "boost_bomb_icon", 44},
                                           RewardCase{"boost_block", "boost_block_icon", 48},
                                           RewardCase{"diamonds", "trans_white", 0}));

TEST_F(CategoryBrowser, ALivesRewardIsAddedAboveTheMaximum) {
    settingsRow(20, 5);
    addLevel(1, R"([["1","1"],["1","1"]])", R"([{"color":"437dc0","amount":1,"kind":"block"}])", 5);
    run("UPDATE gamecategories SET type = 'pct', reward_end_type = 'lifes', reward_end_value = '2'");
    start();
    app->gamecategoriesModel()->activateCategory(900, {{"gamecategory_id", "1"}, {"goal", "100"}},
                                                 "earnbics");
    level(1)->stars_earned = 3;
    openBrowser(QStringLiteral("earnbics"));
    ASSERT_NE(browser->activeCategoryEntry()->categoryReward()->button(), nullptr);
    tap(browser->activeCategoryEntry()->categoryReward()->button());
    advance(0);
    EXPECT_EQ(setting("lifes"), 7);
}

// ---- the app tiles ----

struct TileCountCase {
    const char* name;
    const char* type;
    int goal;
    int starsEarned; // over our 14 levels of 3 stars (42)
    int shown;
};

class MinigameTileCounts : public CategoryBrowser, public ::testing::WithParamInterface<TileCountCase> {};

TEST_P(MinigameTileCounts, TheTileCountsWholeGamesAndNeverZeroWhileTheStoryWaits) {
    const TileCountCase& c = GetParam();
    ourCategory(c.goal);
    DBRow* category = app->gamecategoriesModel()->getCategoryById(1);
    category->insert("type", QString::fromUtf8(c.type));
    QList<Level*> levels = app->gamelevelsModel()->getLevelsByCategoryId(1);
    for (int k = 0, left = c.starsEarned; left > 0; ++k, left -= 3)
        levels.at(k)->stars_earned = std::min(left, 3);
    const DBRow* active = app->gamecategoriesModel()->getActiveCategory();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(MinigameApp::gamesStillNeeded(*active), c.shown);

    auto* tileView = new MinigameApp();
    app->bottomLayer()->addChild(tileView);
    advance(0);
    EXPECT_EQ(tileView->badgeLabel()->text(), QString::number(c.shown));
    EXPECT_TRUE(tileView->badge()->visible());
    EXPECT_EQ(tileView->buttonLabel()->text(), "jetzt hacken");
    tileView->removeFromParent(true);
}

// 42 stars in all: one star is worth 2.38 percent.
INSTANTIATE_TEST_SUITE_P(
    Tiles, MinigameTileCounts,
    ::testing::Values(TileCountCase{"starsThreeLeft", "stars", 10, 7, 3},
                      TileCountCase{"starsOneLeft", "stars", 10, 9, 1},
                      TileCountCase{"starsGoalMetStillWaits", "stars", 3, 5, 1},
                      TileCountCase{"pctExact", "pct", 50, 17, 5}, // 40 %: 10 % is 4.2 games, 5 rounded up
                      TileCountCase{"pctPartGameIsOne", "pct", 48, 20, 1}), // 48 %: 0 left, still 1
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CategoryBrowser, WithoutAStoryCategoryTheTileLeadsToTheFilesWithoutABadge) {
    settingsRow();
    shippedLevels();
    start();
    auto* tileView = new MinigameApp();
    app->bottomLayer()->addChild(tileView);
    advance(0);
    EXPECT_FALSE(tileView->badge()->visible());
    EXPECT_EQ(tileView->buttonLabel()->text(), "zu Dateien");
    tileView->removeFromParent(true);
}

TEST_F(CategoryBrowser, TheEarnCurrencyTileFollowsItsCategoriesAtOnce) {
    settingsRow(20, 5);
    addLevel(1, R"([["1","1"],["1","1"]])", R"([{"color":"437dc0","amount":1,"kind":"block"}])", 5);
    run("UPDATE gamecategories SET type = 'pct', reward_end_type = 'currency', reward_end_value = '5'");
    start();
    auto* tileView = new EarnbicsGameApp();
    app->bottomLayer()->addChild(tileView);
    advance(0);
    EXPECT_EQ(tileView->count(), 0);
    app->gamecategoriesModel()->activateCategory(900, {{"gamecategory_id", "1"}, {"goal", "100"}},
                                                 "earnbics");
    EXPECT_EQ(tileView->count(), 1);
    EXPECT_TRUE(tileView->badge()->visible());
    app->gamecategoriesModel()->getCategoryById(1)->insert("reward_received", 1);
    app->gamecategoriesModel()->dispatchEventFetchReward();
    EXPECT_EQ(tileView->count(), 0);
    EXPECT_FALSE(tileView->badge()->visible());
    tileView->removeFromParent(true);
}

// ---- the story's category to its goal ----

// The house's chapter has ended on its minigame node and the story waits; the player opens the
// browser, taps a level, starts it, plays it to the win with a finger and collects the reward, as
// often as the goal needs; the last win lets the story go on with the next chapter.
TEST_F(CategoryBrowser, OurStorysCategoryPlayedToItsGoalByTouchLetsTheStoryGoOn) {
    settingsRow(20, 5);
    shippedLevels();
    ourStory();
    start();
    startStory();
    startWritingQueue(); // the last win leads to the new chapter's chat
    Node* gate = app->nodesModel()->getNodeById(1117);
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->type, NodeType::Minigame);
    app->gamecategoriesModel()->activateCategory(gate->id, gate->nodePayload);
    const int goal = GamecategoriesModel::intOf(*app->gamecategoriesModel()->getActiveCategory(), "goal");
    ASSERT_EQ(goal, 3);
    app->nodesModel()->prepareNextChapter(*gate);
    settle();
    EXPECT_EQ(nodeStatus(1201), "closed"); // the unknown number's chapter waits

    openBrowser();
    for (int won = 0; won < goal; ++won) {
        ASSERT_NE(app->gamecategoriesModel()->getActiveCategory(), nullptr) << "after " << won << " wins";
        browser->show();
        advance(100);
        // The first open tile: a level that still has a star to win and is not locked.
        int index = 0;
        while (tile(index)->state() != LevelEntry::State::Open)
            ++index;
        const int id = tile(index)->level()->id;
        tapTile(index);
        ASSERT_EQ(app->activePageName(), "Minigame");
        browser->hide();   // the container page, with the apps tab, goes as the minigame page comes
        answerPopup(true); // the start dialog
        ASSERT_NO_FATAL_FAILURE(playWithTheSolver(id));
        ASSERT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
        answerPopup(true); // the win information: the star is booked, the category tested
        advance(1000);
        if (popupShown()) answerPopup(true);
    }
    settle();
    EXPECT_EQ(app->gamecategoriesModel()->getActiveCategory(), nullptr);
    EXPECT_EQ(value("SELECT active FROM gamecategories WHERE id = 1"), "0");
    EXPECT_NE(nodeStatus(1201), "closed"); // the story goes on
}

// The gate's last star: booked at once, but the story waits until the win popup is closed; then
// the player follows it to the new chapter's chat, not to the apps tab (whose minigame tile,
// its category done, would open the file app).
TEST_F(CategoryBrowser, TheGatesLastWinLetsTheStoryGoOnWhenItsPopupClosesAndLeadsToTheNewChat) {
    settingsRow(20, 5);
    shippedLevels();
    ourStory();
    run("UPDATE gamelevels SET stars_earned = 1 WHERE id IN (1, 2)");
    start();
    startStory();
    startWritingQueue();
    app->listenToChatTypes();
    Node* gate = app->nodesModel()->getNodeById(1117);
    ASSERT_NE(gate, nullptr);
    app->gamecategoriesModel()->activateCategory(gate->id, gate->nodePayload);
    app->nodesModel()->prepareNextChapter(*gate);
    settle();
    ASSERT_EQ(nodeStatus(1201), "closed");

    const int id = 3;
    play(id);
    ASSERT_NO_FATAL_FAILURE(playWithTheSolver(id));
    ASSERT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    advance(3000); // the player looks at the win popup a while
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(value("SELECT stars_earned FROM gamelevels WHERE id = 3"), "1") << "the star is booked at once";
    EXPECT_NE(app->gamecategoriesModel()->getActiveCategory(), nullptr) << "the gate opened under the popup";
    EXPECT_EQ(nodeStatus(1201), "closed");
    EXPECT_EQ(app->activePageName(), "Minigame");

    answerPopup(true); // "Get reward"
    EXPECT_EQ(app->gamecategoriesModel()->getActiveCategory(), nullptr);
    EXPECT_EQ(value("SELECT active FROM gamecategories WHERE id = 1"), "0");
    EXPECT_NE(nodeStatus(1201), "closed");
    advance(1000);
    EXPECT_EQ(app->activePageName(), "Chat");
    Page* chat = app->cachedChatPage(3);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(app->activePage(), chat);
    EXPECT_TRUE(chat->visible());
    EXPECT_FALSE(page->visible());
    ContainerPage* container = app->activeContainerPage();
    EXPECT_FALSE(container && container->apps() && container->apps()->usermedia())
        << "the file app was opened";
    // The win dialog follows over the chat; the player stays there.
    if (popupShown()) answerPopup(false);
    EXPECT_EQ(app->activePageName(), "Chat");
    EXPECT_EQ(app->activePage(), chat);
}

} // namespace
