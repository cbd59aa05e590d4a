// Chains by cell: what may start and join, the wildcard colour rule, going back, loops, armed
// boosts, hints, the move test and whether a start board can ever take a move.
#include "support/BoardHarness.h"

#include "core/Config.h"

#include <gtest/gtest.h>

using testsupport::BoardHarness;
using testsupport::boardLevel;
using Type = BoardEvent::Type;

namespace {

TEST(BoardChain, CellFeaturesDecideWhetherABlockMayStartOrJoinAChain) {
    struct Case {
        const char* feature;
        bool starts;
        bool joins;
    };
    const Case cases[] = {
        {"1", true, true},      {"g2", true, true},    {"c1", false, true},   {"l1", false, false},
        {"fire", false, false}, {"ank", false, false}, {"b-3-0", true, true},
    };
    for (const Case& c : cases) {
        const QString cell = QString::fromLatin1(c.feature) + QStringLiteral("_color-2");
        BoardHarness h(boardLevel(cell + QStringLiteral(" color-2 color-0")));
        h.board.onTouchBeginn(0, 0);
        h.board.onTouchMoved(1, 0);
        EXPECT_EQ(h.board.connections().size(), c.starts ? 2u : 1u) << c.feature; // a slide starts at (1,0)
        h.board.onTouchEnded();

        BoardHarness back(boardLevel(cell + QStringLiteral(" color-2 color-0")));
        back.board.onTouchBeginn(1, 0);
        back.board.onTouchMoved(0, 0);
        EXPECT_EQ(back.board.connections().size(), c.joins ? 2u : 1u) << c.feature;
    }
}

TEST(BoardChain, AWildcardTakesTheChainsColourAndOnlyThatColourFollowsIt) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 wc color-0 / color-1 color-2 color-1")));
    h.board.onTouchBeginn(0, 0);
    h.board.onTouchMoved(1, 0);
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 0), QStringLiteral("r"));
    h.board.onTouchMoved(2, 0); // blue may not follow a wildcard showing red
    EXPECT_EQ(h.board.connections().size(), 2u);
    h.board.onTouchMoved(1, 1); // red may
    EXPECT_EQ(h.board.connections().size(), 3u);
    h.board.onTouchEnded();
    ASSERT_EQ(h.resolves.size(), 1u);
    for (const ResolveEntry& e : h.resolves[0].entries)
        EXPECT_EQ(e.color, testsupport::boardColor('R'));
}

TEST(BoardChain, WhiteWildcardsTakeTheColourOfTheFirstBlockThatFollowsThem) {
    BoardHarness h(boardLevel(QStringLiteral("wc wc color-1 / color-0 color-2 color-0")));
    h.board.onTouchBeginn(0, 0);
    h.board.onTouchMoved(1, 0);
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 0), QStringLiteral("W")); // white onto white stays white
    const auto lines = h.eventsOf(Type::LineAdded);
    ASSERT_EQ(lines.size(), 1u);
    h.clear();
    h.board.onTouchMoved(2, 0);
    EXPECT_EQ(BoardHarness::cellText(h.board, 0, 0), QStringLiteral("g"));
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 0), QStringLiteral("g"));
    const auto recolored = h.eventsOf(Type::LineRecolored);
    ASSERT_EQ(recolored.size(), 1u);
    EXPECT_EQ(recolored[0].id, lines[0].id);
    EXPECT_EQ(recolored[0].color, testsupport::boardColor('G'));
    h.board.onTouchEnded();
    ASSERT_EQ(h.resolves.size(), 1u);
    EXPECT_EQ(h.resolves[0].entries.size(), 3u);
}

TEST(BoardChain, GoingBackFromAWildcardShowsItWhiteAndUnselectedAgain) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 wc / color-0 color-1")));
    h.board.onTouchBeginn(0, 0);
    h.board.onTouchMoved(1, 0);
    const int wildcard = h.board.getBlockByIndex(1, 0);
    h.clear();
    h.board.onTouchMoved(0, 0);
    EXPECT_EQ(h.board.connections(), std::vector<int>{h.board.getBlockByIndex(0, 0)});
    EXPECT_EQ(BoardHarness::cellText(h.board, 1, 0), QStringLiteral("W"));
    const auto unselected = h.eventsOf(Type::BlockUnselected);
    ASSERT_EQ(unselected.size(), 1u);
    EXPECT_EQ(unselected[0].index, wildcard);
    EXPECT_EQ(h.eventsOf(Type::LineRemoved).size(), 1u);
}

