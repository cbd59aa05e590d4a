#pragma once
// The board's caller: the level play controller in the game, a harness in tests. Every call
// comes from the board on the one thread, in the order things happen.
#include "board/BoardEvent.h"
#include "board/ResolveEntry.h"

#include <span>
#include <vector>

class PlayingFieldListener {
public:
    virtual ~PlayingFieldListener() = default;

    // A change to draw, a sound to play, a step that ran.
    virtual void boardEvent(const BoardEvent& event) { (void)event; }
    // The records one step of gravity or the portals moved to their (new) cells, in the order
    // of the moves, each the block among its overlays in list order: one call a step. Unless a
    // listener takes the batch whole, each record reaches boardEvent as its own ViewMoved.
    virtual void viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion motion) {
        BoardEvent e;
        e.type = BoardEvent::Type::ViewMoved;
        e.motion = motion;
        for (const BoardEvent::Moved& m : moved) {
            e.index = m.index;
            e.id = m.id;
            boardEvent(e);
        }
    }
    // The goals count the entries; with decrTurn the move also uses a turn unless it won.
    virtual void processBlockResolve(const std::vector<ResolveEntry>& resolves, bool decrTurn) {
        (void)resolves;
        (void)decrTurn;
    }
    // An armed boost has resolved (or found nothing to resolve): boost mode ends.
    virtual void onCancelBoost() {}
    // The play is over (won, or out of turns until more are bought): input is ignored.
    virtual bool isGameOver() const { return false; }
};
