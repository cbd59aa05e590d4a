// The dialogs, bars and buttons around a level play, on the minigame page with touches.
#include "MinigameStage.h"

#include "board/Block.h"
#include "boardview/MinigameCanvas.h"
#include "economyview/PaymentOverlayCloseButton.h"
#include "frame/CurrencyShow.h"
#include "minigameview/BlockBoostOverlay.h"
#include "minigameview/Boost.h"
#include "minigameview/BoostOverlayEntry.h"
#include "minigameview/GameBoosts.h"
#include "minigameview/GameGoal.h"
#include "minigameview/GameGoals.h"
#include "minigameview/KeyBoostOverlay.h"
#include "minigameview/PopupBuyturnsWrapper.h"
#include "minigameview/PopupGoalWrapper.h"
#include "minigameview/PopupLoseWrapper.h"
#include "minigameview/PopupTutorial.h"
#include "minigameview/PopupWinWrapper.h"
#include "minigameview/QuadSection.h"
#include "platform/display/Image.h"
#include "story/TutorialsModel.h"
#include "support/BoardHarness.h"
#include "support/FindAll.h"

#include <algorithm>
#include <cmath>

namespace {

// The order of the entries is the order of the counters: index 0 is the blue goal, index 1 the
// green one.
constexpr const char* BLUE_AND_GREEN = R"([{"color":"437dc0","amount":3,"kind":"block"},)"
                                       R"({"color":"46c17d","amount":25,"kind":"block"}])";
// Two separate goals on one colour. Their amounts add up to 2 + 1 = 3, so one chain along the blue
// top row can fill both.
constexpr const char* TWO_BLUE = R"([{"color":"437dc0","amount":2,"kind":"block"},)"
                                 R"({"color":"437dc0","amount":1,"kind":"block"}])";

class MinigameDialogs : public MinigameStage {
protected:
    // Searches the middle layer, where frames can remain after they are closed. Callers therefore
    // test the result for null and ask isOpen() as well.
    template <class T> T* frame() const { return testsupport::findFirst<T>(app->middleLayer()); }
};

TEST_F(MinigameDialogs, ALevelWonThroughTheStartDialogFillsTheGoalsBarAndShowsItsReward) {
    // The first two arguments are the currency and the lifes the player starts with; the string
    // sets further columns of the settings row.
    settingsRow(20, 3, "ad_double_rewards = 0");
    // The nullptr stands where a colour list could go. The last two strings add a column and its
    // value to the level's row, each with its own leading comma: 4 bonus turns here.
    addLevel(1, THREE_BY_THREE, BLUE_AND_GREEN, 5, nullptr, ", bonusturns", ", 4");
    start();
    // The page is opened by hand because play() would answer the start dialog, which is what has
    // to be looked at here.
    page->setLevel(level(1));
    app->addPage(QStringLiteral("Minigame"));
    advance(800);
    auto* start = frame<PopupGoalWrapper>();
    ASSERT_TRUE(start && start->isOpen());
    // Every goal at zero, the bonus turns carried in, a star and the currency as reward.
    const QString shown = popupText();
    EXPECT_TRUE(shown.contains("0 / 3") && shown.contains("0 / 25")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("bonuszuege x").replace("%s", "4")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("Ein Stern")));
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("1 DuzE")));
    screenshot("level_start_dialog");
    tap(start->button("start"));
    // A second tap straight after the first, as from an impatient finger: the play must still be
    // running and the dialog gone afterwards.
    tap(start->button("start"));
    advance(800);
    EXPECT_EQ(setting("game_playing"), 1);
    EXPECT_FALSE(start->visible());

    // The goals bar counts the chain: blue 3 / 3 (reached), green stays at 0.
    GameGoals* bar = game()->goalsView();
    ASSERT_EQ(bar->counters().size(), 2);
    EXPECT_EQ(bar->counter(0)->label()->text(), QStringLiteral("0 / 3"));
    screenshot("goals_bar_during_play");
    // Cells are column, then row. Two blocks of the blue top row take the first goal from 0 to 2
    // of 3, so it gets no tick and the play stays undecided.
    drawChain({{0, 0}, {1, 0}});
    EXPECT_EQ(bar->counter(0)->label()->text(), QStringLiteral("2 / 3"));
    EXPECT_EQ(bar->counter(1)->label()->text(), QStringLiteral("0 / 25"));
    EXPECT_FALSE(bar->counter(0)->tick()->visible());
    EXPECT_TRUE(game()->gameover().isEmpty());
    EXPECT_FALSE(bar->checkGoalState());
}

