#pragma once
// The story's minigame played by touch, as a player who looks one move ahead plays it: from the
// apps tab into the category browser, a level with a star left started, the chains drawn until
// the win, and the dialogs after it answered. Failures are the test's (ASSERT_NO_FATAL_FAILURE).
#include <functional>
#include <initializer_list>

class InProcessGame;
class MinigameDialogFrame;
class Popup;
namespace display {
class Button;
}

namespace minigametouch {

// The minigame dialog frame open on the overlay layer, once it has grown; null when none.
MinigameDialogFrame* waitForFrame(InProcessGame& game);
// The frame's first shown button of those names.
display::Button* shownButton(MinigameDialogFrame* frame, std::initializer_list<const char*> names);
// The shared popup once it is shown and has opened; null when none comes.
Popup* waitForPopup(InProcessGame& game);
// From the apps tab into the category browser and onto the minigame page with the first level
// that has a star left, started.
void openALevel(InProcessGame& game);
// The chains until the level is won; beforeMove(k) runs before the k-th move (screenshots).
void playToTheWin(InProcessGame& game, const std::function<void(int)>& beforeMove = {});
// After a win: the win popup's "Get reward", then the win dialog's button; afterPopup and
// afterDialog run while each is shown.
void collectTheWin(InProcessGame& game, const std::function<void()>& onPopup = {},
                   const std::function<void()>& onDialog = {});

} // namespace minigametouch
