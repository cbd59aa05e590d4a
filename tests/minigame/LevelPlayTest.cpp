// One level play's rules without a stage: moves spend turns, the last one without the goals met
// runs out, the goals met win (on the last turn too), bought turns raise the budget, a restored
// play resumes with its used turns, and nothing is taken once the play is decided.
#include "minigame/LevelPlay.h"
#include "minigame/Level.h"

#include <gtest/gtest.h>

namespace {

// The colour of the goal in twoBlue(); RED stands for any block that misses it.
constexpr std::uint32_t BLUE = 0x437DC0;
constexpr std::uint32_t RED = 0xCB6568;

// Only the colour is set. The entry's kind keeps its default, which counts towards a goal of kind
// "block".
ResolveEntry block(std::uint32_t color) {
    ResolveEntry entry;
    entry.color = color;
    return entry;
}

// A level whose one goal is two blue blocks.
Level twoBlue() {
    Level level;
    level.goals = {{BLUE, 2, QStringLiteral("block")}};
    return level;
}

// Plays the steps, one letter (and a number) each: s start, m a move that misses the goal, f a
// move that uses no turn, g a move with one blue block, G a move with two, bN N turns bought,
// L lost, Q quit, D declined, W won on the board, K won by a skip.
void playSteps(LevelPlay& play, const std::string& steps) {
    // The index is also moved on inside the 'b' case, which takes the digits after the letter with
    // it.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i]) {
        case 's':
            play.start();
            break;
        case 'm':
            play.move({block(RED)}, true);
            break;
        case 'f':
            play.move({block(RED)}, false);
            break;
        case 'g':
            play.move({block(BLUE)}, true);
            break;
        case 'G':
            play.move({block(BLUE), block(BLUE)}, true);
            break;
        case 'b': {
            int turns = 0;
            // Reads a number of any length and leaves i on its last digit, so the loop's own ++i
            // goes to the next letter: "b12m" buys 12 turns and then moves. The cast matters
            // because isdigit is undefined for negative char values.
            while (i + 1 < steps.size() && std::isdigit(static_cast<unsigned char>(steps[i + 1])))
                turns = turns * 10 + (steps[++i] - '0');
            play.buyTurns(turns);
            break;
        }
        case 'L':
            play.lose();
            break;
        case 'Q':
            play.quit();
            break;
        case 'D':
            play.decline();
            break;
        case 'W':
            play.win(false);
            break;
        case 'K':
            play.win(true);
            break;
        default:
            break;
        }
    }
}

using O = LevelPlay::Outcome;

