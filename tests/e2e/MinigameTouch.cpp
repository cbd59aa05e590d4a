/*
 * Plays a round of the minigame on an InProcessGame, alternating touches on the stage with turns
 * of game time until the expected page, popup or frame shows. The steps belong in the order
 * openALevel, playToTheWin, collectTheWin, since each starts on the screen the one before leaves.
 * Nothing is stored between them: each asks the game anew for its active page, popup or frame. An
 * ASSERT here returns only from the function it stands in, so a caller has to check for fatal
 * failures before it goes on.
 */
#include "MinigameTouch.h"

#include "InProcessGame.h"

#include "apps/Apps.h"
#include "apps/MinigameApp.h"
#include "board/PlayingField.h"
#include "boardview/PlayingFieldView.h"
#include "frame/ContainerPage.h"
#include "frame/Popup.h"
#include "frame/Subheader.h"
#include "frame/SubheaderButton.h"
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

#include <gtest/gtest.h>

namespace minigametouch {

// Searches the middle layer's children once per turn. With several open frames the last child
// wins, the one drawn on top. The 800 ms after it pass even when the wait ran out.
MinigameDialogFrame* waitForFrame(InProcessGame& game) {
    MinigameDialogFrame* open = nullptr;
    game.pump([&] {
        for (display::DisplayObject* child : game.app->middleLayer()->children())
            if (auto* frame = dynamic_cast<MinigameDialogFrame*>(child); frame && frame->isOpen())
                open = frame;
        return open != nullptr;
    });
    game.run(800);
    return open;
}

// The order of names is a preference: {"ok", "close"} gives "close" only when "ok" is missing or
// hidden. A button counts as shown by its parent's visibility.
display::Button* shownButton(MinigameDialogFrame* frame, std::initializer_list<const char*> names) {
    if (!frame) return nullptr;
    for (const char* name : names)
        if (display::Button* b = frame->button(QString::fromLatin1(name)); b && b->parent()->visible())
            return b;
    return nullptr;
}

Popup* waitForPopup(InProcessGame& game) {
    App* app = game.app;
    game.pump([&] { return app->popup() && app->popup()->visible(); });
    game.run(800);
    // Asked again after the 800 ms, as the popup may have closed meanwhile.
    return app->popup() && app->popup()->visible() ? app->popup() : nullptr;
}

void openALevel(InProcessGame& game) {
    ContainerPage* home = game.app->activeContainerPage();
    ASSERT_NE(home, nullptr);
    game.tap(home->subheader()->btnApps()->label());
    ASSERT_TRUE(
        game.pump([&] { return home->apps() && home->apps()->visible() && home->apps()->minigameApp(); }));
    game.run(500);
    game.tap(home->apps()->minigameApp()->buttonFrame());
    Gamecategories* browser = nullptr;
    ASSERT_TRUE(game.pump([&] {
        browser = home->apps()->gamecategories();
        return browser && browser->visible() && browser->activeCategoryEntry() &&
               !browser->activeCategoryEntry()->levelEntries().isEmpty();
    })) << "the minigame tile opened no category browser";
    game.run(500);
    LevelEntry* tile = nullptr;
    // Keeps the first open entry in list order.
    for (LevelEntry* entry : browser->activeCategoryEntry()->levelEntries())
        if (!tile && entry->state() == LevelEntry::State::Open) tile = entry;
    ASSERT_NE(tile, nullptr);
    game.tap(tile);
    ASSERT_TRUE(game.pump([&] { return game.app->activePageName() == QLatin1String("Minigame"); }));
    MinigameDialogFrame* start = waitForFrame(game);
    ASSERT_NE(start, nullptr) << "no start dialog";
    game.tap(shownButton(start, {"start"})); // "Yes"
    game.run(1000);
}

void playToTheWin(InProcessGame& game, const std::function<void(int)>& beforeMove) {
    Minigame* page = game.app->activeMinigame();
    ASSERT_NE(page, nullptr);
    Outbreakgame* play = page->outbreakgame();
    ASSERT_NE(play, nullptr);
    Level& level = *page->level();
    const int turnsMax = page->play()->levelTurns();
    // The turn limit bounds the loop: with 20 turns at most 20 chains are drawn, moves 0 to 19,
    // even if no result comes.
    for (int moves = 0; moves < turnsMax && play->gameover().isEmpty(); ++moves) {
        if (beforeMove) beforeMove(moves);
        const auto chain = chooseLevelMove(level, play->playingField()->snapshot(), play->goals(),
                                           level.turns_current, turnsMax);
        ASSERT_FALSE(chain.empty());
        PlayingFieldView* view = play->boardView();
        display::Stage* stage = game.stage();
        // A chain of three cells becomes Began on the first, Moved on the second and third, 16 ms
        // apart, and Ended on the third again.
        stage->injectTouch(display::TouchPhase::Began,
                           view->cellCenterOnStage(chain.front().first, chain.front().second));
        for (std::size_t k = 1; k < chain.size(); ++k) {
            game.run(16);
            stage->injectTouch(display::TouchPhase::Moved,
                               view->cellCenterOnStage(chain[k].first, chain[k].second));
        }
        stage->injectTouch(display::TouchPhase::Ended,
                           view->cellCenterOnStage(chain.back().first, chain.back().second));
        // The board has to settle before the next snapshot and the next look at gameover().
        game.run(2500);
    }
    ASSERT_EQ(play->gameover(), Outbreakgame::GAME_IS_WON) << "turns used: " << level.turns_current;
}

void collectTheWin(InProcessGame& game, const std::function<void()>& onPopup,
                   const std::function<void()>& onDialog) {
    Popup* info = waitForPopup(game);
    ASSERT_NE(info, nullptr) << "no win popup";
    if (onPopup) onPopup();
    game.tap(info->infoButton()); // "Get reward"
    MinigameDialogFrame* win = waitForFrame(game);
    // The cast of a null frame is null too, so a missing dialog and one of another class both fail
    // here.
    ASSERT_NE(dynamic_cast<PopupWinWrapper*>(win), nullptr) << "no win dialog";
    if (onDialog) onDialog();
    game.tap(shownButton(win, {"ok", "close"}));
    game.run(1500);
}

} // namespace minigametouch
