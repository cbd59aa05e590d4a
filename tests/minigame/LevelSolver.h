#pragma once
// Plays a level headless, as a player who looks one move ahead: every chain worth trying (every
// pair, the longest path from every block, every loop) is tried on a copy of the board, and the
// one that brings the goals furthest is played. Used to show that our levels can be won within
// their turns.
#include "minigame/Level.h"
#include "minigame/LevelGoals.h"
#include "support/BoardHarness.h"

#include <string>
#include <utility>
#include <vector>

struct LevelSolveResult {
    bool won = false;
    int turnsUsed = 0;
    std::string board; // the board as text when the play ended
    std::string goals; // "kind color count/amount" per goal
};

// Plays the pass that `level.stars_earned` selects, from the seed, within `turnsMax` turns.
LevelSolveResult solveLevel(const Level& level, std::uint64_t seed, int turnsMax);
// The move the solver would play next on a board as it stands (a level play on the page), with
// the play's goals as counted so far; the game's random source is left as it was. Empty when none
// is left.
std::vector<std::pair<int, int>> chooseLevelMove(const Level& level, const BoardState& board,
                                                 const LevelGoals& goals, int turnsCount, int turnsMax);
