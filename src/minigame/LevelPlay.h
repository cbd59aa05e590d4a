#pragma once
// One play of a level as its rules see it: its turns (the level's own for this pass, the turns
// used, the turns bought), its goals' counts and its outcome. A move comes in (what the board's
// move cleared, whether it used a turn), an outcome goes out. It knows no view and no stage: the
// minigame page shows what it says, and the play's controller, the board's listener, forwards
// the board's reports to it.
//
// The record it plays keeps the turns as it always has: `turns_count` counts every turn used
// (the board's own rules read it), `turns_current` the turns used less the turns bought back.
// The play converts: used() is `turns_current` with the bought turns added back.
#include "board/ResolveEntry.h"
#include "minigame/LevelGoals.h"

#include <vector>

struct Level;

class LevelPlay {
public:
    enum class Outcome {
        Ready,      // the start dialog is open: nothing counts but what the board's set-up holds
        Playing,    // moves count
        OutOfTurns, // the last turn went without the goals met: lost unless turns are bought
        Won,        // on the board or by a paid skip
        Lost,       // out of turns, and no turns were bought
        Quit,       // left by "back" during the play
        Declined,   // the start was declined: nothing is lost
    };
    enum class Begin {
        Fresh,  // a new play: no turn used, no skip
        Resume, // a play restored with the turns its record has used
    };

    // At most this share of the level's turns left warns the player.
    static constexpr double TURNS_WARNING_SHARE = 0.2;

    // levelTurns: the level's turns for this pass, its bonus turns included.
    LevelPlay(Level& level, int levelTurns, Begin begin = Begin::Fresh);

    // The water of the layout, reported while the board sets up: counts at once, uses no turn
    // and decides nothing. The goal each entry went to, -1 for none.
    std::vector<int> countSetup(const std::vector<ResolveEntry>& resolves);
    // The player has started the play: moves count from now on.
    void start();

    struct Move {
        std::vector<int> counted; // the goal each entry went to, -1 for none; empty if not taken
        bool turnUsed = false;
        bool decided = false;               // this move won the play or used its last turn
        Outcome outcome = Outcome::Playing; // after the move
    };
    // A resolved move, taken only while Playing. The move that meets the last goal wins, even on
    // the last turn, and uses no turn; any other with usesTurn uses one, and the last one leaves
    // the play OutOfTurns.
    Move move(const std::vector<ResolveEntry>& resolves, bool usesTurn);

    // Bought turns raise the budget: they give back turns used, never more than were used, so
    // the turns left never exceed the level's own. A play out of turns plays on. Taken only while
    // Playing or OutOfTurns; the turns given back (0 for none).
    int buyTurns(int turns);
    // The ends below are taken while the play is undecided (Ready, Playing or OutOfTurns), once.
    // Won by a paid skip (bySkip: the record's skip mark is set) or on the board.
    void win(bool bySkip);
    // No turns bought, or none to buy.
    void lose();
    // Left by "back".
    void quit();
    // The start dialog's "no": taken only while Ready.
    void decline();

    Outcome outcome() const { return outcome_; }
    bool isPlaying() const { return outcome_ == Outcome::Playing; }
    bool isUndecided() const;
    bool isWon() const { return outcome_ == Outcome::Won; }
    bool wonBySkip() const { return outcome_ == Outcome::Won && bySkip_; }

    // The level's own turns for this play; the turns bought come on top.
    int levelTurns() const { return levelTurns_; }
    int bought() const { return bought_; }
    // levelTurns() + bought().
    int budget() const { return levelTurns_ + bought_; }
    int used() const;
    // max(0, budget - used).
    int turnsLeft() const;
    // The share of the level's own turns left, 0 to 1 (0 for a level without turns).
    double shareLeft() const;
    // At most TURNS_WARNING_SHARE of the level's turns left (also without any: nothing is left).
    bool turnsWarning() const;

    const LevelGoals& goals() const { return goals_; }
    Level& level() const { return level_; }

private:
    std::vector<int> count(const std::vector<ResolveEntry>& resolves);

    Level& level_;
    LevelGoals goals_;
    int levelTurns_ = 0;
    int bought_ = 0;
    bool bySkip_ = false;
    Outcome outcome_ = Outcome::Ready;
};
