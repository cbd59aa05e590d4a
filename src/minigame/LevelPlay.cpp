/*
 * Runs one play as a small state machine over the shared level record. Setup entries are counted
 * while Ready, start() opens the play, and each move then adds to the goals and may use a turn
 * until an outcome is reached. Turn counts are written straight into the record, so it must
 * outlive the play.
 */
#include "minigame/LevelPlay.h"

#include "minigame/Level.h"

#include <algorithm>

LevelPlay::LevelPlay(Level& level, int levelTurns, Begin begin)
    : level_(level), goals_(level.goals), levelTurns_(levelTurns) {
    if (begin == Begin::Fresh) {
        level_.turns_current = 0;
        level_.turns_count = 0;
        level_.skipped = 0;
    }
}

bool LevelPlay::isUndecided() const {
    return outcome_ == Outcome::Ready || outcome_ == Outcome::Playing || outcome_ == Outcome::OutOfTurns;
}

std::vector<int> LevelPlay::count(const std::vector<ResolveEntry>& resolves) {
    std::vector<int> counted;
    counted.reserve(resolves.size());
    for (const ResolveEntry& entry : resolves)
        counted.push_back(goals_.incrGoal(entry));
    return counted;
}

std::vector<int> LevelPlay::countSetup(const std::vector<ResolveEntry>& resolves) {
    return count(resolves);
}

void LevelPlay::start() {
    if (outcome_ == Outcome::Ready) outcome_ = Outcome::Playing;
}

LevelPlay::Move LevelPlay::move(const std::vector<ResolveEntry>& resolves, bool usesTurn) {
    Move result;
    result.outcome = outcome_;
    if (outcome_ != Outcome::Playing) return result;
    result.counted = count(resolves);
    // A move that cleared nothing cannot win, even if the setup already met the goals.
    if (!resolves.empty() && goals_.checkGoalState()) {
        outcome_ = Outcome::Won;
    } else if (usesTurn) {
        // The record counts as it always has: every turn for the board, the turns used less
        // those bought back for the turns left.
        ++level_.turns_count;
        ++level_.turns_current;
        result.turnUsed = true;
        if (turnsLeft() == 0) outcome_ = Outcome::OutOfTurns;
    }
    result.decided = outcome_ != Outcome::Playing;
    result.outcome = outcome_;
    return result;
}

int LevelPlay::buyTurns(int turns) {
    if (outcome_ != Outcome::Playing && outcome_ != Outcome::OutOfTurns) return 0;
    // Example: a level of 20 turns, all used, buys 5. turns_current drops to 15 and bought_ rises
    // to 5, so the budget is 25, used() stays 20 and 5 turns are left.
    const int back = std::clamp(turns, 0, std::max(0, level_.turns_current));
    bought_ += back;
    level_.turns_current -= back;
    outcome_ = Outcome::Playing;
    return back;
}

void LevelPlay::win(bool bySkip) {
    if (!isUndecided()) return;
    outcome_ = Outcome::Won;
    bySkip_ = bySkip;
    if (bySkip) level_.skipped = 1;
}

void LevelPlay::lose() {
    if (isUndecided()) outcome_ = Outcome::Lost;
}

void LevelPlay::quit() {
    if (isUndecided()) outcome_ = Outcome::Quit;
}

void LevelPlay::decline() {
    if (outcome_ == Outcome::Ready) outcome_ = Outcome::Declined;
}

int LevelPlay::used() const {
    return level_.turns_current + bought_;
}

int LevelPlay::turnsLeft() const {
    return std::max(0, budget() - used());
}

double LevelPlay::shareLeft() const {
    if (levelTurns_ <= 0) return 0.0;
    // Uses turns_current, not used(), so buying turns raises the share again: 15 of 20 gives 0.25.
    return std::clamp(1.0 - double(level_.turns_current) / levelTurns_, 0.0, 1.0);
}

bool LevelPlay::turnsWarning() const {
    // With 20 turns, 4 left warns and 5 does not.
    if (levelTurns_ <= 0) return true;
    // Counted in whole turns, so that exactly a fifth left is a warning whatever the rounding.
    return double(levelTurns_ - level_.turns_current) <= TURNS_WARNING_SHARE * levelTurns_ + 1e-9;
}
