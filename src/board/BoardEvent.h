#pragma once
// What the board reports to its views and its controller: every change a view must draw, every
// sound, every step of the turn sequence. Events carry record indices and view ids; a view reads
// the record (kind, payload, place) from the board when it needs more.
#include "board/BoardSound.h"
#include "board/BoardStep.h"

#include <cstdint>

struct BoardEvent {
    enum class Type : std::uint8_t {
        ViewAdded,    // record `index` got the view `id`
        ViewRemoved,  // the view `id` of record `index` goes; `animated`: with its removal effect
        ViewMoved,    // record `index` moved to its (new) cell, `motion` says how (falls and portal
                      // moves come in batches, PlayingFieldListener::viewsMoved)
        ColorShifted, // block `index` shows its new kind; `playUnselect`, `animateUnselect` as named
        BlockSelected,
        BlockUnselected,
        BlockHidden,   // the block `index` is covered by fire
        ChainShaken,   // the chain rock `index` was hit from a side it does not break from
        Pulse,         // the block `index` pulses
        HintShown,     // the block `index` pulses as a hint with the three that close its square
                       // (getNeighbourGroupBlocks)
        LineAdded,     // line `id` from block `other` to block `index`, in `color`
        LineRecolored, // line `id` is drawn in `color`
        LineRemoved,   // line `id`
        LinesCleared,
        WaterTile,         // the background of record `index`'s cell fills with water (`index`: the water)
        Sound,             // `sound`
        StepRun,           // `step` runs (after waiting `delay` ms)
        DeadBoardShuffled, // no move was possible: every block flew and got a new colour
    };
    enum class Motion : std::uint8_t { Fall, Portal, Refill };
    // One record of a step's batch of moves (PlayingFieldListener::viewsMoved): as in ViewMoved.
    struct Moved {
        int index = -1;
        int id = 0;
    };

    Type type = Type::ViewAdded;
    int index = -1;
    int id = 0;
    int other = -1;
    std::uint32_t color = 0;
    int delay = 0;
    BoardSound sound = BoardSound::Markieren;
    BoardStep step = BoardStep::CheckBombProgress;
    Motion motion = Motion::Fall;
    bool animated = true;
    bool playUnselect = true;
    bool animateUnselect = true;
};
