// Resolving a move: blocks leave in chain order and the special cells on and around each react;
// what counts for the goals is reported in the order it happened.
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

using testsupport::boardColor;
using testsupport::BoardHarness;
using testsupport::boardLevel;
using Kind = ResolveEntry::Kind;

namespace {

std::vector<Kind> kinds(const BoardHarness& h) {
    std::vector<Kind> out;
    for (const auto& r : h.resolves)
        for (const ResolveEntry& e : r.entries)
            out.push_back(e.kind);
    return out;
}

int count(const BoardHarness& h, Kind kind) {
    int n = 0;
    for (Kind k : kinds(h))
        n += k == kind;
    return n;
}

TEST(BoardResolve, ALoopTakesEveryFreeBlockOfItsColourWhileLockedAndCrossedOnesStay) {
    // A red square and a free red at (4,0); a red under a lock, one under a cross, one under fire.
    BoardHarness h(boardLevel(QStringLiteral("color-2 color-2 color-0 color-1 color-2 / "
                                             "color-2 color-2 l1_color-1 l2_color-2 color-0 / "
                                             "color-0 c2_color-2 color-1 color-0 fire_color-2")));
    h.chain({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // Five reds leave; the crossed one stays while its cross breaks; the locked one stays; the
    // lock beside the square loses one layer, though two taken reds touch it.
    EXPECT_EQ(count(h, Kind::Block), 5);
    EXPECT_EQ(count(h, Kind::Cross), 1);
    EXPECT_EQ(count(h, Kind::Lock), 0);
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 2), QStringLiteral("R"));
    EXPECT_EQ(BoardHarness::cellText(h.board, 3, 1), QStringLiteral("Rl2"));
    EXPECT_EQ(BoardHarness::cellText(h.board, 2, 1), QStringLiteral("Gl2"));
    EXPECT_EQ(BoardHarness::cellText(h.board, 4, 2), QStringLiteral("Rf"));
}

TEST(BoardResolve, ACrossKeepsItsBlockWhenItBreaks) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 c2_color-2 color-0 / color-0 color-0 color-0")));
    h.chain({{0, 0}, {1, 0}});
    ASSERT_EQ(h.resolves.size(), 1u);
    ASSERT_EQ(h.resolves[0].entries.size(), 2u);
    EXPECT_EQ(h.resolves[0].entries[0].kind, Kind::Block);
    EXPECT_EQ(h.resolves[0].entries[0].col, 0);
    EXPECT_EQ(h.resolves[0].entries[1].kind, Kind::Cross);
    EXPECT_EQ(h.resolves[0].entries[1].col, 1);
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 0), QStringLiteral("R"));
}

TEST(BoardResolve, OverlaysTakeTheirNumberOfMovesOneLayerAMove) {
    struct Case {
        const char* overlay; // on (1,0), next to or under the chain
        bool onTheChain;     // the overlay's own block is chained (ice, cross) or a neighbour is
        int moves;
        Kind entry;
    };
    const Case cases[] = {
        {"g1", true, 1, Kind::Ice},   {"g3", true, 3, Kind::Ice},       {"g4", true, 4, Kind::Ice},
        {"c2", true, 1, Kind::Cross}, {"c1", true, 2, Kind::Cross},     {"l2", false, 1, Kind::Lock},
        {"l1", false, 2, Kind::Lock}, {"o1", false, 1, Kind::Obstacle}, {"o2", false, 2, Kind::Obstacle},
    };
    for (const Case& c : cases) {
        // All red: (0,0) and (0,1) are chained each move; the overlay's cell is (1,0).
        const QString overlay = QString::fromLatin1(c.overlay);
        BoardHarness h(boardLevel(QStringLiteral("1 %1 / 1 1").arg(overlay), QStringLiteral("R")));
        for (int move = 1; move <= c.moves; ++move) {
            EXPECT_EQ(count(h, c.entry), 0) << c.overlay << " before move " << move;
            if (c.onTheChain)
                h.chain({{0, 0}, {1, 0}});
            else
                h.chain({{0, 0}, {0, 1}});
        }
        EXPECT_EQ(count(h, c.entry), 1) << c.overlay;
    }
}

TEST(BoardResolve, AnOverlayBetweenTwoChainedBlocksLosesOneLayerOnly) {
    BoardHarness h(boardLevel(QStringLiteral("1 1 1 / 1 o2 1 / 1 l1 1"), QStringLiteral("R")));
    h.chain({{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}});
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 1), QStringLiteral(".o1"));
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 2), QStringLiteral("Rl2"));
    EXPECT_EQ(h.sounds().count(QStringLiteral("steine")), 1);
    EXPECT_EQ(h.sounds().count(QStringLiteral("eis")), 1);
}