TEST(BoardChain, ASquareClosesALoopThatOnlyGoingBackOpens) {
    BoardHarness h(boardLevel(
        QStringLiteral("color-2 color-2 color-2 / color-2 color-2 color-0 / color-0 color-1 color-2")));
    const int a = h.board.getBlockByIndex(0, 0);
    h.board.onTouchBeginn(0, 0);
    h.board.onTouchMoved(1, 0);
    h.board.onTouchMoved(1, 1);
    h.board.onTouchMoved(0, 1);
    h.clear();
    h.board.onTouchMoved(0, 0);
    EXPECT_TRUE(h.board.circularConnectionActive());
    EXPECT_EQ(h.sounds(), (QStringList{"4erblock", "sound-markieren"}));
    // Every red block of the board pulses, not only those of the loop.
    int pulses = 0;
    for (const BoardEvent& e : h.eventsOf(Type::Pulse))
        pulses += h.board.colorOf(h.board.record(e.index)) == testsupport::boardColor('R');
    EXPECT_GE(pulses, 6);
    EXPECT_EQ(h.board.connections().size(), 5u);

    h.board.onTouchMoved(2, 0); // once closed, nothing but going back changes the chain
    EXPECT_EQ(h.board.connections().size(), 5u);
    h.clear();
    h.board.onTouchMoved(0, 1); // back onto D: open again, A stays selected
    EXPECT_FALSE(h.board.circularConnectionActive());
    EXPECT_EQ(h.board.connections().size(), 4u);
    for (const BoardEvent& e : h.eventsOf(Type::BlockUnselected))
        EXPECT_NE(e.index, a);
    h.board.onTouchMoved(0, 0);
    EXPECT_TRUE(h.board.circularConnectionActive());
    h.board.onTouchEnded();
    // The loop takes every red block: the four of the square and the two others.
    ASSERT_FALSE(h.resolves.empty());
    int reds = 0;
    for (const ResolveEntry& e : h.resolves.back().entries)
        reds += e.kind == ResolveEntry::Kind::Block;
    EXPECT_EQ(reds, 6);
}

TEST(BoardChain, MovesThatAreNotANeighbourOrTheBlockBeforeChangeNothing) {
    // A chain of three reds in an L; then: a diagonal block, the last block itself, the first.
    BoardHarness h(boardLevel(
        QStringLiteral("color-2 color-2 color-0 / color-0 color-2 color-2 / color-0 color-0 color-2")));
    h.board.onTouchBeginn(0, 0);
    h.board.onTouchMoved(1, 0);
    h.board.onTouchMoved(1, 1);
    for (auto [col, row] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{0, 0}}) {
        h.board.onTouchMoved(col, row);
        EXPECT_EQ(h.board.connections().size(), 3u) << col << "," << row;
    }
    h.board.onTouchMoved(1, 0); // the block before the last: going back
    EXPECT_EQ(h.board.connections().size(), 2u);
}

TEST(BoardChain, GoingBackToOneBlockMakesTheLiftATapThatUsesNoTurn) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 color-2 color-0 / color-1 color-0 color-2")));
    const std::string before = h.text();
    h.board.onTouchBeginn(0, 0);
    h.board.onTouchMoved(1, 0);
    h.board.onTouchMoved(0, 0);
    EXPECT_EQ(h.board.connections().size(), 1u);
    h.clear();
    h.board.onTouchEnded();
    EXPECT_EQ(h.text(), before);
    EXPECT_TRUE(h.resolves.empty());
    EXPECT_EQ(h.level.turns_count, 0);
    EXPECT_EQ(h.steps(), (QStringList{"checkForMovableBlocks", "startShowhints"}));
    EXPECT_FALSE(h.board.isProcessing());
}

