#pragma once
// The board on screen: its background and its canvas, drawn from what the board reports, and the
// finger that draws chains on it. Touches that begin on the board are mapped by pixel to cells
// and handed to the board; the loose line from the chain's last block to the finger is drawn
// here. Falls and refills glide, pulses grow and fade, a dead board's blocks fly about.
//
// The owner passes every event of the board on (boardEvent, viewsMoved) and says when input is allowed at
// all (no board input under a dialog); the board itself ignores touches while it resolves or the
// play is over.
#include "board/BoardEvent.h"
#include "board/BoardLook.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QPointF>
#include <functional>
#include <span>
#include <utility>

class MinigameCanvas;
class PlayingField;
class PlayingFieldBg;

class PlayingFieldView : public display::Sprite {
public:
    static constexpr double FALL_SECONDS = 0.25;
    static constexpr double REFILL_FROM_Y = -100;

    PlayingFieldView(PlayingField& board, const BoardLook& look);

    // Builds the board (PlayingField::setupField) with this view listening, then lays the cell
    // backgrounds under it. The owner must pass the board's events on from here.
    void setup();
    void boardEvent(const BoardEvent& event);
    // A step's batch of moves (PlayingFieldListener::viewsMoved), in its order.
    void viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion motion);
    // While it returns false, every touch is dropped.
    void setInputAllowed(std::function<bool()> inputAllowed) { inputAllowed_ = std::move(inputAllowed); }

    // While a boost is armed the blocks tremble: every HIGHLIGHT_STEP_MS each live block is drawn
    // up to a pixel off its place in x and in y (the records stay where they are). Starting again
    // starts afresh; stopping puts every block back on its place. Leaving the stage stops it.
    void startBlockHighlightAnimation();
    void stopBlockHighlightAnimation();
    bool isBlockHighlightAnimating() const { return highlightTimer_.active(); }
    static constexpr qint64 HIGHLIGHT_STEP_MS = 60;

    // The cell under a point in board coordinates, {-1, -1} outside every cell position.
    std::pair<int, int> cellAt(QPointF boardPoint) const;
    // A cell's centre in stage pixels (where a finger would touch it).
    QPointF cellCenterOnStage(int col, int row) const;
    // A block's centre in board coordinates, cut to whole pixels: where its lines end.
    QPoint blockCenter(int index) const;
    double boardWidth() const;
    double boardHeight() const;

    PlayingField& board() const { return board_; }
    MinigameCanvas* canvas() const { return canvas_; }
    PlayingFieldBg* background() const { return bg_; }

    QRectF localBounds() const override;
    DisplayObject* hitTest(QPointF localPoint) override;

private:
    std::function<bool()> inputAllowed_;
    void onTouch(const display::Event& event);
    void syncActiveLine(QPointF finger);
    void moveView(int index, int id, BoardEvent::Motion motion);
    void flyAbout();
    void addWater(int index);
    // Each live block on its cell, moved by (dx, dy) drawn per block, or exactly (jitter false).
    void placeBlocks(bool jitter);

    PlayingField& board_;
    BoardLook look_;
    PlayingFieldBg* bg_ = nullptr;
    MinigameCanvas* canvas_ = nullptr;
    int activeFrom_ = -1; // the block the loose line starts at
    quint32 activeColor_ = 0;
    timekeeping::Timer highlightTimer_;
};
