// Lookups by cell and the geometry views are placed by, and the move test against the rule it
// stands for, on boards played for a while.
#include "support/BoardHarness.h"

#include "core/Config.h"

#include <gtest/gtest.h>

using testsupport::BoardHarness;
using testsupport::boardLevel;

namespace {

TEST(BoardLookup, CellLookupsGiveTheRecordsOfTheirKindInNeighbourOrder) {
    // (1,1) holds a lock and a colour shift; ice lies right, left and above it, fire below.
    BoardHarness h(boardLevel(QStringLiteral("1 g1 1 / g2 l1_cs g3 / porte-1 fire porta-1")));
    const PlayingField& b = h.board;
    const auto ice = b.getAllNeighbours(RecordKind::Ice, 1, 1);
    ASSERT_EQ(ice.size(), 3u);
    EXPECT_EQ(b.record(ice[0]).col, 2); // right, left, then above
    EXPECT_EQ(b.record(ice[1]).col, 0);
    EXPECT_EQ(b.record(ice[2]).row, 0);
    EXPECT_TRUE(b.getAllNeighbours(RecordKind::Ice, 1, 1, true).size() == 3u);
    EXPECT_EQ(b.getAllNeighbours(RecordKind::Fire, 1, 1).size(), 1u);

    const std::vector<int> movable = b.getBlocksByIndex(1, 1);
    ASSERT_EQ(movable.size(), 3u); // the lock, the colour shift and the block, in list order
    EXPECT_EQ(b.record(movable[0]).kind, RecordKind::Lock);
    EXPECT_EQ(b.record(movable[1]).kind, RecordKind::Colorshift);
    EXPECT_EQ(b.record(movable[2]).kind, RecordKind::Default);
    EXPECT_TRUE(b.getBlocksByIndex(1, 2, true, false).size() == 2u); // fire and its hidden block

    EXPECT_GE(b.hasPortalentry(0, 2), 0);
    EXPECT_EQ(b.hasPortalexit(0, 2), -1);
    EXPECT_EQ(b.getPortalentry(1), b.hasPortalentry(0, 2));
    EXPECT_EQ(b.getPortalentry(2), -1);
    EXPECT_EQ(b.getBlockByIndex(5, 5), -1);
    EXPECT_EQ(b.getBlockByIndex(-1, 0), -1);

    const int a = b.getBlockByIndex(0, 0), right = b.getBlockByIndex(1, 0),
              diagonal = b.getBlockByIndex(1, 1);
    EXPECT_TRUE(b.areBlocksNeighbours(a, right));
    EXPECT_FALSE(b.areBlocksNeighbours(a, diagonal));
    EXPECT_FALSE(b.areBlocksNeighbours(a, a));
}

TEST(BoardLookup, ViewsArePlacedAtTheCellOrHalfASpacingBeforeIt) {
    Config& config = *Config::getInstance();
    const double width = config.stageWidth(), height = config.stageHeight();
    config.updateMetrics(640 * 1.3, height); // size 72.8, spacing 31.2, pitch 104
    BoardHarness h(boardLevel(QStringLiteral("1 1 / g1 l1")));
    config.updateMetrics(width, height);
    const PlayingField& b = h.board;
    EXPECT_EQ(b.pitch(), 104);
    const auto block = b.geometry(b.record(b.getBlockByIndex(1, 1)));
    EXPECT_DOUBLE_EQ(block.x, 104);
    EXPECT_DOUBLE_EQ(block.y, 104);
    EXPECT_DOUBLE_EQ(block.size, 56 * 1.3);
    const auto lock = b.geometry(b.record(b.getBlockByIndex(1, 1, RecordKind::Lock)));
    EXPECT_DOUBLE_EQ(lock.x, 104);
    EXPECT_DOUBLE_EQ(lock.size, 80 * 1.3);
    const auto ice = b.geometry(b.record(b.getBlockByIndex(0, 1, RecordKind::Ice)));
    EXPECT_DOUBLE_EQ(ice.x, -12 * 1.3);
    EXPECT_DOUBLE_EQ(ice.y, 104 - 12 * 1.3);
}

// A move exists when some live block on a cell that may start a chain has a neighbour that may
// join it: the rule the fast test must give, read from the records themselves.
bool movesByRule(const PlayingField& b) {
    for (int row = 0; row < b.rows(); ++row)
        for (int col = 0; col < b.cols(); ++col) {
            const int block = b.getBlockByIndex(col, row, RecordKind::Default, true);
            if (block >= 0 && b.isBlockSelectable(col, row) && b.hasUsableNeighbour(block)) return true;
        }
    return false;
}

TEST(BoardLookup, TheMoveTestAgreesWithItsRuleOnBoardsPlayedForAWhile) {
    const QStringList open = {"1",   "1",  "1",     "1",       "g1",   "c1", "l1", "o1",    "wc",   "fire",
                              "ank", "cs", "b-1-0", "chain-t", "wass", "0",  "2",  "l2_wc", "c2_wc"};
    // Crowded boards, where often nothing may start or join a chain.
    const QStringList crowded = {"1",    "c1",  "c2",    "l1",    "l2",     "o2",
                                 "fire", "ank", "l1_wc", "c1_wc", "chain-b"};
    int checked = 0, withoutMove = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Config::getInstance()->seed(seed);
        const QStringList& tokens = seed % 2 ? open : crowded;
        QStringList rows;
        for (int row = 0; row < 6; ++row) {
            QStringList cells;
            for (int col = 0; col < 6; ++col)
                cells << tokens[Config::getInstance()->randomRange(0, int(tokens.size()) - 1)];
            rows << cells.join(u' ');
        }
        BoardLevel level = boardLevel(rows.join(QStringLiteral(" / ")), QStringLiteral("BGRY"));
        level.bombrandom_definition = 2;
        level.bombrandom_turn = 2;
        level.wildcard_turnlimit = 3;
        BoardHarness h(level, seed);
        for (int move = 0; move < 8; ++move) {
            ASSERT_EQ(h.board.areMovesPossible(), movesByRule(h.board))
                << "seed " << seed << " move " << move << "\n"
                << h.text();
            ++checked;
            withoutMove += !movesByRule(h.board);
            // Play the first pair the rule finds, or tap when there is none.
            bool played = false;
            for (int row = 0; row < h.board.rows() && !played; ++row)
                for (int col = 0; col < h.board.cols() && !played; ++col) {
                    const int a = h.board.getBlockByIndex(col, row, RecordKind::Default, true);
                    if (a < 0 || !h.board.isBlockSelectable(col, row)) continue;
                    for (auto [dc, dr] :
                         {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                        const std::size_t before = h.resolves.size();
                        h.chain({{col, row}, {col + dc, row + dr}});
                        if (h.resolves.size() > before) {
                            played = true;
                            break;
                        }
                    }
                }
            if (!played) h.tap(0, 0);
        }
    }
    EXPECT_EQ(checked, 320);
    EXPECT_GT(withoutMove, 0) << "some boards should have had no move";
}

// The move test reads a row of codes at once: every board size, a pair at every place (the last
// column and the last row too), and two cells of one colour that meet only across a row's end.
TEST(BoardLookup, TheMoveTestFindsEachPairOnEveryBoardSizeAndNoneAcrossARowsEnd) {
    auto layout = [](int cols, int rows, int same, int as) {
        QStringList lines;
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            for (int col = 0; col < cols; ++col) {
                const int cell = row * cols + col;
                // No two neighbours share a colour: right is one on, below two on (of five).
                const int color = ((cell == same ? as % cols + 2 * (as / cols) : col + 2 * row) % 5);
                cells << QStringLiteral("color-%1").arg(color);
            }
            lines << cells.join(u' ');
        }
        return lines.join(QStringLiteral(" / "));
    };
    int boards = 0;
    for (int cols = 1; cols <= BoardLevel::MAX_COLS; ++cols)
        for (int rows : {1, 2, BoardLevel::MAX_ROWS}) {
            const int cells = cols * rows;
            EXPECT_FALSE(BoardHarness(boardLevel(layout(cols, rows, -1, 0), QStringLiteral("BGRYV")))
                             .board.areMovesPossible())
                << cols << " by " << rows;
            // One cell takes the colour of another: its right neighbour, the one below, or the
            // next in memory across the row's end.
            for (int cell = 0; cell < cells; ++cell)
                for (int other : {cell + 1, cell + cols}) {
                    if (other >= cells || other == cell) continue;
                    BoardHarness h(boardLevel(layout(cols, rows, cell, other), QStringLiteral("BGRYV")));
                    ASSERT_EQ(h.board.areMovesPossible(), movesByRule(h.board))
                        << cols << " by " << rows << ", cell " << cell << " as " << other << "\n"
                        << h.text();
                    ++boards;
                }
        }
    EXPECT_GT(boards, 500);
}

} // namespace
