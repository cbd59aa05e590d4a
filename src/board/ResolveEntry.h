#pragma once
// One effect of a move that counts for the level goals, in the order the effects happened.
#include <cstdint>

struct ResolveEntry {
    enum class Kind : std::uint8_t { Block, Water, Ice, Obstacle, Cross, Lock, Anker };

    Kind kind = Kind::Block;
    int id = 0; // the view id of the removed (or, for water, the new) record
    int col = 0;
    int row = 0;
    std::uint32_t color = 0; // blocks only

    // "block", "water", "ice", "obstacle", "cross", "lock" or "anker", as goals name them.
    static const char* kindName(Kind kind);
    const char* kindName() const { return kindName(kind); }
};
