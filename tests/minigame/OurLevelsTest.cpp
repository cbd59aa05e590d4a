// The levels our content ships: readable, three layouts each within the board's limits, every
// special cell and every goal kind in use, from easy to hard, and every one of them winnable.
#include "LevelSolver.h"

#include "minigame/GamelevelsModel.h"
#include "support/DbFixture.h"
#include "support/QueueFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

constexpr int CATEGORY = 1;

// Loads the levels of the category from the fixture's database once per test. The levels are held
// as plain pointers that the tests never delete, and the model stays alive beside them for the
// whole test.
class OurLevels : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on with an
        // empty model pointer.
        ASSERT_TRUE(fixture.isOpen()) << fixture.openError().toStdString();
        model = std::make_unique<GamelevelsModel>();
        testsupport::settleQueue();
        levels = model->getLevelsByCategoryId(CATEGORY);
    }
    // Declared before the model, so it is destroyed after it.
    DbFixture fixture;
    std::unique_ptr<GamelevelsModel> model;
    QList<Level*> levels;
};

TEST_F(OurLevels, TheCategoryHoldsAtLeastTwelveReadableLevelsOfThreePassesEach) {
    EXPECT_EQ(fixture.scalar("SELECT type FROM gamecategories WHERE id = ?", {CATEGORY}).toString(), "stars");
    EXPECT_TRUE(model->loadErrors().isEmpty()) << model->loadErrors().join("\n").toStdString();
    // Fatal, because first() and last() below need a list that isn't empty.
    ASSERT_GE(levels.size(), 12);
    int stars = 0;
    for (Level* level : levels) {
        EXPECT_EQ(level->stars_max, 3) << level->id;
        // The running count starts at 0 and grows by one per level, so the list order matters: the
        // third level must need exactly 2 stars.
        EXPECT_EQ(level->stars_needed, stars) << level->id << ": one star of every level before it";
        stars += 1;
        for (const BoardLevel::Layout* layout :
             {&level->playingfield, &level->playingfield2, &level->playingfield3})
            EXPECT_FALSE(layout->isEmpty()) << level->id;
        EXPECT_FALSE(level->colors.isEmpty()) << level->id;
        EXPECT_FALSE(level->goals.isEmpty()) << level->id;
        for (int pass = 0; pass < 3; ++pass) {
            // The turn budget is asked for with 0, 1 and 2 stars earned, one value per pass. This
            // writes to the model's own level, hence the reset after the loop.
            level->stars_earned = pass;
            EXPECT_GT(model->getTurnsMax(*level), 0) << level->id;
        }
        level->stars_earned = 0;
    }
    EXPECT_EQ(levels.first()->difficulty, QStringLiteral("leicht"));
    EXPECT_EQ(levels.last()->difficulty, QStringLiteral("schwer"));
}

TEST_F(OurLevels, TogetherTheyUseEverySpecialCellAndEveryGoalKind) {
    std::set<RecordKind> kinds;
    // Each flag is only ever OR-ed, so one level or pass showing the feature is enough.
    bool pendingBomb = false, emptyStart = false, wildcard = false, randomWildcards = false,
         randomBombs = false, bonus = false, shifts = false, anchorSpawns = false, wildcardSpawns = false,
         holes = false;
    std::set<QString> goalKinds;
    for (Level* level : levels) {
        for (const Level::Goal& goal : level->goals)
            goalKinds.insert(goal.kind);
        randomWildcards |= level->wildcard_startrng > 0;
        randomBombs |= level->bombrandom_definition.has_value() && level->bombrandom_turn.value_or(0) > 0;
        // A chance of exactly 10 doesn't count, nor does a missing one.
        bonus |= level->bonus_chance.value_or(0) > 10;
        shifts |= level->colorshift_amount > 0;
        anchorSpawns |= level->anker_turnlimit > 0 || level->anker_spawnlimit > 0;
        wildcardSpawns |= level->wildcard_turnlimit > 0 || level->wildcard_spawnlimit > 0;
        for (int pass = 0; pass < 3; ++pass) {
            // A copy, so the pass number never reaches the shared level.
            Level copy = *level;
            copy.stars_earned = pass;
            testsupport::BoardHarness h(copy);
            for (const BoardRecord& r : h.board.blocks())
                kinds.insert(r.kind);
            pendingBomb |= !h.board.pendingBombs().empty();
            for (const QStringList& row : h.board.options())
                for (const QString& code : row) {
                    // Whole parts between underscores are compared: "color-2" stays one part and
                    // doesn't match "2".
                    emptyStart |= code.split(u'_').contains(QStringLiteral("2"));
                    wildcard |= code.split(u'_').contains(QStringLiteral("wc"));
                    // Here the entire code must be "0", so "color-0" is no hole.
                    holes |= code == QStringLiteral("0");
                }
        }
    }
    EXPECT_EQ(kinds.size(), std::size_t(BoardRecord::KIND_COUNT));
    EXPECT_TRUE(pendingBomb && emptyStart && wildcard && randomWildcards && randomBombs && bonus && shifts &&
                anchorSpawns && wildcardSpawns && holes);
    // Set equality works both ways: a missing kind fails, and so does one not listed here.
    EXPECT_EQ(goalKinds, (std::set<QString>{"block", "bonusblock", "water", "ice", "obstacle", "cross",
                                            "lock", "anker"}));
}

TEST_F(OurLevels, EveryPassOfEveryLevelCanBeWonWithinItsTurnsFromItsSeeds) {
    for (Level* level : levels)
        for (int pass = 0; pass < 3; ++pass)
            for (std::uint64_t seed : {1u, 2u, 3u}) {
                Level copy = *level;
                copy.stars_earned = pass;
                const int turns = model->getTurnsMax(copy);
                // The seed is fixed per level and round, so a failure can be repeated: level 5
                // with seed 2 runs on 2005.
                const LevelSolveResult result =
                    solveLevel(copy, seed * 1000 + std::uint64_t(level->id), turns);
                // Not fatal, so one run reports every combination that is lost.
                EXPECT_TRUE(result.won) << "level " << level->id << " pass " << pass + 1 << " seed " << seed
                                        << ": " << result.turnsUsed << " of " << turns << " turns\n"
                                        << result.goals << "\n"
                                        << result.board;
            }
}

} // namespace