TEST(BoardResolve, AChainRockBreaksOnlyFromItsMarkedSide) {
    // The rock at (1,1) breaks from below; the chain passes it on every side.
    struct Case {
        std::vector<std::pair<int, int>> chain;
        bool breaks;
    };
    const Case cases[] = {
        {{{0, 2}, {1, 2}}, true},  // (1,2) lies below the rock
        {{{0, 0}, {1, 0}}, false}, // above
        {{{0, 0}, {0, 1}}, false}, // left
        {{{2, 0}, {2, 1}}, false}, // right
    };
    for (const Case& c : cases) {
        BoardHarness h(boardLevel(QStringLiteral("1 1 1 / 1 chain-b 1 / 1 1 1"), QStringLiteral("R")));
        h.chain(c.chain);
        EXPECT_EQ(h.board.getBlockByIndex(1, 1, RecordKind::Chain, true) < 0, c.breaks);
        EXPECT_EQ(h.eventsOf(BoardEvent::Type::ChainShaken).size(), c.breaks ? 0u : 1u);
        EXPECT_EQ(h.sounds().contains(QStringLiteral("steine")), c.breaks);
        // Breaking a rock or putting fire out counts for no goal.
        for (Kind k : kinds(h))
            EXPECT_EQ(k, Kind::Block);
    }
}

TEST(BoardResolve, ThreeIceLayersBreakingInOneMoveSoundOnce) {
    BoardHarness h(boardLevel(QStringLiteral("g2 g3 g1 1"), QStringLiteral("R")));
    h.chain({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(h.sounds().count(QStringLiteral("glas")), 1);
    EXPECT_EQ(h.text(), "Rg1 Rg2 R R");
}

TEST(BoardResolve, ObstacleAndLockEntriesNameTheChainedBlocksCell) {
    BoardHarness h(boardLevel(QStringLiteral("1 1 / o1 l2"), QStringLiteral("R")));
    h.chain({{0, 0}, {1, 0}});
    ASSERT_EQ(h.resolves.size(), 1u);
    const auto& e = h.resolves[0].entries;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].kind, Kind::Obstacle);
    EXPECT_EQ(std::pair(e[1].col, e[1].row), std::pair(0, 0));
    EXPECT_EQ(e[3].kind, Kind::Lock);
    EXPECT_EQ(std::pair(e[3].col, e[3].row), std::pair(1, 0));
}

TEST(BoardResolve, FireBesideAChainIsPutOutWithItsBlockAndCountsNothing) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 color-2 fire_color-0 / color-0 color-1 color-0")));
    const int hidden = h.board.getBlockByIndex(2, 0);
    const int firstId = h.board.record(hidden).id;
    h.chain({{0, 0}, {1, 0}});
    EXPECT_EQ(kinds(h), (std::vector<Kind>{Kind::Block, Kind::Block}));
    // The cell was emptied before the refill came: its block has a new view now.
    EXPECT_NE(h.board.record(hidden).id, firstId);
    EXPECT_FALSE(h.board.record(hidden).isHidden);
    EXPECT_TRUE(h.board.fireBlockGroups().empty());
}

TEST(BoardResolve, BlockEntriesCarryTheChainsColourAndWildcardsAloneReportWhite) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 wc color-2 / wc wc color-0")));
    h.chain({{0, 0}, {1, 0}, {2, 0}});
    for (const ResolveEntry& e : h.resolves.at(0).entries)
        EXPECT_EQ(e.color, boardColor('R'));
    BoardHarness white(boardLevel(QStringLiteral("color-2 color-1 / wc wc")));
    white.chain({{0, 1}, {1, 1}});
    for (const ResolveEntry& e : white.resolves.at(0).entries)
        EXPECT_EQ(e.color, BlockKind::WILDCARD_COLOR);
}

TEST(BoardResolve, WaterFloodsTheWholeChainThatStartsBesideItAndOnlyTheLastBlockOfOneEndingThere) {
    BoardHarness from(boardLevel(QStringLiteral("wass 1 1 1 / 1 1 1 1"), QStringLiteral("R")));
    from.clear();
    from.chain({{1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(count(from, Kind::Water), 3);
    EXPECT_EQ(from.text(), "R~ R~ R~ R~\nR R R R");

    BoardHarness to(boardLevel(QStringLiteral("1 1 1 wass / 1 1 1 1"), QStringLiteral("R")));
    to.clear();
    to.chain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(count(to, Kind::Water), 1);
    EXPECT_EQ(to.text(), "R R R~ R~\nR R R R");
    // The water grew from the right into (2,0).
    const auto tiles = to.eventsOf(BoardEvent::Type::WaterTile);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(to.board.record(tiles[0].index).direction, 'l');
}

} // namespace
