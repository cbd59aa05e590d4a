#pragma once
// The sound effects the board asks for, by their file names under assets/sound/.
#include <cstdint>

enum class BoardSound : std::uint8_t {
    Markieren,  // a block joins the chain
    Vierblock,  // a loop closes
    Glas,       // ice breaks
    Steine,     // an obstacle or a chain rock breaks
    Ketten,     // a cross breaks
    Eis,        // a lock breaks
    Burn,       // fire spreads
    Bombstep,   // a bomb arrives or steps on
    BombFinish, // a bomb reaches its last stage
};

// "sound-markieren", "4erblock", "glas", ... (without ".mp3").
const char* boardSoundName(BoardSound sound);