TEST_F(MinigameDialogs, TheWinDialogShowsTheStarAndTheCurrencyOverTheAppsScreen) {
    settingsRow(20, 3, "ad_double_rewards = 0");
    addLevel(1, THREE_BY_THREE, R"([{"color":"437dc0","amount":3,"kind":"block"}])", 5);
    start();
    play(1);
    // All three blue blocks at once: 3 of 3 on the only goal, which decides the level.
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(game()->goalsView()->counter(0)->tick()->visible()) << "the reached goal shows its tick";
    // The win comes as two dialogs, one after the other. The 0 lets no time pass after the answer,
    // so the wait for the second one is the explicit 800 ms below.
    answerPopup(true, 0); // the first win popup
    advance(800);
    auto* win = frame<PopupWinWrapper>();
    ASSERT_TRUE(win && win->isOpen());
    const QString shown = popupText();
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("glueckwunsch"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("1 DuzE")));
    EXPECT_FALSE(win->offerText()->visible()) << "no advert offered without adverts";
    EXPECT_EQ(win->button("ok")->text(), QStringLiteral("OK"));
    // 20 at the start plus 1 for the win. It is already there while the dialog is still open, so
    // closing the dialog must not pay again.
    EXPECT_EQ(setting("currency"), 21);
    screenshot("win_dialog");
    answerPopup(true);
    EXPECT_FALSE(popupShown());
}