TEST(BoardChain, TouchesAreIgnoredWhileThePlayIsOver) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 color-2")));
    h.won = true;
    h.chain({{0, 0}, {1, 0}});
    EXPECT_TRUE(h.resolves.empty());
    EXPECT_EQ(h.text(), "R R");
}

TEST(BoardChain, ArmedBoostsResolveTheirBlocksOnATapAndEndBoostModeEitherWay) {
    struct Case {
        BoardBoost boost;
        int col, row;
        int removed; // block entries
    };
    // B B R / R o1 R / B R B : tap (0,0)
    const Case cases[] = {
        {BoardBoost::Eraser, 0, 0, 1},      {BoardBoost::Shot, 0, 0, 5},   {BoardBoost::Colorburst, 0, 0, 4},
        {BoardBoost::Chargebonus, 0, 0, 0}, {BoardBoost::Eraser, 1, 1, 0},
    };
    for (const Case& c : cases) {
        BoardHarness h(boardLevel(
            QStringLiteral("color-0 color-0 color-2 / color-2 o1 color-2 / color-0 color-2 color-0"),
            QStringLiteral("BR")));
        h.board.activateBoost(c.boost);
        h.board.onTouchMoved(2, 2); // a slide does nothing while a boost is armed
        h.board.onTouchBeginn(c.col, c.row);
        int removed = 0;
        for (const auto& r : h.resolves)
            for (const ResolveEntry& e : r.entries)
                removed += e.kind == ResolveEntry::Kind::Block;
        EXPECT_EQ(removed, c.removed) << boardBoostName(c.boost);
        EXPECT_EQ(h.boostsCancelled, 1) << boardBoostName(c.boost);
        EXPECT_EQ(h.board.activeBoost(), BoardBoost::None);
        EXPECT_EQ(h.level.turns_count, c.removed ? 1 : 0) << boardBoostName(c.boost);
    }
}

TEST(BoardChain, HintsFollowTheLevelsDifficultyAndNeverShowOnLevelSix) {
    struct Case {
        int id;
        const char* difficulty;
        int stars;
        bool hints;
    };
    const Case cases[] = {
        {1, "leicht", 3, true}, {1, "mittel", 0, false}, {1, "", 0, true},
        {1, "null", 1, false},  {6, "leicht", 0, false},
    };
    auto& clock = timekeeping::Clock::instance();
    clock.useManual();
    for (const Case& c : cases) {
        BoardLevel level = boardLevel(QStringLiteral("color-2 color-2 / color-2 color-2"));
        level.id = c.id;
        level.difficulty = QString::fromLatin1(c.difficulty);
        level.stars_earned = c.stars;
        level.stars_max = 3;
        BoardHarness h(level);
        clock.advance(20000);
        EXPECT_TRUE(h.eventsOf(Type::HintShown).empty()) << "no hint before the first sequence";
        h.tap(0, 0);
        clock.advance(5999);
        EXPECT_TRUE(h.eventsOf(Type::HintShown).empty());
        clock.advance(1);
        EXPECT_EQ(h.eventsOf(Type::HintShown).size(), c.hints ? 1u : 0u) << c.id << " " << c.difficulty;
        clock.advance(6000);
        EXPECT_EQ(h.eventsOf(Type::HintShown).size(), c.hints ? 2u : 0u) << "the hint repeats every 6 s";
    }
    clock.cancelAll();
    clock.useReal();
}

TEST(BoardChain, TheHintSquareIsFoundFromItsTopLeftBlockOnly) {
    BoardHarness h(boardLevel(QStringLiteral("color-0 color-2 color-2 / color-1 color-2 color-2")));
    EXPECT_EQ(h.board.getNeighbourGroupBlocks(h.board.getBlockByIndex(1, 0)),
              (std::vector<int>{h.board.getBlockByIndex(2, 0), h.board.getBlockByIndex(2, 1),
                                h.board.getBlockByIndex(1, 1)}));
    EXPECT_TRUE(h.board.getNeighbourGroupBlocks(h.board.getBlockByIndex(2, 0)).empty()); // last column
    EXPECT_TRUE(h.board.getNeighbourGroupBlocks(h.board.getBlockByIndex(1, 1)).empty()); // last row
}

