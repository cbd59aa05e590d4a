// The minigame page as the player meets it, with fingers on the stage: its header's currency, a
// level won and lost (a loss drops the win frame), the turns bought, the level skip, quitting, a
// refused level, the saved board of a declined start, the dialogs that keep the board from taking
// input, and one of our levels played to its win.
#include "LevelSolver.h"
#include "MinigameStage.h"

#include "board/DefaultBlock.h"
#include "boardview/MinigameCanvas.h"
#include "economy/PendingPurchase.h"
#include "economyview/PaymentOverlayCloseButton.h"
#include "economyview/PopupDuze.h"
#include "economyview/PurchaseOverlay.h"
#include "frame/BackButton.h"
#include "frame/ContainerPage.h"
#include "frame/CurrencyShow.h"
#include "frame/Header.h"
#include "minigameview/GameGoal.h"
#include "minigameview/GameGoals.h"
#include "minigameview/MinigameDialogs.h"
#include "minigameview/MinigameVideoHint.h"
#include "minigameview/PopupLoseWrapper.h"
#include "minigameview/PopupMinigameDialogs.h"
#include "minigameview/PopupWinWrapper.h"
#include "minigameview/TurnsLeft.h"
#include "minigameview/TurnsProgress.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace {

constexpr const char* THREE_BLUE = R"([{"color":"437dc0","amount":3,"kind":"block"}])";

class MinigamePage : public MinigameStage {};

TEST_F(MinigamePage, AChainThatReachesTheGoalWinsAndTheWinIsBookedAtOnce) {
    settingsRow(20);
    addLevel(1, THREE_BY_THREE, THREE_BLUE, 5);
    start();
    play(1);
    EXPECT_EQ(setting("game_playing"), 1);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    // The star, the reward and the end of the play are booked before any dialog is closed.
    EXPECT_EQ(level(1)->stars_earned, 1);
    EXPECT_EQ(value("SELECT stars_earned FROM gamelevels WHERE id = 1"), "1");
    EXPECT_EQ(setting("currency"), 21);
    EXPECT_EQ(setting("game_playing"), 0);
    EXPECT_EQ(level(1)->turns_current, 0) << "the winning move uses no turn";
    EXPECT_FALSE(page->isPlayOpen());
    // The first dialog comes 150 ms after the win; closing it leads to the apps screen.
    EXPECT_EQ(popupText().split('\n').first(), app->langModel()->getLang("win_title1_popup"));
    EXPECT_EQ(popup()->infoButton()->text(), app->langModel()->getLang("button_get_reward"));
    answerPopup(true);
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
    EXPECT_EQ(setting("minigame_latestresult"), 0); // text "win": not a number
    EXPECT_EQ(app->settingsModel()->getSetting("minigame_latestresult").toString(), QStringLiteral("win"));
    EXPECT_FALSE(page->visible());
    EXPECT_DOUBLE_EQ(page->x(), 640) << "it went out to the right";
    EXPECT_EQ(level(1)->stars_earned, 1) << "booked once";
}

// The header in each language: the currency counter stands at its right end, clear of the logo
// and of the turns over it, follows every change while the page is open and opens the currency
// overlay when tapped, as on the main page's header.
class MinigameHeader : public MinigameStage, public ::testing::WithParamInterface<const char*> {};

TEST_P(MinigameHeader, TheCurrencyStandsAtTheRightFollowsItsChangesAndOpensTheOverlay) {
    settingsRow(20);
    run("UPDATE settings SET language = ?", {QString::fromLatin1(GetParam())});
    addLevel(1, THREE_BY_THREE, THREE_BLUE, 5);
    start();
    play(1);
    CurrencyShow* counter = page->currencyShow();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->parent(), page->header());
    EXPECT_EQ(counter->currencyLabel()->text(), "20");

    // What it draws, on the stage: the icon and the number's own extent.
    auto drawn = [counter] {
        const QRectF text = counter->currencyLabel()->textBounds();
        const QRectF number(counter->currencyLabel()->localToGlobal(text.topLeft()),
                            counter->currencyLabel()->localToGlobal(text.bottomRight()));
        return number.united(counter->icon()->getBounds(nullptr));
    };
    const QRectF logo = page->logo()->getBounds(nullptr);
    const QRectF header = page->header()->getBounds(nullptr);
    // A number too long for the room beside the logo is drawn smaller, whole.
    for (int currency : {20, 999, 123456}) {
        app->changeCurrency(currency - setting("currency"));
        advance(1500); // the count and its pop are over
        ASSERT_EQ(counter->currencyLabel()->text(), QString::number(currency));
        EXPECT_GE(counter->currencyLabel()->textBounds().left(), 0) << currency << " is cut";
        const QRectF counted = drawn();
        EXPECT_GE(counted.left(), logo.right()) << currency << " covers the logo";
        EXPECT_LE(counted.right(), header.right());
        EXPECT_FALSE(counted.intersects(page->turnsLeft()->getBounds(nullptr))) << currency;
        EXPECT_GT(counted.left(), header.width() / 2) << "at the right";
        EXPECT_NEAR(counted.center().y(), logo.center().y(), logo.height() / 2) << "on the logo's line";
        screenshot(
            QStringLiteral("minigame_header_%1_%2").arg(QString::fromLatin1(GetParam())).arg(currency));
    }

    tap(counter);
    advance(0);
    EXPECT_NE(app->paymentOverlay(), nullptr) << "a tap opens the currency overlay";
}