TEST_F(MinigameDialogs, ALossShowsTheLoseDialogAndBuyingTurnsForCurrencyPlaysOn) {
    settingsRow(12, 3, "turns_buy_amount = 3, turns_buy_price = 5, turns_adview = 0");
    // One turn only, and more blue asked for than it can bring: the first move already runs the
    // level out of turns.
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 1);
    start();
    play(1);
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    advance(800);
    auto* buy = frame<PopupBuyturnsWrapper>();
    ASSERT_TRUE(buy && buy->isOpen());
    EXPECT_EQ(buy->adTile(), nullptr) << "no advert tile while turns_adview is 0";
    screenshot("buy_turns_dialog");
    answerPopup(true);
    // 12 less the price of 5.
    EXPECT_EQ(setting("currency"), 7);
    // The purchase reopens a play that was already decided. It takes used turns back, but not
    // below 0: 1 used less 3 bought gives 0, so this level of one turn has one move again.
    EXPECT_TRUE(game()->gameover().isEmpty());
    // Out of turns again, and this time refused: the level is lost.
    drawChain(anyMove());
    drawChain(anyMove());
    drawChain(anyMove());
    ASSERT_EQ(game()->gameover(), Outbreakgame::NO_TURNS_LEFT);
    answerPopup(false);
    advance(800);
    auto* lose = frame<PopupLoseWrapper>();
    ASSERT_TRUE(lose && lose->isOpen());
    const QString shown = popupText();
    EXPECT_TRUE(shown.contains(app->langModel()->getLang("lose_title_popup"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("-1"));
    // Whether a button is offered is read from its parent's visibility, not from the button
    // itself.
    EXPECT_TRUE(lose->button("ok")->parent()->visible()) << "without a bonus advert: one Ok";
    EXPECT_FALSE(lose->button("confirm")->parent()->visible());
    screenshot("lose_dialog");
    answerPopup(true);
    EXPECT_FALSE(popupShown());
    // 3 lifes less one for the lost level. Buying turns before that cost currency but no life.
    EXPECT_EQ(setting("lifes"), 2);
}

TEST_F(MinigameDialogs, TwoGoalsOfOneColourBothFillAndTheLevelIsWon) {
    settingsRow(20);
    addLevel(1, THREE_BY_THREE, TWO_BLUE, 5);
    start();
    play(1);
    // Three blue blocks meet goals of 2 and 1. Both must end at exactly their own amount; if only
    // the first goal of a colour were served, the level would stay open.
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    EXPECT_EQ(game()->goals().count(0), 2);
    EXPECT_EQ(game()->goals().count(1), 1);
}

TEST_F(MinigameDialogs, NothingCountsBeforeTheStartAndALevelWithoutGoalsIsRefused) {
    settingsRow(20);
    addLevel(1, THREE_BY_THREE, R"([{"color":"437dc0","amount":1,"kind":"block"}])", 5);
    addLevel(2, THREE_BY_THREE, "[]", 5);
    start();
    // A refused level leaves no game behind, so the page can take the valid level right
    // afterwards.
    EXPECT_FALSE(page->setLevel(level(2))) << "no goals: a content error, refused";
    EXPECT_EQ(game(), nullptr);
    ASSERT_TRUE(page->setLevel(level(1)));
    app->addPage(QStringLiteral("Minigame"));
    advance(800);
    // A hand-made report of one resolved blue block. It goes straight to the game, past the board,
    // so the check covers the game's own guard and not just the dialog holding back touches.
    ResolveEntry blue;
    blue.kind = ResolveEntry::Kind::Block;
    // The same colour as the goal's "437dc0", written as a number.
    blue.color = 0x437DC0;
    game()->processBlockResolve({blue}, false);
    EXPECT_EQ(game()->goals().count(0), 0) << "before the start nothing counts";
    EXPECT_TRUE(game()->gameover().isEmpty());
    answerPopup(true);
    // The identical report after the start is counted: 1 of 1, and the level is won. That shows
    // the first one was ignored because of its timing, not its content.
    game()->processBlockResolve({blue}, false);
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
}

// Water standing on the board from the start counts toward a water goal at once, without a
// turn; the level is still decided by a move, even when that water alone fills every goal.
TEST_F(MinigameDialogs, WaterOfTheLayoutCountsTowardItsGoalFromTheStartWithoutATurn) {
    settingsRow(20);
    // Two water cells, in the outer columns of the top row. The middle row is all color-0, which
    // gives a move that needs neither of them.
    constexpr const char* WET = R"([["wass","color-0","wass"],["color-0","color-0","color-0"],)"
                                R"(["color-1","color-2","color-1"]])";
    addLevel(1, WET,
             R"([{"color":"","amount":5,"kind":"water"},{"color":"437dc0","amount":9,"kind":"block"}])", 5);
    // Here the two water cells alone fill the only goal, 2 of 2, before a finger touches the
    // board.
    addLevel(2, WET, R"([{"color":"","amount":2,"kind":"water"}])", 5);
    start();
    play(1);
    EXPECT_EQ(game()->goals().count(0), 2) << "both water cells";
    // The counter in the bar must know about the water too, not only the goals behind it.
    EXPECT_EQ(game()->goalsView()->counter(0)->nextAmount(), 2);
    EXPECT_EQ(game()->goals().count(1), 0);
    EXPECT_EQ(level(1)->turns_current, 0) << "no turn used";
    EXPECT_TRUE(game()->gameover().isEmpty());

    play(2);
    // The goals are full and yet the game is not over. The two are asked separately because the
    // decision waits for a move.
    EXPECT_TRUE(game()->goals().checkGoalState());
    EXPECT_TRUE(game()->gameover().isEmpty()) << "not won before a move";
    // Two color-0 blocks of the middle row. Their colour has no goal; the move only gives the
    // occasion to decide the level.
    drawChain({{0, 1}, {1, 1}});
    EXPECT_EQ(game()->gameover(), Outbreakgame::GAME_IS_WON);
    EXPECT_EQ(level(2)->turns_current, 0) << "the winning move uses no turn";
}

TEST_F(MinigameDialogs, BoostButtonsShowTheStockTheirOfferSellsAndAnEmptyOneOpensTheOffer) {
    settingsRow(20);
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 5);
    // Three stocks for the three forms of the badge: 3 reads as it is, 0 becomes a plus sign, and
    // 120 is cut to 99.
    run("INSERT INTO gameboosts (id, type, amount) VALUES (1, 'key', 3), (2, 'bomb', 0), (3, 'block', 120)");
    // Status 1 makes a boost usable. The shot boost gets status 2 instead, so it serves as the
    // locked one below.
    run("INSERT INTO tutorials (kind, status) VALUES ('boost_eraser_activation', 1), "
        "('boost_shot_activation', 2), ('boost_chargebonus_activation', 1), ('boost_colorburst_activation', "
        "1)");
    start();
    play(1);
    GameBoosts* bar = game()->boostBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->visible()) << "the bar stays hidden";
    EXPECT_EQ(bar->eraserBoost()->badgeLabel()->text(), QStringLiteral("3"))
        << "eraser draws on the key stock";
    // The boosts and their stocks have different names: chargebonus draws on "bomb" and colorburst
    // on "block".
    EXPECT_EQ(bar->chargebonusBoost()->badgeLabel()->text(), QStringLiteral("+"));
    EXPECT_EQ(bar->colorburstBoost()->badgeLabel()->text(), QStringLiteral("99"));
    EXPECT_FALSE(bar->shotBoost()->isActivated()) << "status 2 leaves it locked";
    EXPECT_FALSE(bar->shotBoost()->badge()->visible());
    // Shown for a look: the bar on the game screen.
    bar->setVisible(true);
    advance(400);
    screenshot("boost_bar_during_play");
    bar->setVisible(false);

    // Called directly, since the hidden bar has no button a finger could reach.
    game()->onBoostTouched("eraser");
    EXPECT_EQ(board().activeBoost(), BoardBoost::Eraser) << "a held stock arms the boost";
    EXPECT_TRUE(game()->cancelBoostButton()->visible());
    game()->onBoostTouched("eraser");
    EXPECT_EQ(board().activeBoost(), BoardBoost::None) << "the armed one disarms";
    EXPECT_FALSE(game()->cancelBoostButton()->visible());
    // The bomb stock is 0, so the touch must not arm anything. It leads to the offer instead,
    // which may take a while to appear; hence the wait on a condition below.
    game()->onBoostTouched("chargebonus");
    EXPECT_EQ(board().activeBoost(), BoardBoost::None);
    EXPECT_TRUE(advanceUntil([&] { return app->boostBombOverlay() && app->boostBombOverlay()->visible(); }))
        << "an empty stock opens its offer";
    // A stock change reaches the badge.
    app->changeBoostAmount("bomb", 2);
    EXPECT_EQ(bar->chargebonusBoost()->badgeLabel()->text(), QStringLiteral("2"));
}