// Each row plays its steps on a new level and compares both the play's answers and the record it
// writes to. In every row the turns left are the budget less the used turns, and turns_current is
// the used turns less the bought ones, while turns_count keeps all used turns. For "smmmb2" on
// three turns that gives used 3, budget 5, left 2, turns_current 1 and turns_count 3.
TEST(LevelPlay, EveryMoveTurnAndEndFollowsTheRules) {
    struct Case {
        const char* name;
        int levelTurns;
        int usedBefore; // -1: a fresh play; else a restored play with that many turns used
        const char* steps;
        O outcome;
        int used, left, budget;
        int recordCurrent, recordCount; // the record's turns_current and turns_count
        int collected;                  // of the goal
    };
    // A purchase is capped at the turns the record has used: "smmb5" on two turns adds two of the
    // five, so the budget is 4 and not 7. The winning move is free, so "sgg" ends with one turn
    // used and one left.
    const Case cases[] = {
        {"a move spends a turn", 3, -1, "sm", O::Playing, 1, 2, 3, 1, 1, 0},
        {"a move without a turn spends none", 3, -1, "sf", O::Playing, 0, 3, 3, 0, 0, 0},
        {"nothing counts before the start", 3, -1, "mgG", O::Ready, 0, 3, 3, 0, 0, 0},
        {"the last turn without the goals met runs out", 2, -1, "smm", O::OutOfTurns, 2, 0, 2, 2, 2, 0},
        {"out of turns and none bought is lost", 2, -1, "smmL", O::Lost, 2, 0, 2, 2, 2, 0},
        {"the goals met win on the last turn, which stays", 2, -1, "sgg", O::Won, 1, 1, 2, 1, 1, 2},
        {"the goals met at the first move win", 1, -1, "sG", O::Won, 0, 1, 1, 0, 0, 2},
        {"bought turns raise the budget and the play goes on", 3, -1, "smmmb2", O::Playing, 3, 2, 5, 1, 3, 0},
        {"bought turns give back no more than were used", 2, -1, "smmb5", O::Playing, 2, 2, 4, 0, 2, 0},
        {"after bought turns the play runs out again", 2, -1, "smmb1m", O::OutOfTurns, 3, 0, 3, 2, 3, 0},
        {"turns bought before running out count too", 4, -1, "smb1m", O::Playing, 2, 3, 5, 1, 2, 0},
        {"a restored play resumes with its used turns", 5, 4, "sm", O::OutOfTurns, 5, 0, 5, 5, 5, 0},
        {"a fresh play starts from no turn used", 5, -1, "s", O::Playing, 0, 5, 5, 0, 0, 0},
        {"no move after the win", 1, -1, "sGmG", O::Won, 0, 1, 1, 0, 0, 2},
        {"no move and no purchase after the loss", 1, -1, "smLmb3", O::Lost, 1, 0, 1, 1, 1, 0},
        {"no move after a skip", 3, -1, "sKmG", O::Won, 0, 3, 3, 0, 0, 0},
        {"no purchase before the start", 3, -1, "b2", O::Ready, 0, 3, 3, 0, 0, 0},
        {"a declined play never starts", 3, -1, "Dsm", O::Declined, 0, 3, 3, 0, 0, 0},
        {"the start's no is not taken once the play runs", 3, -1, "smD", O::Playing, 1, 2, 3, 1, 1, 0},
        {"a quit play takes nothing more", 3, -1, "smQmb1WL", O::Quit, 1, 2, 3, 1, 1, 0},
        {"a win announced from elsewhere ends the play", 3, -1, "smWm", O::Won, 1, 2, 3, 1, 1, 0},
        {"a play out of turns can be quit", 1, -1, "smQ", O::Quit, 1, 0, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level = twoBlue();
        // The record starts with four used turns so that a fresh play has something to clear. The
        // rows that never start expect zeros too, so the clearing happens as the play is built and
        // not in start().
        level.turns_current = level.turns_count = 4;
        level.skipped = 1;
        // Zero would also mean a restored play, one with no turn used; only a negative number asks
        // for a fresh one.
        const bool restored = c.usedBefore >= 0;
        if (restored) level.turns_current = level.turns_count = c.usedBefore;
        // The play writes its turns into this level, which is why the record can be checked after
        // the steps and why the level must outlive the play.
        LevelPlay play(level, c.levelTurns, restored ? LevelPlay::Begin::Resume : LevelPlay::Begin::Fresh);
        playSteps(play, c.steps);
        EXPECT_EQ(play.outcome(), c.outcome);
        EXPECT_EQ(play.used(), c.used);
        EXPECT_EQ(play.turnsLeft(), c.left);
        EXPECT_EQ(play.budget(), c.budget);
        EXPECT_EQ(play.levelTurns(), c.levelTurns);
        // The budget is the level's own turns plus the bought ones, so the difference is what was
        // really added after the cap.
        EXPECT_EQ(play.bought(), c.budget - c.levelTurns);
        EXPECT_EQ(level.turns_current, c.recordCurrent);
        EXPECT_EQ(level.turns_count, c.recordCount);
        EXPECT_EQ(play.goals().count(0), c.collected);
    }
}

TEST(LevelPlay, AMoveSaysWhereEachEntryWentWhetherItUsedATurnAndTheOutcome) {
    Level level = twoBlue();
    LevelPlay play(level, 5);
    play.start();
    LevelPlay::Move move = play.move({block(BLUE), block(RED)}, true);
    // One number for each entry, in the order given: the index of the goal it counted for, or -1
    // when it matched none.
    EXPECT_EQ(move.counted, (std::vector<int>{0, -1}));
    EXPECT_TRUE(move.turnUsed);
    EXPECT_FALSE(move.decided);
    EXPECT_EQ(move.outcome, O::Playing);
    move = play.move({}, true);
    EXPECT_TRUE(move.turnUsed) << "a move that clears nothing counted still uses its turn";
    // The second blue fills the goal of two. The play had used two turns before this move and
    // still has two at the check of used() below.
    move = play.move({block(BLUE)}, true);
    EXPECT_EQ(move.counted, std::vector<int>{0});
    EXPECT_FALSE(move.turnUsed) << "the winning move uses no turn";
    EXPECT_TRUE(move.decided);
    EXPECT_EQ(move.outcome, O::Won);
    // A move after the end changes nothing and reports no entries, yet still carries the outcome.
    // A caller that acts on the end must look at decided, not at outcome, or it would act twice.
    move = play.move({block(BLUE)}, true);
    EXPECT_TRUE(move.counted.empty());
    EXPECT_FALSE(move.turnUsed);
    EXPECT_FALSE(move.decided) << "a play is decided once";
    EXPECT_EQ(move.outcome, O::Won);
    EXPECT_EQ(play.used(), 2);

    // The last turn decides, once; a play that goes on with bought turns can be decided again.
    Level short_ = twoBlue();
    LevelPlay out(short_, 1);
    out.start();
    EXPECT_TRUE(out.move({block(RED)}, true).decided);
    // The play is already out of turns here, so the move is refused and decides nothing a second
    // time.
    EXPECT_FALSE(out.move({block(RED)}, false).decided);
    // buyTurns returns the number of turns added. One turn was used, so one can be given back, and
    // the play goes on with a budget of two.
    EXPECT_EQ(out.buyTurns(1), 1);
    EXPECT_FALSE(out.move({block(RED)}, false).decided) << "a move without a turn cannot run out";
    // The second turn of two is spent, so the play runs out again and decided is true once more.
    EXPECT_TRUE(out.move({block(RED)}, true).decided);
    EXPECT_EQ(out.outcome(), O::OutOfTurns);
}

TEST(LevelPlay, TheBoardsSetUpCountsWithoutATurnAndDecidesNothing) {
    Level level = twoBlue();
    LevelPlay play(level, 3);
    // Both blues count for goal 0 and fill it, 2 of 2, before start() has been called.
    EXPECT_EQ(play.countSetup({block(BLUE), block(BLUE)}), (std::vector<int>{0, 0}));
    EXPECT_EQ(play.outcome(), O::Ready) << "the goals met by the layout are no win";
    EXPECT_EQ(play.used(), 0);
    play.start();
    // The goals are looked at for a win only when a move is made, so a goal the layout had already
    // filled waits until now.
    EXPECT_EQ(play.move({block(BLUE)}, true).outcome, O::Won) << "the first move that counts decides it";
}

TEST(LevelPlay, ASkipMarksTheRecordAndAWinOnTheBoardDoesNot) {
    Level skipped = twoBlue(), won = twoBlue();
    LevelPlay bySkip(skipped, 3), onBoard(won, 3);
    bySkip.start();
    onBoard.start();
    // win(true) ends the play without any goal met and sets skipped in the level's record; a win
    // through move() leaves that mark at 0.
    bySkip.win(true);
    onBoard.move({block(BLUE), block(BLUE)}, true);
    EXPECT_TRUE(bySkip.wonBySkip());
    EXPECT_EQ(skipped.skipped, 1);
    EXPECT_TRUE(onBoard.isWon());
    EXPECT_FALSE(onBoard.wonBySkip());
    EXPECT_EQ(won.skipped, 0);
    // The play was decided by its move, so this later skip is ignored and neither the outcome nor
    // the way it was won changes.
    onBoard.win(true);
    EXPECT_FALSE(onBoard.wonBySkip()) << "a play is won once";
}

TEST(LevelPlay, TheWarningAndTheBarStandForTheLevelsOwnTurns) {
    struct Case {
        int levelTurns;
        const char* steps;
        bool warning;
        double share;
    };
    // With ten turns, three left give no warning and two left do. The share is measured against
    // the level's own turns, not the budget: ten used and five bought leave 5 of 10, or 0.5, and
    // not 5 of 15. A level of no turns gives 0 rather than a division by zero.
    const Case cases[] = {
        {10, "s", false, 1.0},          {10, "smmmmmmm", false, 0.3},      {10, "smmmmmmmm", true, 0.2},
        {10, "smmmmmmmmmm", true, 0.0}, {10, "smmmmmmmmmmb5", false, 0.5}, {0, "s", true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        Level level = twoBlue();
        LevelPlay play(level, c.levelTurns);
        playSteps(play, c.steps);
        EXPECT_EQ(play.turnsWarning(), c.warning);
        // Shares such as 0.3 have no exact binary form, so they are compared within a small
        // tolerance.
        EXPECT_NEAR(play.shareLeft(), c.share, 1e-9);
    }
}

} // namespace
