// Bombs: pending ones arriving, stepping, defusing, the last stage, random bombs. Fire:
// spreading from groups that lost nothing, and where it cannot go.
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <set>

using testsupport::BoardHarness;
using testsupport::boardLevel;

namespace {

int bombStage(const PlayingField& board, int col, int row) {
    const int bomb = board.getBlockByIndex(col, row, RecordKind::Bomb, true);
    return bomb < 0 ? 0 : board.record(bomb).payload;
}

// A board of red on the left and blue on the right: moves on column 0 never touch column 3.
QString sides(const QString& right) {
    return QStringLiteral("color-2 color-2 color-1 %1 / color-2 color-2 color-1 color-0 / color-0 color-1 "
                          "color-0 color-1")
        .arg(right);
}

TEST(BoardHazards, ALayoutBombStepsEveryThirdMoveAndTakesItsCellAtTheLast) {
    BoardHarness h(boardLevel(QStringLiteral("1 1 1 / 1 1 b-3-0"), QStringLiteral("R")));
    std::vector<int> stages;
    for (int move = 1; move <= 10; ++move) {
        h.chain({{0, 0}, {0, 1}});
        stages.push_back(bombStage(h.board, 2, 1));
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4, 4}));
    const BoardRecord& block = h.board.record(h.board.getBlockByIndex(2, 1));
    EXPECT_FALSE(block.live());
    EXPECT_TRUE(h.board.isSpotBlocked(2, 1));
    EXPECT_FALSE(h.won);
    EXPECT_EQ(h.level.turns_count, 10); // the level went on
}

TEST(BoardHazards, APendingBombArrivesAtTheStartOfItsMoveAndStepsAtItsEnd) {
    BoardHarness h(boardLevel(QStringLiteral("1 1 1 / 1 1 b-1-2"), QStringLiteral("R")));
    h.chain({{0, 0}, {0, 1}});
    h.chain({{0, 0}, {0, 1}});
    EXPECT_EQ(bombStage(h.board, 2, 1), 0);
    h.clear();
    h.chain({{0, 0}, {0, 1}}); // move 3
    EXPECT_EQ(bombStage(h.board, 2, 1), 2);
    EXPECT_EQ(h.sounds().count(QStringLiteral("bombstep")), 2); // arriving, then stepping
    EXPECT_TRUE(h.board.pendingBombs().empty());
}

TEST(BoardHazards, ChainingTheBlockUnderABombDefusesItEvenOneThatJustArrived) {
    BoardHarness h(boardLevel(QStringLiteral("b-2-0 1 1 / 1 1 b-5-0"), QStringLiteral("R")));
    h.chain({{0, 0}, {1, 0}});
    EXPECT_EQ(bombStage(h.board, 0, 0), 0);
    EXPECT_EQ(bombStage(h.board, 2, 1), 1);

    // This bomb comes with move 2, onto the block that move takes away.
    BoardHarness arriving(boardLevel(QStringLiteral("b-1-1 1 / 1 1"), QStringLiteral("R")));
    arriving.chain({{0, 1}, {1, 1}});
    arriving.clear();
    arriving.chain({{0, 0}, {1, 0}});
    bool arrived = false;
    for (const BoardEvent& e : arriving.eventsOf(BoardEvent::Type::ViewAdded))
        arrived |= arriving.board.record(e.index).kind == RecordKind::Bomb;
    EXPECT_TRUE(arrived);
    EXPECT_EQ(bombStage(arriving.board, 0, 0), 0);
}