// An armed boost makes every block tremble by up to a pixel; the boost used on a block, or
// cancelled with the "X", puts every block back on its place and the trembling stops.
TEST_F(MinigameDialogs, AnArmedBoostMakesTheBlocksTrembleUntilItIsUsedOrCancelled) {
    settingsRow(20);
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 5);
    run("INSERT INTO gameboosts (id, type, amount) VALUES (1, 'key', 3)");
    run("INSERT INTO tutorials (kind, status) VALUES ('boost_eraser_activation', 1)");
    start();
    play(1);
    // The largest distance of a block's view from its cell, over every live block; -1 without one.
    auto offPlace = [this] {
        // Compares where each view stands with where its record says it belongs: column and row
        // times the pitch, converted by the canvas.
        MinigameCanvas* canvas = boardView()->canvas();
        const int pitch = board().pitch();
        double worst = -1;
        // Starting at -1 keeps a board without views from passing: the checks for 0 would then
        // fail.
        for (const BoardRecord& r : board().blocks()) {
            if (r.kind != RecordKind::Default || !r.live()) continue;
            const Block* view = canvas->getBlockElement(r.id);
            if (!view) continue;
            // The larger of the two axis distances counts, not the diagonal. A block shifted by
            // one pixel both ways is 1 off, not 1.41.
            worst = std::max({worst, std::abs(view->x() - canvas->getRealElementX(r.col * pitch)),
                              std::abs(view->y() - canvas->getRealElementY(r.row * pitch))});
        }
        return worst;
    };
    ASSERT_EQ(offPlace(), 0);

    // Cancelling comes first, so the second round also shows that a cancelled boost can be armed
    // again. The turn count after the loop tells the two endings apart.
    for (const bool cancelled : {true, false}) {
        game()->onBoostTouched("eraser");
        ASSERT_EQ(board().activeBoost(), BoardBoost::Eraser);
        // The trembling may move only the views. The board's text before and after must match, or
        // the effect would have reached the play itself.
        const QString before = testsupport::BoardHarness::dump(board());
        double moved = 0;
        for (int step = 0; step < 12; ++step) {
            advance(PlayingFieldView::HIGHLIGHT_STEP_MS);
            const double off = offPlace();
            EXPECT_LE(off, 1) << "a pixel at most";
            // A single step may catch the blocks at rest, so the largest distance over all 12
            // steps is kept: none may exceed 1, and at least one must reach it.
            moved = std::max(moved, off);
        }
        EXPECT_EQ(moved, 1) << "the blocks tremble";
        EXPECT_EQ(testsupport::BoardHarness::dump(board()), before) << "the records stay";
        if (cancelled) {
            tap(game()->cancelBoostButton());
        } else {
            // The boost used on a block ends the boost mode.
            stage()->injectTouch(display::TouchPhase::Began, boardView()->cellCenterOnStage(1, 1));
            stage()->injectTouch(display::TouchPhase::Ended, boardView()->cellCenterOnStage(1, 1));
        }
        EXPECT_EQ(board().activeBoost(), BoardBoost::None);
        EXPECT_FALSE(boardView()->isBlockHighlightAnimating());
        // Using the boost changes the board, so the blocks get time to settle before their places
        // are compared.
        advance(2500);
        EXPECT_EQ(offPlace(), 0) << (cancelled ? "cancelled" : "used");
    }
    // Two rounds but one turn: only the used boost counted, the cancelled one did not.
    EXPECT_EQ(level(1)->turns_current, 1) << "the used boost was a move";
}

