#pragma once
// The steps of the turn sequence after a move, in the names the sequence uses.
#include <cstdint>

enum class BoardStep : std::uint8_t {
    CheckBombProgress,
    RearrangeBlocks,
    CheckForPortals,
    CheckAnkerProgress,
    ProcessColorshifts,
    FillFields,
    ProcessBombrandom,
    CheckForMovableBlocks,
    ResolveFireMovement,
    StartShowhints,
    CheckForMovableBlocksProcess,
    ShiftAllColors,
};

// "checkBombProgress", "rearrangeBlocks", ...
const char* boardStepName(BoardStep step);