INSTANTIATE_TEST_SUITE_P(Languages, MinigameHeader, ::testing::Values("de", "en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(MinigamePage, OutOfTurnsRefusingMoreTurnsLosesALifeAndATry) {
    settingsRow(20, 3, "turns_buy_amount = 3, turns_buy_price = 5");
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 1);
    start();
    play(1);
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    // The buy-turns question; "Nein" loses the level.
    EXPECT_TRUE(popupText().contains("3")) << popupText().toStdString();
    answerPopup(false);
    EXPECT_EQ(setting("lifes"), 2);
    EXPECT_EQ(level(1)->unlock_tries, 1);
    EXPECT_EQ(value("SELECT unlock_tries FROM gamelevels WHERE id = 1"), "1");
    EXPECT_EQ(setting("game_playing"), 0);
    EXPECT_EQ(app->settingsModel()->getSetting("minigame_latestresult").toString(), QStringLiteral("lose"));
    EXPECT_EQ(popupText().split('\n').first(), app->langModel()->getLang("lose_title_popup"));
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
    EXPECT_EQ(level(1)->stars_earned, 0);
    EXPECT_EQ(setting("currency"), 20);
}

TEST_F(MinigamePage, BoughtTurnsLetThePlayGoOnWithTheNormalColoursAgain) {
    settingsRow(12, 3, "turns_buy_amount = 3, turns_buy_price = 5");
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 2);
    start();
    play(1);
    drawChain(anyMove());
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    EXPECT_EQ(page->turnsLeft()->number()->text(), QStringLiteral("0"));
    answerPopup(true);
    EXPECT_EQ(setting("currency"), 7);
    EXPECT_EQ(level(1)->turns_current, 0) << "three turns back, not below 0";
    EXPECT_EQ(level(1)->turns_count, 2) << "moves made keep counting";
    EXPECT_TRUE(game()->gameover().isEmpty());
    EXPECT_EQ(page->turnsLeft()->number()->text(), QStringLiteral("2"));
    EXPECT_EQ(page->turnsLeft()->number()->format().color, QColor::fromRgb(TurnsLeft::NUMBER_COLOR));
    EXPECT_EQ(setting("game_playing"), 1);
    EXPECT_EQ(app->gamelevelsModel()->buyturns(), 1);
    drawChain(anyMove());
    EXPECT_EQ(level(1)->turns_current, 1) << "the board takes moves again";
}

TEST_F(MinigamePage, TheTurnsTurnRedWithAFifthLeft) {
    settingsRow(20);
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 10);
    start();
    play(1);
    const QColor warning = QColor::fromRgb(Outbreakgame::TURNS_WARNING_COLOR);
    for (int used = 1; used <= 8; ++used) {
        drawChain(anyMove());
        ASSERT_EQ(level(1)->turns_current, used);
        advance(700); // the bar has glided
        const bool red = used >= 8;
        EXPECT_EQ(page->turnsLeft()->number()->text(), QString::number(10 - used));
        EXPECT_EQ(page->turnsLeft()->number()->format().color == warning, red) << used;
        EXPECT_EQ(page->turnsProgress()->bar()->color() == warning, red) << used;
        EXPECT_NEAR(page->turnsProgress()->bar()->width(), 640 * (10 - used) / 10.0, 0.5) << used;
    }
    EXPECT_EQ(page->turnsLeft()->caption()->format().color, QColor::fromRgb(TurnsLeft::CAPTION_COLOR));
}