TEST_F(MinigameDialogs, AnOfferRowBuysItsPackOrKeepsItPending) {
    // Exactly the price of the cheaper key pack, so the first purchase empties the purse and the
    // second cannot be paid.
    settingsRow(8);
    addLevel(1, THREE_BY_THREE, MANY_BLUE, 5);
    run("INSERT INTO gameboosts (id, type, amount) VALUES (1, 'key', 0)");
    // Two key packs, listed against their sort order, and one pack of another kind that must not
    // show up in the key offer.
    run("INSERT INTO iaps_lifes (id, name, identifier, price, icon, sort, quantity, kind) VALUES "
        "(1, 'a', 'a', 20, 'x', 2, 3, 'boost_key'), (2, 'b', 'b', 8, 'x', 1, 1, 'boost_key'), "
        "(3, 'c', 'c', 5, 'x', 1, 1, 'herzen')");
    start();
    KeyBoostOverlay* sheet = nullptr;
    auto opened = [&] {
        // Fetched again on each poll, because the sheet may not exist yet when it is asked for.
        // The cast gives null in that case.
        sheet = dynamic_cast<KeyBoostOverlay*>(app->boostKeyOverlay());
        return sheet && sheet->visible();
    };
    app->showBoostKeyOverlay();
    ASSERT_TRUE(advanceUntil(opened));
    ASSERT_EQ(sheet->entries().size(), 2) << "only the key packs";
    EXPECT_EQ(sheet->entries()[0]->item().price, 8) << "by sort";
    EXPECT_EQ(sheet->entries()[0]->priceLine()->text(), QStringLiteral("8 DuzE"));
    advance(600);
    ASSERT_NE(sheet->currencyShow(), nullptr);
    EXPECT_TRUE(sheet->currencyShow()->visible());
    EXPECT_EQ(sheet->currencyShow()->currencyLabel()->text(), QStringLiteral("8")) << "what the player has";
    screenshot("key_boost_offer");
    tap(sheet->entries()[0]);
    advance(400);
    EXPECT_EQ(setting("currency"), 0) << "exactly the price in hand";
    // The stock went from 0 to 1, the quantity of the pack with price 8. The other pack would have
    // given 3.
    EXPECT_EQ(app->gameboostsModel()->getBoostByType("key")->amount, 1);
    app->showBoostKeyOverlay();
    ASSERT_TRUE(advanceUntil(opened));
    int sheets = 0;
    // Each child that is a key sheet adds 1. Opening the offer a second time must reuse the sheet,
    // not stack another over it.
    for (display::DisplayObject* child : app->middleLayer()->children())
        sheets += dynamic_cast<KeyBoostOverlay*>(child) != nullptr;
    EXPECT_EQ(sheets, 1) << "one sheet of the kind";
    advance(600);
    // The same pack costs 8 and the player now has 0: the stock stays at 1 and the purchase waits
    // in the queue under "key".
    tap(sheet->entries()[0]);
    advance(400);
    EXPECT_EQ(app->gameboostsModel()->getBoostByType("key")->amount, 1) << "too little: nothing yet";
    ASSERT_NE(app->getPendingPurchase("key"), nullptr);
}