TEST(BoardChain, AWildcardCountsAsAMoveOnlyWhereItCanJoinAChain) {
    struct Case {
        const char* layout;
        bool move;
    };
    const Case cases[] = {
        {"l1_wc color-0 / color-1 color-2", false}, // locked: it can neither start nor join
        {"wc color-0 / color-1 color-2", true},     // free beside any block
        {"c1_wc l1_color-0 / l1_color-1 color-2",
         false}, // under a cross it could join, but nothing starts beside it
        {"c1_wc color-0 / color-1 color-2", true}, // blue may start and join it
        {"color-2 color-0 / color-1 color-2", false},
        {"color-2 color-2 / color-1 color-0", true},
        {"c1_color-2 c1_color-2 / color-1 color-0", false}, // neither may start
    };
    for (const Case& c : cases) {
        BoardHarness h(boardLevel(QString::fromLatin1(c.layout), QStringLiteral("BGR")));
        EXPECT_EQ(h.board.areMovesPossible(), c.move) << c.layout;
    }
}

TEST(BoardChain, AStartBoardIsPlayableOnlyWhereTwoTouchingBlocksCouldEverMakeAMove) {
    const std::string noCell = "the board has no cell";
    const std::string noMove =
        "no block that may start a chain touches one that may join it, so no colours ever give a move";
    struct Case {
        const char* layout;
        const std::string& fault;
    };
    const std::string none;
    const Case cases[] = {
        {"0 0 / 0 0", noCell},
        {"1", noMove},                     // one cell
        {"wc", noMove},                    // a wildcard alone has no partner
        {"o1 o2 / o1 o1", noMove},         // obstacles break only beside a move
        {"fire fire / fire fire", noMove}, // fire is put out only by a move beside it
        {"chain-l chain-r", noMove},       // chain rocks break only from a move
        {"2 2", noMove},                   // empty cells fill only after a move
        {"1 0 1", noMove},                 // no cell between them
        {"1 o1 / o1 1", noMove},           // diagonal blocks do not touch
        {"1 l1", noMove},                  // a lock neither starts nor joins
        {"ank 1", noMove},                 // nor does an anchor
        {"c1 c1", noMove},                 // a cross joins but never starts
        {"1 1", none},
        {"1 / 1", none},
        {"color-0 color-1", none}, // no move now, but recolouring can give one
        {"c1 1", none},            // the free block starts, the crossed one joins
        {"g3 1", none},
        {"wc 1", none},
        {"fire o1 / 1 1", none},
    };
    for (const Case& c : cases) {
        BoardHarness h(boardLevel(QString::fromLatin1(c.layout), QStringLiteral("BG")));
        EXPECT_EQ(h.board.playableFault().toStdString(), c.fault) << c.layout;
    }
    BoardLevel empty = boardLevel(QStringLiteral("1"));
    empty.playingfield.clear();
    EXPECT_EQ(BoardHarness(empty).board.playableFault().toStdString(), noCell);
}

TEST(BoardChain, TheStartBoardIsJudgedOnTheSideWithoutDrawingFromTheRandomSource) {
    BoardLevel level = boardLevel(QStringLiteral("1 1 1 / 1 1 1"), QStringLiteral("BGRYV"));
    level.wildcard_startrng = 2;
    Config& random = *Config::getInstance();
    random.seed(9);
    const std::uint64_t next = random.generator()();
    random.seed(9);
    EXPECT_EQ(PlayingField::startFault(level, random, timekeeping::Clock::instance()), QString());
    EXPECT_EQ(random.generator()(), next) << "the play's own board is drawn as if none was set up before";
    // The board a play starts with decides, as set-up chooses it: a saved board before the layout.
    level.playingfield_current = QStringLiteral(R"([["1","0","1"]])");
    EXPECT_FALSE(PlayingField::startFault(level, random, timekeeping::Clock::instance()).isEmpty());
    level.stars_earned = 1;
    level.playingfield_current.clear();
    level.playingfield2 = testsupport::boardLayout(QStringLiteral("o1 1"));
    EXPECT_FALSE(PlayingField::startFault(level, random, timekeeping::Clock::instance()).isEmpty());
}

} // namespace
