// The names of sounds, steps and resolve kinds, as the game's files and goals spell them.
#include "board/BoardBoost.h"
#include "board/BoardSound.h"
#include "board/BoardStep.h"
#include "board/ResolveEntry.h"

// The switch has no default, so a compiler that warns about unhandled enum values can point to a
// newly added sound. The last case breaks out to the final return, which gives every path a
// result.
const char* boardSoundName(BoardSound sound) {
    switch (sound) {
    case BoardSound::Markieren:
        return "sound-markieren";
    case BoardSound::Vierblock:
        return "4erblock";
    case BoardSound::Glas:
        return "glas";
    case BoardSound::Steine:
        return "steine";
    case BoardSound::Ketten:
        return "ketten";
    case BoardSound::Eis:
        return "eis";
    case BoardSound::Burn:
        return "burn";
    case BoardSound::Bombstep:
        return "bombstep";
    case BoardSound::BombFinish:
        break;
    }
    return "bomb-finish";
}

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* boardStepName(BoardStep step) {
    switch (step) {
    case BoardStep::CheckBombProgress:
        return "checkBombProgress";
    case BoardStep::RearrangeBlocks:
        return "rearrangeBlocks";
    case BoardStep::CheckForPortals:
        return "checkForPortals";
    case BoardStep::CheckAnkerProgress:
        return "checkAnkerProgress";
    case BoardStep::ProcessColorshifts:
        return "processColorshifts";
    case BoardStep::FillFields:
        return "fillFields";
    case BoardStep::ProcessBombrandom:
        return "processBombrandom";
    case BoardStep::CheckForMovableBlocks:
        return "checkForMovableBlocks";
    case BoardStep::ResolveFireMovement:
        return "resolveFireMovement";
    case BoardStep::StartShowhints:
        return "startShowhints";
    case BoardStep::CheckForMovableBlocksProcess:
        return "checkForMovableBlocksProcess";
    case BoardStep::ShiftAllColors:
        break;
    }
    return "shiftAllColors";
}

// These names are separate from those of BoardRecord::kindName: a block is "block" here but
// "default" there, while "ice" or "anker" read the same in both.
const char* ResolveEntry::kindName(Kind kind) {
    switch (kind) {
    case Kind::Block:
        return "block";
    case Kind::Water:
        return "water";
    case Kind::Ice:
        return "ice";
    case Kind::Obstacle:
        return "obstacle";
    case Kind::Cross:
        return "cross";
    case Kind::Lock:
        return "lock";
    case Kind::Anker:
        break;
    }
    return "anker";
}

// None yields an empty text instead of a null pointer, so a caller can compare or print the result
// without a check.
const char* boardBoostName(BoardBoost boost) {
    switch (boost) {
    case BoardBoost::Eraser:
        return "eraser";
    case BoardBoost::Shot:
        return "shot";
    case BoardBoost::Colorburst:
        return "colorburst";
    case BoardBoost::Chargebonus:
        return "chargebonus";
    case BoardBoost::None:
        break;
    }
    return "";
}

// Compares with the output of boardBoostName, so the spellings exist in one place only. A new
// boost must also join the list below, or its name would read back as None. The comparison is
// case-sensitive: "shot" is found, "Shot" is not.
BoardBoost boardBoostFromName(const QString& name) {
    for (BoardBoost boost :
         {BoardBoost::Eraser, BoardBoost::Shot, BoardBoost::Colorburst, BoardBoost::Chargebonus})
        if (name == QLatin1String(boardBoostName(boost))) return boost;
    // The empty text ends here as well, so None survives a round trip through its name.
    return BoardBoost::None;
}