TEST(BoardHazards, BombsSteppingTogetherSoundOnceAndTheLastStageAddsItsOwnSound) {
    BoardHarness h(boardLevel(QStringLiteral("1 1 b-1-0 / 1 1 b-1-0"), QStringLiteral("R")));
    std::vector<std::pair<int, int>> sounds; // (bombstep, bomb-finish) per move
    for (int move = 0; move < 3; ++move) {
        h.clear();
        h.chain({{0, 0}, {0, 1}});
        sounds.emplace_back(h.sounds().count(QStringLiteral("bombstep")),
                            h.sounds().count(QStringLiteral("bomb-finish")));
    }
    EXPECT_EQ(sounds, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(bombStage(h.board, 2, 1), 4);

    // A bomb finishing while another arrives and steps: the arrival sounds on its own.
    BoardHarness mixed(boardLevel(QStringLiteral("1 1 b-1-0 / 1 1 b-1-2"), QStringLiteral("R")));
    mixed.chain({{0, 0}, {0, 1}});
    mixed.chain({{0, 0}, {0, 1}});
    mixed.clear();
    mixed.chain({{0, 0}, {0, 1}});
    EXPECT_EQ(mixed.sounds().count(QStringLiteral("bomb-finish")), 1);
    EXPECT_EQ(mixed.sounds().count(QStringLiteral("bombstep")), 2);
    EXPECT_EQ(bombStage(mixed.board, 2, 1), 2);
}

TEST(BoardHazards, RandomBombsComeByTheirTurnsAndTheirLimit) {
    struct Case {
        std::optional<int> every;
        std::optional<int> start;
        std::optional<int> limit;
        std::vector<int> placedAtTurns; // turns used before the move
    };
    const Case cases[] = {
        {3, 2, std::nullopt, {2, 3, 6, 9}},
        {3, 2, 2, {2, 3}},
        {1, std::nullopt, 3, {0, 1, 2}},
        {0, 0, std::nullopt, {}}, // 0: no random bombs, and nothing to divide by
        {std::nullopt, 0, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        BoardLevel level = boardLevel(QStringLiteral("1 1 1 1 / 1 1 1 1 / 1 1 1 1"), QStringLiteral("R"));
        level.bombrandom_definition = 9;
        level.bombrandom_turn = c.every;
        level.bombrandom_turnstart = c.start;
        level.bombrandom_limit = c.limit;
        BoardHarness h(level);
        std::vector<int> placed;
        for (int move = 0; move < 10; ++move) {
            const int turns = h.level.turns_count;
            h.clear();
            h.chain({{0, 2}, {1, 2}});
            for (const BoardEvent& e : h.eventsOf(BoardEvent::Type::ViewAdded))
                if (h.board.record(e.index).kind == RecordKind::Bomb &&
                    h.board.record(e.index).turn_start == turns) {
                    placed.push_back(turns);
                    break;
                }
        }
        EXPECT_EQ(placed, c.placedAtTurns) << c.every.value_or(-1) << "/" << c.start.value_or(-1);
    }
}

TEST(BoardHazards, ARandomBombNeverGoesWhereIceOnceWasOrALockOrCrossIs) {
    BoardLevel level = boardLevel(QStringLiteral("g1 l1 c1 / 1 1 1"), QStringLiteral("R"));
    level.bombrandom_definition = 9;
    level.bombrandom_turn = 1;
    BoardHarness h(level);
    h.chain({{0, 0}, {0, 1}}); // the ice breaks; its dead record still keeps bombs away
    for (int move = 0; move < 6; ++move)
        h.chain({{1, 1}, {2, 1}});
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(h.board.getBlockByIndex(col, 0, RecordKind::Bomb), -1) << col;
}

TEST(BoardHazards, ARandomBombCanComeOnEveryCellOfTheLargestBoard) {
    // 80 cells: the blocks' places in their list run past one 64-bit word.
    QStringList rows;
    for (int row = 0; row < BoardLevel::MAX_ROWS; ++row) {
        QStringList cells;
        for (int col = 0; col < BoardLevel::MAX_COLS; ++col)
            cells << QStringLiteral("1");
        rows << cells.join(u' ');
    }
    BoardLevel level = boardLevel(rows.join(QStringLiteral(" / ")), QStringLiteral("R"));
    level.bombrandom_definition = 9;
    level.bombrandom_turn = 1;
    const std::size_t cells = std::size_t(BoardLevel::MAX_COLS * BoardLevel::MAX_ROWS);
    std::set<std::pair<int, int>> hit;
    for (std::uint64_t seed = 1; seed <= 2000 && hit.size() < cells; ++seed) {
        BoardHarness h(level, seed);
        h.chain({{0, BoardLevel::MAX_ROWS - 1}, {1, BoardLevel::MAX_ROWS - 1}});
        int bombs = 0; // one a move (a bomb on a chained cell is defused at once)
        for (const BoardRecord& r : h.board.blocks())
            if (r.kind == RecordKind::Bomb) {
                hit.emplace(r.col, r.row);
                ++bombs;
            }
        ASSERT_EQ(bombs, 1) << seed;
    }
    EXPECT_EQ(hit.size(), cells);
}

TEST(BoardHazards, FireSpreadsOneCellPerGroupAndNotFromAGroupThatLostAFire) {
    // Two fire groups: (3,0) far from the move, (0,2) next to it.
    BoardHarness h(
        boardLevel(QStringLiteral("color-2 color-2 color-0 fire / color-1 color-1 color-0 color-0 / "
                                  "fire color-2 color-2 color-1")));
    h.chain({{1, 2}, {2, 2}}); // puts out the fire at (0,2)
    int fires = 0;
    for (const BoardRecord& r : h.board.blocks())
        fires += r.kind == RecordKind::Fire && r.live();
    EXPECT_EQ(fires, 2); // (3,0) spread once, (0,2) is out
    EXPECT_EQ(h.board.fireBlockGroups().size(), 1u);
    EXPECT_EQ(h.sounds().count(QStringLiteral("burn")), 1);
    // The group that spread holds both its fires and is clear for the next move.
    EXPECT_EQ(h.board.fireBlockGroups()[0].blocks.size(), 2u);
    EXPECT_FALSE(h.board.fireBlockGroups()[0].blocksRemoved);
}

TEST(BoardHazards, FireNeverSpreadsOntoALockAnAnchorAnotherFireOrDiagonally) {
    // The fires at (1,1) and (2,1) may reach (2,0) and (2,2) only; the moves are made in
    // column 4, beyond a column without cells.
    BoardHarness h(
        boardLevel(QStringLiteral("1 l1 1 0 1 / ank fire fire 0 1 / 1 l2 1 0 1"), QStringLiteral("R")));
    for (int move = 0; move < 4; ++move)
        h.chain({{4, 1}, {4, 2}});
    std::vector<std::pair<int, int>> burning;
    for (const BoardRecord& r : h.board.blocks())
        if (r.kind == RecordKind::Fire && r.live()) burning.emplace_back(r.col, r.row);
    std::sort(burning.begin(), burning.end());
    EXPECT_EQ(burning, (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST(BoardHazards, FireUnderAChainedNeighbourGoesOutWithItsBlock) {
    BoardHarness h(boardLevel(sides(QStringLiteral("fire_color-0"))));
    h.chain({{2, 0}, {2, 1}}); // green beside the fire at (3,0)
    EXPECT_EQ(h.board.getBlockByIndex(3, 0, RecordKind::Fire, true), -1);
    EXPECT_TRUE(h.board.fireBlockGroups().empty());
}

} // namespace