// A boost offer is a sheet: a dark header strip across the top with the counter, the title and
// the small close button at its right end, the panel under it; header and panel slide up from
// below the stage together, and the close button sends them back down.
TEST_F(MinigameDialogs, ABoostOfferHasItsOwnHeaderStripWithItsCloseButtonAndSlidesInWhole) {
    settingsRow(8);
    run("INSERT INTO iaps_lifes (id, name, identifier, price, icon, sort, quantity, kind) VALUES "
        "(1, 'a', 'a', 20, 'x', 2, 3, 'boost_block')");
    start();
    app->showBoostBlockOverlay();
    BoostOverlay* sheet = nullptr;
    // Stops as soon as the sheet is visible, when the slide has only begun. That is why the header
    // is still expected low on the stage in the next check.
    ASSERT_TRUE(advanceUntil([&] {
        sheet = dynamic_cast<BoostOverlay*>(app->boostBlockOverlay());
        return sheet && sheet->visible();
    }));
    ASSERT_NE(sheet->header(), nullptr);
    EXPECT_GT(sheet->header()->getBounds(nullptr).top(), 600) << "comes in from below";
    // Time for the slide to finish; the positions below are those at rest.
    advance(400);
    // The layout's lengths are given in unscaled units, so each expected value below is multiplied
    // by this factor.
    const double s = Config::getInstance()->stageScaleY();
    const double W = Config::getInstance()->stageWidth();
    const QRectF strip = sheet->headerStrip()->getBounds(nullptr);
    EXPECT_EQ(strip, QRectF(0, 0, W, 90 * s)) << "across the top, 90 high";
    EXPECT_EQ(sheet->headerStrip()->color(), QColor(0x42, 0x42, 0x42));
    auto* close = dynamic_cast<PurchaseOverlayCloseButton*>(sheet->closeButton());
    ASSERT_NE(close, nullptr) << "the sheet's own close button";
    const QRectF closeAt = close->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(closeAt.right(), W);
    EXPECT_DOUBLE_EQ(closeAt.top(), 0) << "level with the strip's top";
    EXPECT_NEAR(close->cross()->width(), 31 * s, 1e-9);
    EXPECT_NEAR(close->cross()->height(), 36 * s, 1e-9);
    const QRectF title = sheet->title()->getBounds(nullptr);
    EXPECT_NEAR(title.top(), 20 * s, 1e-9);
    EXPECT_NEAR(title.center().x(), W / 2, 1e-9);
    EXPECT_TRUE(strip.contains(sheet->currencyShow()->currencyLabel()->getBounds(nullptr).center()))
        << "the counter on the strip";
    // The list begins 15 units above the header's foot at 142, thus at 127. The first entry starts
    // 15 units inside the list's content, so an unscrolled list shows it exactly at 142.
    EXPECT_NEAR(sheet->list()->getBounds(nullptr).top(), (142 - 15) * s, 1e-9) << "under the header's foot";
    EXPECT_EQ(sheet->entries().size(), 1);
    EXPECT_NEAR(sheet->entries()[0]->getBounds(sheet->list()->content()).top(), 15 * s, 1e-9);
    screenshot("block_boost_offer");

    tap(close);
    advance(400);
    EXPECT_FALSE(sheet->visible());
    // At or below the stage's lower edge, so nothing of the sheet can still be seen.
    EXPECT_GE(sheet->header()->getBounds(nullptr).top(), stage()->stageHeight()) << "gone down";
    EXPECT_EQ(setting("currency"), 8) << "closing buys nothing";
}