TEST_F(MinigamePage, PlayingOneOfOurLevelsToItsWinWithAFinger) {
    settingsRow(20);
    shippedLevels();
    start();
    Level* first = app->gamelevelsModel()->getLevelsByCategoryId(1).first();
    const int id = first->id;
    play(id);
    ASSERT_NO_FATAL_FAILURE(playWithTheSolver(id));
    ASSERT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON) << "turns used: " << level(id)->turns_current;
    EXPECT_EQ(level(id)->stars_earned, 1);
    screenshot(QStringLiteral("minigame_level_won"));
    answerPopup(true);
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
}

} // namespace

namespace {

// The largest board: every kind of cell the board knows, two blocked corners, start wildcards.
constexpr const char* EVERY_KIND = R"([["1","1","g4","g3","g2","g1","1","1"],)"
                                   R"(["c1","c2","1","l1","l2","1","o1","o2"],)"
                                   R"(["chain-t","chain-r","chain-b","chain-l","1","ank","1","wc"],)"
                                   R"(["wass","wass","1","1","fire","1","cs","1"],)"
                                   R"(["b-1-0","1","1","porte-1","1","b-3-0","1","1"],)"
                                   R"(["0","1","1","1","1","1","1","0"],)"
                                   R"(["1","1","1","porta-1","1","1","1","1"],)"
                                   R"(["1","1","wc","1","1","1","1","1"],)"
                                   R"(["1","1","1","1","1","1","1","1"],)"
                                   R"(["1","1","1","1","1","1","1","1"]])";
constexpr const char* EVERY_GOAL =
    R"([{"color":"437dc0","amount":30,"kind":"block"},)"
    R"({"color":"","amount":4,"kind":"ice"},{"color":"","amount":2,"kind":"lock"},)"
    R"({"color":"","amount":1,"kind":"anker"},{"color":"","amount":6,"kind":"water"}])";
constexpr const char* FIVE_COLORS =
    R"([{"color":"437dc0","pct":100},{"color":"46c17d","pct":100},{"color":"cb6568","pct":100},)"
    R"({"color":"cbbc65","pct":100},{"color":"c146a8","pct":100}])";

struct LookCase {
    const char* name;
    int colorblind;
};

class EveryKindOnThePage : public MinigameStage, public ::testing::WithParamInterface<LookCase> {};

// A player's finger on a chain: the lines lie under the blocks, the chain's blocks are lit.
TEST_P(EveryKindOnThePage, ALevelInPlayWithEveryKindAndAChainBeingDrawn) {
    settingsRow(20, 3, GetParam().colorblind ? "colorblind = 1" : "colorblind = 0");
    addLevel(1, EVERY_KIND, EVERY_GOAL, 30, FIVE_COLORS);
    run("UPDATE gamelevels SET bonus_chance = 60 WHERE id = 1");
    start();
    play(1);
    advance(1500); // the water and the fire have come in
    // One move first: its refill brings bonus blocks.
    drawChain(chooseLevelMove(*level(1), board().snapshot(), game()->goals(), 0, 30));
    ASSERT_EQ(level(1)->turns_current, 1);
    const auto chain = chooseLevelMove(*level(1), board().snapshot(), game()->goals(), 1, 30);
    ASSERT_GE(chain.size(), 2u);
    PlayingFieldView* view = boardView();
    stage()->injectTouch(display::TouchPhase::Began,
                         view->cellCenterOnStage(chain[0].first, chain[0].second));
    for (std::size_t k = 1; k < chain.size(); ++k)
        stage()->injectTouch(display::TouchPhase::Moved,
                             view->cellCenterOnStage(chain[k].first, chain[k].second));
    const QPointF last = view->cellCenterOnStage(chain.back().first, chain.back().second);
    stage()->injectTouch(display::TouchPhase::Moved, last + QPointF(30, 26));
    advance(450);
    EXPECT_EQ(int(board().connections().size()), int(chain.size()));
    EXPECT_EQ(view->canvas()->lineCount(), int(chain.size()) - 1);
    EXPECT_TRUE(view->canvas()->hasActiveLine());

    // Every coloured block (a wildcard aside) shows the pictures of the look asked for.
    int blocks = 0;
    for (const BoardRecord& r : board().blocks()) {
        if (r.kind != RecordKind::Default || !r.live()) continue;
        auto* block = dynamic_cast<DefaultBlock*>(view->canvas()->getBlockElement(r.id));
        ASSERT_NE(block, nullptr);
        const bool marked = block->textureName().endsWith(QStringLiteral("_c"));
        EXPECT_EQ(marked, GetParam().colorblind == 1 && !r.is_wildcard) << block->textureName().toStdString();
        ++blocks;
    }
    EXPECT_GT(blocks, 40);
    screenshot(QStringLiteral("minigame_every_kind_") + QString::fromLatin1(GetParam().name));
    stage()->injectTouch(display::TouchPhase::Ended, last);
    advance(2500);
    EXPECT_EQ(level(1)->turns_current, 2);
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryKindOnThePage,
                         ::testing::Values(LookCase{"normal", 0}, LookCase{"colorblind", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class ShippedLevelTwelve : public MinigameStage, public ::testing::WithParamInterface<LookCase> {};

// Our level 12 has two wildcards in its layout and three placed at random at the start: in both
// looks every block, each of the five wildcards among them, shows a picture the atlas has.
TEST_P(ShippedLevelTwelve, EveryBlockAndEveryWildcardShowsItsPicture) {
    settingsRow(20, 3, GetParam().colorblind ? "colorblind = 1" : "colorblind = 0");
    shippedLevels();
    start();
    ASSERT_EQ(level(12)->wildcard_startrng, 3);
    play(12);
    advance(500);
    int blocks = 0, wildcards = 0;
    for (const BoardRecord& r : board().blocks()) {
        if (r.kind != RecordKind::Default || !r.live()) continue;
        auto* block = dynamic_cast<DefaultBlock*>(boardView()->canvas()->getBlockElement(r.id));
        ASSERT_NE(block, nullptr);
        const std::string at =
            QStringLiteral("%1,%2 %3").arg(r.col).arg(r.row).arg(block->textureName()).toStdString();
        EXPECT_TRUE(MyAssetManager::getInstance()->getTexture(block->textureName())) << at;
        EXPECT_TRUE(block->visible()) << at;
        ++blocks;
        if (!r.is_wildcard) continue;
        ++wildcards;
        EXPECT_EQ(block->textureName().toStdString(), "minigame_wildcard") << at;
    }
    EXPECT_GT(blocks, 40);
    EXPECT_EQ(wildcards, 5);
    screenshot(QStringLiteral("minigame_level12_") + QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Looks, ShippedLevelTwelve,
                         ::testing::Values(LookCase{"normal", 0}, LookCase{"colorblind", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class MinigameEnds : public MinigameStage {
protected:
    // A level whose first move (the blue top row) reaches its goal.
    void winnableLevel(int turns = 5) { addLevel(1, THREE_BY_THREE, THREE_BLUE, turns); }
    void tapSkip() {
        tap(game()->skipButton());
        advance(0);
    }
    // A copy of the first queued purchase of kind; an empty kind when none.
    PendingPurchase pending(const QString& kind) const {
        const PendingPurchase* queued = app->getPendingPurchase(kind);
        return queued ? *queued : PendingPurchase{};
    }
};

TEST_F(MinigameEnds, TheMoveThatFillsTheLastGoalWinsOnTheLastTurnToo) {
    settingsRow();
    winnableLevel(1);
    start();
    play(1);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    EXPECT_EQ(level(1)->turns_current, 0);
    EXPECT_NE(popupText(), app->langModel()->getLang("nomoreturns"))
        << "no turns are offered for a won level";
}

// A move's resolves come in steps (an anchor's in the middle of the turn, the rest at its end):
// once one of them has decided the play, the later ones count nothing and announce nothing again.
struct DecidedCase {
    const char* name;
    const char* goals;
    int turns;
    bool win;
};
class DecidedOnce : public MinigameEnds, public ::testing::WithParamInterface<DecidedCase> {};

TEST_P(DecidedOnce, AReportAfterTheDecidingOneIsNotAnnouncedAgain) {
    settingsRow(20, 3, "turns_buy_amount = 3, turns_buy_price = 5");
    addLevel(1, THREE_BY_THREE, GetParam().goals, GetParam().turns);
    start();
    play(1);
    int announced = 0;
    app->gamelevelsModel()->addEventListener(GamelevelsModel::GAME_OVER,
                                             [&announced](const display::Event&) { ++announced; });
    if (GetParam().win)
        drawChain({{0, 0}, {1, 0}, {2, 0}});
    else
        drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), GetParam().win ? Outbreakgame::GAME_IS_WON : Outbreakgame::NO_TURNS_LEFT);
    ASSERT_EQ(announced, 1);
    const int used = level(1)->turns_current, counted = game()->goals().count(0);
    ResolveEntry blue;
    blue.color = 0x437DC0;
    game()->processBlockResolve({blue}, false);
    game()->processBlockResolve({blue}, true);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(level(1)->turns_current, used);
    EXPECT_EQ(game()->goals().count(0), counted);
}
INSTANTIATE_TEST_SUITE_P(Ends, DecidedOnce,
                         ::testing::Values(DecidedCase{"won", THREE_BLUE, 5, true},
                                           DecidedCase{"out_of_turns", MANY_BLUE, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RewardCase {
    int newScheme;
    int paid;
};
class WinReward : public MinigameEnds, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(WinReward, TheOldSchemePaysTheWinTheNewOneOnlyAnAdvert) {
    settingsRow(20, 3, GetParam().newScheme ? "win_doublerewards_new = 1" : "win_doublerewards_new = 0");
    winnableLevel();
    start();
    play(1);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(setting("currency"), 20 + GetParam().paid);
}
INSTANTIATE_TEST_SUITE_P(Schemes, WinReward, ::testing::Values(RewardCase{0, 1}, RewardCase{1, 0}));

TEST_F(MinigameEnds, APaidSkipEndsThePlayAtOnceAndWinsItOnceWithoutPay) {
    settingsRow(25);
    winnableLevel();
    start();
    play(1);
    tapSkip();
    EXPECT_TRUE(popupText().contains(QStringLiteral("10"))) << popupText().toStdString();
    answerPopup(true, 0);
    // Paid is over: the board takes no move in the 300 ms before the win.
    EXPECT_EQ(setting("currency"), 15);
    EXPECT_EQ(level(1)->skipped, 1);
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    EXPECT_TRUE(page->isPlayOpen()) << "the win is still to come";
    advance(250);
    EXPECT_EQ(level(1)->stars_earned, 0);
    drawChain({{0, 0}, {1, 0}, {2, 0}}, 0);
    EXPECT_TRUE(board().connections().empty());
    advance(2000);
    EXPECT_EQ(game()->goals().count(0), 0);
    EXPECT_EQ(level(1)->turns_current, 0);
    EXPECT_EQ(level(1)->stars_earned, 1);
    EXPECT_EQ(setting("currency"), 15) << "a skipped win pays nothing";
    EXPECT_EQ(popup()->infoButton()->text(), app->langModel()->getLang("ok"));
    answerPopup(true);
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
    advance(3000);
    EXPECT_FALSE(popupShown()) << "no reward dialog and no rating prompt follow";
    EXPECT_EQ(level(1)->stars_earned, 1);
}

TEST_F(MinigameEnds, ASkipThatWaitsForCurrencyIsPaidByTheGainThatComesWhileItsPlayRuns) {
    settingsRow(4);
    winnableLevel();
    start();
    offerCurrencyVideo();
    play(1);
    tapSkip();
    answerPopup(true);
    EXPECT_EQ(setting("currency"), 4);
    EXPECT_TRUE(game()->gameover().isEmpty()) << "the level goes on meanwhile";
    const PendingPurchase waiting = pending(QStringLiteral("skip_level"));
    ASSERT_FALSE(waiting.kind.isEmpty());
    EXPECT_EQ(int(waiting.price), 10);
    // The shortfall asks whether to get more; yes opens the currency overlay, where currency
    // comes: the skip is paid without a second question.
    auto* question = dynamic_cast<PopupDuze*>(app->popupDuze());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->duzeNeeded(), 6);
    answerPopup(true);
    ASSERT_NE(app->paymentOverlay(), nullptr);
    app->changeCurrency(16);
    advance(1);
    EXPECT_EQ(setting("currency"), 10);
    advance(400);
    EXPECT_EQ(level(1)->stars_earned, 1);
}

TEST_F(MinigameEnds, APendingSkipOfAnEndedPlayNeverPaysOrWins) {
    settingsRow(4);
    winnableLevel();
    start();
    offerCurrencyVideo();
    play(1);
    tapSkip();
    answerPopup(true);
    answerPopup(true); // get more currency: the skip waits in the queue
    const PendingPurchase waiting = pending(QStringLiteral("skip_level"));
    ASSERT_FALSE(waiting.kind.isEmpty());
    // The play ends while the purchase waits: it leaves the queue with its play, and even its
    // own continuation, called late, does nothing.
    app->gamelevelsModel()->endPlay();
    EXPECT_TRUE(pending(QStringLiteral("skip_level")).kind.isEmpty()) << "it left the queue with its play";
    app->changeCurrency(50);
    waiting.cb(true);
    advance(1000);
    EXPECT_EQ(setting("currency"), 54);
    EXPECT_EQ(level(1)->stars_earned, 0);
}

TEST_F(MinigameEnds, PendingTurnsArePaidByALaterGainAndDroppedByARefusal) {
    settingsRow(2, 3, "turns_buy_amount = 3, turns_buy_price = 5");
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 1);
    start();
    offerCurrencyVideo();
    play(1);
    drawChain(anyMove());
    answerPopup(true); // buy them: too little currency, the purchase waits
    ASSERT_FALSE(pending(QStringLiteral("turns")).kind.isEmpty());
    EXPECT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    // Yes to more currency; the currency that comes pays the turns a second later.
    answerPopup(true);
    auto* overlay = dynamic_cast<PurchaseOverlay*>(app->paymentOverlay());
    ASSERT_NE(overlay, nullptr);
    app->changeCurrency(10);
    advance(999);
    EXPECT_EQ(setting("currency"), 12);
    advance(2);
    EXPECT_EQ(setting("currency"), 7);
    EXPECT_TRUE(game()->gameover().isEmpty());
    EXPECT_EQ(app->gamelevelsModel()->buyturns(), 1);
    tap(overlay->closeButton());
    advance(1000);
    // Out again; this time the player says no to more currency: the turns are not bought.
    app->changeCurrency(-5);
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    answerPopup(true);
    ASSERT_FALSE(pending(QStringLiteral("turns")).kind.isEmpty());
    answerPopup(false);
    EXPECT_TRUE(pending(QStringLiteral("turns")).kind.isEmpty());
    app->changeCurrency(10);
    advance(2000);
    EXPECT_EQ(setting("currency"), 12);
    EXPECT_EQ(app->gamelevelsModel()->buyturns(), 1);
    EXPECT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
}

// The dialogs of a test: answers given in turn, each question recorded.
class ScriptedDialogs : public MinigameDialogs {
public:
    QStringList buyAnswers;
    QStringList asked;
    bool watch = false; // the answer to an advert offer
    void showStart(Level&, std::function<void(const QString&)> answer) override {
        asked << "start";
        answer("start");
    }
    void showTutorial(Level&) override { asked << "tutorial"; }
    void showWinInfo(Level&, bool, std::function<void()> closed) override {
        asked << "wininfo";
        closed();
    }
    void showWin(Level&, std::function<void(bool)> answer) override {
        asked << "win";
        answer(watch);
    }
    void showAdReward(Level&, std::function<void()> closed) override { closed(); }
    void showLose(Level&, std::function<void(bool)> answer) override {
        asked << "lose";
        answer(watch);
    }
    void showBuyTurns(Level&, int, std::function<void(const QString&)> answer) override {
        asked << "buyturns";
        answer(buyAnswers.isEmpty() ? QStringLiteral("cancelled") : buyAnswers.takeFirst());
    }
};

// Out of turns without an offer of turns for currency (the server has set none, or offers no
// turns, or turns for nothing): no buy-turns question, the level is lost and the lose dialog
// comes at once.
TEST_F(MinigameEnds, OutOfTurnsWithoutAnOfferTheLoseDialogComesAtOnce) {
    struct Case {
        const char* name;
        int amount, price;
        bool asked;
    };
    const Case cases[] = {
        {"none set", 0, 0, false},
        {"turns for nothing", 3, 0, false},
        {"no turns", 0, 5, false},
        {"an offer", 3, 5, true},
    };
    settingsRow(20, 5);
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 1);
    start();
    auto* dialogs = new ScriptedDialogs;
    page->setDialogs(std::unique_ptr<MinigameDialogs>(dialogs));
    int lifes = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->settingsModel()->setSetting("turns_buy_amount", c.amount);
        app->settingsModel()->setSetting("turns_buy_price", c.price);
        dialogs->asked.clear();
        page->setLevel(level(1));
        app->addPage(QStringLiteral("Minigame"));
        advance(0);
        advance(500); // the apps screen has slid away
        drawChain(anyMove());
        advance(0);
        EXPECT_EQ(dialogs->asked.count("buyturns"), c.asked ? 1 : 0);
        EXPECT_EQ(dialogs->asked.count("lose"), 1) << "declined or not offered: lost";
        EXPECT_EQ(setting("lifes"), --lifes);
        EXPECT_EQ(setting("currency"), 20);
        EXPECT_FALSE(page->isPlayOpen());
    }
}

TEST_F(MinigameEnds, TurnsForAnAdvertWithoutOneAskAgainAndNeverLeaveTheLevelStuck) {
    settingsRow(20, 3, "turns_buy_amount = 3, turns_buy_price = 5, turns_adview = 5, turns_adview_limit = 3");
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 1);
    start();
    auto* dialogs = new ScriptedDialogs;
    dialogs->buyAnswers = {"ad", "cancelled"};
    page->setDialogs(std::unique_ptr<MinigameDialogs>(dialogs));
    page->setLevel(level(1));
    app->addPage(QStringLiteral("Minigame"));
    advance(0);
    drawChain(anyMove());
    // No advert to watch: the player hears so and is asked again.
    EXPECT_EQ(popupText(), app->langModel()->getLang("ads_novideo"));
    EXPECT_EQ(dialogs->asked.count("buyturns"), 1);
    answerPopup(true);
    EXPECT_EQ(dialogs->asked.count("buyturns"), 2);
    // The second answer ends the level: the loss is booked, nothing hangs.
    EXPECT_EQ(setting("lifes"), 2);
    EXPECT_TRUE(dialogs->asked.contains("lose"));
    EXPECT_FALSE(page->isPlayOpen());
}

TEST_F(MinigameEnds, AnAdvertAskedForWithoutOneSaysSoAndPaysNothing) {
    settingsRow(20, 3, "bonusturns_amount = 5, ad_double_rewards = 1");
    addLevel(1, THREE_BY_THREE, THREE_BLUE, 1);
    // The second play's pass asks for more than a move can give.
    run(R"(UPDATE gamelevels SET playingfield2 = '[["color-1","color-1"],["color-2","color-2"]]' WHERE id = 1)");
    start();
    auto* dialogs = new ScriptedDialogs;
    dialogs->watch = true;
    page->setDialogs(std::unique_ptr<MinigameDialogs>(dialogs));
    for (bool win : {true, false}) {
        page->setLevel(level(1));
        app->addPage(QStringLiteral("Minigame"));
        advance(0);
        advance(500); // the apps screen has slid away
        drawChain(win ? std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}} : anyMove());
        advance(200);
        EXPECT_EQ(popupText(), app->langModel()->getLang("ads_error_novideo")) << win;
        answerPopup(true);
    }
    EXPECT_EQ(setting("currency"), 21) << "the win's own currency, no advert's";
    EXPECT_EQ(level(1)->bonusturns, 0);
    EXPECT_EQ(dialogs->asked.count("win"), 1);
    EXPECT_EQ(dialogs->asked.count("lose"), 1);
}

TEST_F(MinigameEnds, AWonPlayCannotBeQuitAsALoss) {
    settingsRow();
    winnableLevel();
    start();
    play(1);
    drawChain({{0, 0}, {1, 0}, {2, 0}}, 0);
    ASSERT_TRUE(advanceUntil([this] { return !game()->gameover().isEmpty(); }));
    ASSERT_EQ(level(1)->stars_earned, 1);
    tap(page->backButton()); // before the win dialog opens
    advance(0);
    EXPECT_NE(popupText(), app->langModel()->getLang("game_end_warning"));
    advance(200);
    answerPopup(true);
    EXPECT_EQ(setting("lifes"), 3);
    EXPECT_EQ(level(1)->unlock_tries, 0);
    EXPECT_EQ(level(1)->stars_earned, 1);
}

TEST_F(MinigameEnds, QuittingAsksFirstAndNeinPlaysOn) {
    settingsRow();
    winnableLevel();
    start();
    play(1);
    tap(page->backButton());
    advance(0);
    EXPECT_EQ(popupText(), app->langModel()->getLang("game_end_warning"));
    answerPopup(false);
    EXPECT_TRUE(page->isPlayOpen());
    EXPECT_EQ(setting("lifes"), 3);
    tap(page->backButton()); // the button answers again
    advance(0);
    answerPopup(true);
    EXPECT_EQ(setting("lifes"), 2);
    EXPECT_EQ(level(1)->unlock_tries, 1);
    EXPECT_EQ(setting("game_playing"), 0);
    EXPECT_EQ(page->outbreakgame(), nullptr);
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
    EXPECT_EQ(popupText().split('\n').first(), app->langModel()->getLang("lose_title_popup"));
}

TEST_F(MinigameEnds, ALostPlayDropsTheWinFrameOfAnEarlierWin) {
    settingsRow(20, 3, "ad_double_rewards = 0, turns_buy_amount = 3, turns_buy_price = 5");
    winnableLevel(1);
    // The second play's pass asks for more than its one turn can give.
    run(R"(UPDATE gamelevels SET playingfield2 = '[["color-1","color-1"],["color-2","color-2"]]' WHERE id = 1)");
    start();
    auto& dialogs = dynamic_cast<PopupMinigameDialogs&>(page->dialogs());
    play(1);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    answerPopup(true, 0); // the first win popup
    advance(800);
    ASSERT_NE(openFrameOf<PopupWinWrapper>(), nullptr);
    answerPopup(true);
    ASSERT_NE(dialogs.winFrame(), nullptr);
    EXPECT_EQ(dialogs.winFrame()->parent(), app->middleLayer()) << "kept on the overlay layer after a win";

    play(1);
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    answerPopup(false); // no turns bought: the play is lost
    ASSERT_EQ(setting("lifes"), 2);
    EXPECT_EQ(dialogs.winFrame(), nullptr);
    for (display::DisplayObject* overlay : app->middleLayer()->children())
        EXPECT_EQ(dynamic_cast<PopupWinWrapper*>(overlay), nullptr) << "the win frame went with the loss";
    EXPECT_NE(openFrameOf<PopupLoseWrapper>(), nullptr) << "the lose dialog shows";
}

TEST_F(MinigameEnds, ARefusedLevelLeavesThePageAsItWasAndItsBackButtonStillLeadsOut) {
    settingsRow();
    addLevel(2, R"([["o1","1"],["0","o2"]])", THREE_BLUE, 5); // one free block: no move, ever
    addLevel(3, THREE_BY_THREE, "[]", 5);
    start();
    EXPECT_FALSE(page->setLevel(level(2)));
    EXPECT_FALSE(page->setLevel(level(3)));
    EXPECT_EQ(page->level(), nullptr);
    EXPECT_EQ(game(), nullptr);
    EXPECT_FALSE(page->isPlayOpen());
    EXPECT_TRUE(level(2)->type.isEmpty()) << "nothing of a play was written into it";
    // However it came to show without a play, back leads out at once, asking nothing, taking nothing.
    app->addPage(QStringLiteral("Minigame"));
    advance(500);
    tap(page->backButton());
    advance(0);
    EXPECT_NE(popupText(), app->langModel()->getLang("game_end_warning"));
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
    advance(500);
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(setting("lifes"), 3);
    EXPECT_EQ(level(2)->unlock_tries, 0);
}

TEST_F(MinigameEnds, ASavedBoardThatCannotBePlayedGoesAndTheLevelStartsFromItsLayout) {
    settingsRow();
    winnableLevel();
    // Kept from a layout the level no longer has: two blocks that never touch.
    run(R"(UPDATE gamelevels SET playingfield_current = '[["1","0","1"]]' WHERE id = 1)");
    start();
    ASSERT_TRUE(page->setLevel(level(1)));
    EXPECT_TRUE(BoardLevel::isUnset(level(1)->playingfield_current));
    EXPECT_EQ(value("SELECT playingfield_current FROM gamelevels WHERE id = 1"), "null");
    app->addPage(QStringLiteral("Minigame"));
    advance(0);
    answerPopup(true);
    EXPECT_EQ(board().rows(), 3) << "the level's own layout is played";
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
}

TEST_F(MinigameEnds, DecliningTheStartKeepsTheBoardForTheNextPlayAndEveryOtherEndClearsIt) {
    settingsRow();
    winnableLevel();
    // A second pass of its own, so that a fresh board of the next pass can be told apart.
    run(R"(UPDATE gamelevels SET playingfield2 = '[["color-1","color-1"],["color-2","color-2"]]' WHERE id = 1)");
    start();
    play(1, false);
    EXPECT_EQ(setting("lifes"), 3) << "declining costs nothing";
    EXPECT_EQ(app->activePageName(), QStringLiteral("ContainerPage"));
    const QString saved = level(1)->playingfield_current;
    ASSERT_FALSE(BoardLevel::isUnset(saved));
    EXPECT_EQ(value("SELECT playingfield_current FROM gamelevels WHERE id = 1"), saved);
    play(1);
    EXPECT_EQ(board().optionsCurrentJson(), saved) << "the next play starts from the saved board";
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(BoardLevel::isUnset(level(1)->playingfield_current));
    EXPECT_EQ(value("SELECT playingfield_current FROM gamelevels WHERE id = 1"), "null");
    answerPopup(true);
    play(1);
    EXPECT_EQ(board().cols(), 2) << "the second star's layout is played";
}

TEST_F(MinigameEnds, NoBoardInputWhileADialogIsShown) {
    settingsRow(25);
    winnableLevel();
    start();
    page->setLevel(level(1));
    app->addPage(QStringLiteral("Minigame"));
    advance(800);
    ASSERT_TRUE(popupShown()); // the start dialog
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->goals().count(0), 0);
    answerPopup(true);
    tapSkip(); // the skip question
    advance(800);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->goals().count(0), 0);
    EXPECT_TRUE(board().connections().empty());
    answerPopup(false);
    // An overlay over the page (a call, a purchase sheet) holds the board too, while it is drawn.
    auto* overlay = new display::Quad(640, 1136);
    overlay->setTouchable(false); // the finger reaches the board beneath it
    app->addOverlay(overlay);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->goals().count(0), 0);
    overlay->setAlpha(0);
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON)
        << "with nothing over it the board takes the move";
}

} // namespace