TEST(QuadSectionTest, ThePieFollowsTheSweep) {
    struct Case {
        // The share of a full turn. The sweep starts at the middle of the top edge, (50, 0), and
        // ends at the point in "last".
        double ratio;
        bool clockwise;
        int triangles;
        QPointF last;
    };
    // Each corner passed adds a triangle. At 0.125 the sweep ends in the top right corner, after
    // one; at 0.25 it has gone on to (100, 50), after two. A full turn passes four corners and
    // returns to its start: five. Ratios over 1 act as 1, those below 0 as 0.
    const Case cases[] = {
        {0.125, true, 1, {100, 0}}, {0.25, true, 2, {100, 50}}, {0.5, true, 3, {50, 100}},
        {0.25, false, 2, {0, 50}},  {1, true, 5, {50, 0}},      {1.5, true, 5, {50, 0}},
        {0, true, 0, {}},           {-0.3, true, 0, {}},
    };
    for (const Case& c : cases) {
        QuadSection section(100, 100);
        // The address of the vertex list before anything is drawn. If it is unchanged after the
        // sweep, the list did not have to move to grow.
        const auto* storage = section.vertices().data();
        section.setClockwise(c.clockwise);
        section.setRatio(c.ratio);
        EXPECT_EQ(int(section.indices().size()), c.triangles * 3) << c.ratio;
        EXPECT_LE(section.vertices().size(), std::size_t(QuadSection::MAX_VERTICES));
        EXPECT_EQ(section.vertices().data(), storage) << "the lists are sized for what they draw";
        // An empty pie has no end point to compare, and front() and back() need a list that is not
        // empty.
        if (!c.triangles) continue;
        // The first vertex is the centre of the 100 by 100 area, the point the triangles share.
        EXPECT_EQ(section.vertices().front().position, QPointF(50, 50));
        const QPointF last = section.vertices().back().position;
        EXPECT_NEAR(last.x(), c.last.x(), 1e-9) << c.ratio;
        EXPECT_NEAR(last.y(), c.last.y(), 1e-9) << c.ratio;
    }
    QuadSection section(100, 100);
    section.setRatio(0.25);
    // Taken after the first sweep, so that only the repeated call can change it.
    const int rebuilds = section.rebuilds();
    section.setRatio(0.25);
    EXPECT_EQ(section.rebuilds(), rebuilds) << "the same ratio rebuilds nothing";
    // The texture follows the shape: the end point (100, 50) on an area of 100 by 100 gives (1,
    // 0.5).
    EXPECT_EQ(section.vertices().back().uv, QPointF(1, 0.5));
}

TEST(BoostBadgeTest, TheBadgeReadsPlusUpToNinetyNine) {
    // The cases sit on both sides of each limit: 0 and below read as a plus sign, 99 is the last
    // number shown as it is, and 100 already reads 99.
    const std::pair<double, const char*> cases[] = {{0, "+"},    {1, "1"},    {99, "99"},
                                                    {100, "99"}, {250, "99"}, {-2, "+"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(Boost::badgeText(amount), text) << amount;
}

TEST(PopupTutorialTest, TheGermanPictureNameTakesTheLanguage) {
    EXPECT_EQ(PopupTutorial::pictureFor("tut_de", "fr"), "tut_fr");
    // Only the first language mark is exchanged; a later one in the same name stays.
    EXPECT_EQ(PopupTutorial::pictureFor("a_de_b_de", "fr"), "a_fr_b_de");
    EXPECT_EQ(PopupTutorial::pictureFor("tut_de", "de"), "tut_de");
    // A name without a language mark comes back unchanged, whatever the language.
    EXPECT_EQ(PopupTutorial::pictureFor("tut", "en"), "tut");
}

} // namespace
