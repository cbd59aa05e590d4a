// The turn sequence after a move: its steps and waits, gravity through holes and past fixed
// cells, portals, anchors, colour shifts, the refill with its spawns, the dead-board rule, and
// replays.
#include "support/BoardHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using testsupport::BoardHarness;
using testsupport::boardLevel;
using Type = BoardEvent::Type;

namespace {

// The first two touching blocks of one colour that may start and join a chain, or none.
std::vector<std::pair<int, int>> firstPair(const PlayingField& board) {
    for (int row = 0; row < board.rows(); ++row)
        for (int col = 0; col < board.cols(); ++col) {
            const int a = board.getBlockByIndex(col, row, RecordKind::Default, true);
            if (a < 0 || !board.isBlockSelectable(col, row)) continue;
            for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                const int b = board.getBlockByIndex(col + dc, row + dr, RecordKind::Default, true);
                if (b >= 0 && board.isBlockConnectable(col + dc, row + dr) &&
                    board.colorOf(board.record(a)) == board.colorOf(board.record(b)))
                    return {{col, row}, {col + dc, row + dr}};
            }
        }
    return {};
}

// A small board with a cell of nearly every kind, spawns and random bombs.
BoardLevel busyLevel() {
    BoardLevel level =
        boardLevel(QStringLiteral("porta-1 1 g2 1 ank / 1 cs fire 1 1 / wass 1 0 l1 1 / 1 o2 1 1 porte-1 / "
                                  "b-2-0 1 c1 chain-t 1"),
                   QStringLiteral("BGRY"));
    level.bonus_chance = 20;
    level.colorshift_amount = 2;
    level.anker_turnlimit = 3;
    level.wildcard_turnlimit = 4;
    level.bombrandom_definition = 2;
    level.bombrandom_turn = 3;
    return level;
}

// Ends the test program with a message instead of letting a play that never settles hang it.
class Watchdog {
public:
    explicit Watchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(60))
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "%s did not settle\n", what);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override { clock.useManual(); }
    void TearDown() override {
        clock.cancelAll();
        clock.useReal();
    }
    timekeeping::Clock& clock = timekeeping::Clock::instance();
};

using BoardTurnTimed = ManualClock;

TEST_F(BoardTurnTimed, AMoveRunsItsStepsAfterTheirWaitsAndHoldsTouchesOffMeanwhile) {
    BoardHarness h(boardLevel(QStringLiteral("color-2 color-2 color-0 / color-1 color-0 color-0")));
    h.board.setStepTimers(true);
    h.chain({{0, 0}, {1, 0}});
    EXPECT_TRUE(h.board.isProcessing());
    h.clear();
    h.chain({{1, 1}, {2, 1}}); // dropped: a move is still resolving
    EXPECT_TRUE(h.resolves.empty());
    std::vector<std::pair<QString, qint64>> timeline;
    const qint64 begin = clock.elapsed();
    for (int ms = 0; ms <= 1200 && h.board.isProcessing(); ++ms) {
        const std::size_t before = h.events.size();
        clock.advance(1);
        for (std::size_t k = before; k < h.events.size(); ++k)
            if (h.events[k].type == Type::StepRun)
                timeline.emplace_back(QString::fromLatin1(boardStepName(h.events[k].step)),
                                      clock.elapsed() - begin);
    }
    const std::vector<std::pair<QString, qint64>> expected = {
        {"rearrangeBlocks", 30},      {"checkForPortals", 150},   {"checkAnkerProgress", 270},
        {"processColorshifts", 270},  {"fillFields", 390},        {"checkForPortals", 510},
        {"checkAnkerProgress", 630},  {"processBombrandom", 630}, {"checkForMovableBlocks", 630},
        {"resolveFireMovement", 630}, {"startShowhints", 630},
    };
    EXPECT_EQ(timeline, expected);
    EXPECT_FALSE(h.board.isProcessing());
    ASSERT_EQ(h.resolves.size(), 1u);
    EXPECT_TRUE(h.resolves[0].decrTurn);
    EXPECT_EQ(h.level.turns_count, 1);
}

TEST_F(BoardTurnTimed, ABrokenObstacleLetsGravityWaitLonger) {
    BoardHarness h(boardLevel(QStringLiteral("o1 1 / 1 1"), QStringLiteral("R")));
    h.board.setStepTimers(true);
    h.chain({{0, 1}, {1, 1}});
    h.clear();
    clock.advance(119);
    EXPECT_TRUE(h.steps().isEmpty());
    clock.advance(1);
    EXPECT_EQ(h.steps(), QStringList{"rearrangeBlocks"});
}

TEST_F(BoardTurnTimed, ABoardWithoutAMoveIsRecolouredHalfASecondAfterTheTestAndThenHasOne) {
    // Two colours on two cells: recolouring alone would only swap them for ever, so a move is dealt.
    BoardHarness h(boardLevel(QStringLiteral("color-0 color-1"), QStringLiteral("BG")));
    h.board.setStepTimers(true);
    EXPECT_FALSE(h.board.areMovesPossible());
    h.tap(0, 0);
    clock.advance(499);
    EXPECT_TRUE(h.eventsOf(Type::DeadBoardShuffled).empty());
    clock.advance(1);
    EXPECT_EQ(h.eventsOf(Type::DeadBoardShuffled).size(), 1u);
    EXPECT_TRUE(h.board.areMovesPossible());
    EXPECT_FALSE(h.board.isProcessing());
    EXPECT_EQ(h.level.turns_count, 0);
}

TEST(BoardTurn, AMoveThatTakesTheLastPairAwayIsFollowedByTheDeadBoardRule) {
    // The crosses keep the chained cells from refilling; what is left has no two alike.
    BoardHarness h(boardLevel(QStringLiteral("c1 c1 / color-2 color-2 / color-0 color-1")));
    h.chain({{0, 1}, {1, 1}});
    EXPECT_EQ(h.eventsOf(Type::DeadBoardShuffled).size(), 1u);
    EXPECT_TRUE(h.board.areMovesPossible());
    // The recoloured board is tested inside the recolouring; the test after it stands down.
    const QStringList steps = h.steps();
    EXPECT_EQ(
        steps.mid(steps.indexOf(QStringLiteral("checkForMovableBlocksProcess"))).join(u',').toStdString(),
        "checkForMovableBlocksProcess,shiftAllColors,checkForMovableBlocks");
}

TEST(BoardTurn, ATapRunsOnlyTheMoveTest) {
    BoardHarness h(boardLevel(QStringLiteral("fire 1 1 / 1 1 b-1-0")));
    const std::string before = h.text();
    h.clear();
    h.tap(1, 1);
    EXPECT_EQ(h.steps(), (QStringList{"checkForMovableBlocks", "startShowhints"}));
    EXPECT_EQ(h.text(), before);
}

TEST(BoardTurn, ABlockFallsAllTheWayInOneFallAndAcrossCellsWithoutACell) {
    // Column 0 from the top: red, red, no cell, three reds chained away.
    BoardHarness h(boardLevel(QStringLiteral("color-2 color-1 / color-2 color-0 / 0 color-1 / "
                                             "color-2 color-0 / color-2 color-1 / color-2 color-0")));
    const int top = h.board.getBlockByIndex(0, 0);
    const int second = h.board.getBlockByIndex(0, 1);
    h.chain({{0, 3}, {0, 4}, {0, 5}});
    int falls = 0;
    for (const BoardEvent& e : h.eventsOf(Type::ViewMoved))
        if (e.index == second) {
            ++falls;
            EXPECT_EQ(e.motion, BoardEvent::Motion::Fall);
        }
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(h.board.record(second).row, 5);
    EXPECT_EQ(h.board.record(top).row, 4);
    EXPECT_EQ(BoardHarness::cellText(h.board, 0, 2), QStringLiteral("#"));
}

TEST(BoardTurn, NothingFallsPastAnObstacleAndTheCellsUnderItStayEmptyUntilItBreaks) {
    BoardHarness h(boardLevel(QStringLiteral("1 1 / o2 1 / 1 1 / 1 1"), QStringLiteral("R")));
    h.chain({{0, 2}, {0, 3}}); // (0,2) touches the obstacle: one layer
    EXPECT_EQ(h.text(), "R R\n.o1 R\n. R\n. R");
    h.chain({{0, 0}, {1, 0}}); // (0,0) touches it again: it breaks, and the column fills
    EXPECT_EQ(h.text(), "R R\nR R\nR R\nR R");

    // Broken from the next column, with no block of its own column chained: its block falls.
    BoardHarness beside(boardLevel(QStringLiteral("1 1 / o2 1 / 1 1"), QStringLiteral("R")));
    beside.chain({{0, 2}, {1, 2}});
    EXPECT_EQ(beside.text(), "R R\n.o1 R\n. R");
    const int top = beside.board.getBlockByIndex(0, 0);
    beside.chain({{1, 1}, {1, 0}});
    EXPECT_EQ(beside.text(), "R R\nR R\nR R");
    EXPECT_EQ(beside.board.record(top).row, 2);
}

TEST(BoardTurn, ABlockUnderAFixedCellFallsAndNothingFromAboveItFollows) {
    // Column 0 from the top: a block, a cross on its block, a block, and the block chained away.
    BoardHarness h(boardLevel(QStringLiteral("1 1 / c1 1 / 1 1 / 1 1"), QStringLiteral("R")));
    const int top = h.board.getBlockByIndex(0, 0);
    const int under = h.board.getBlockByIndex(0, 2);
    h.chain({{0, 3}, {1, 3}});
    EXPECT_EQ(h.board.record(under).row, 3);
    EXPECT_EQ(h.board.record(top).row, 0);
    EXPECT_EQ(h.text(), "R R\nRc1 R\n. R\nR R");
}

TEST(BoardTurn, ACrossHoldsItsBlockUntilItBreaksAndThenTheBlockFallsInTheSameMove) {
    BoardHarness held(boardLevel(QStringLiteral("c1 1 / 1 1 / 1 1"), QStringLiteral("R")));
    held.chain({{0, 2}, {0, 1}, {0, 0}});
    EXPECT_EQ(held.text(), "Rc2 R\n. R\n. R");

    BoardHarness freed(boardLevel(QStringLiteral("c2 1 / 1 1 / 1 1"), QStringLiteral("R")));
    const int crossed = freed.board.getBlockByIndex(0, 0);
    freed.chain({{0, 2}, {0, 1}, {0, 0}});
    EXPECT_EQ(freed.board.record(crossed).row, 2);
    EXPECT_EQ(freed.text(), "R R\nR R\nR R");
}

TEST(BoardTurn, APortalCarriesBlocksOnlyIntoAnExitOnTheTopCell) {
    struct Case {
        const char* layout;
        bool carried;
    };
    const Case cases[] = {
        {"porta-1_color-2 color-1 / color-2 color-0 / color-2 porte-1_color-0", true},
        {"color-2 color-1 / porta-1_color-2 color-0 / color-2 porte-1_color-0", false},
        {"porta-1_color-2 color-1 / color-2 color-0 / color-2 porte-2_color-0", false}, // another group
    };
    for (const Case& c : cases) {
        BoardHarness h(boardLevel(QString::fromLatin1(c.layout)));
        const int entered = h.board.getBlockByIndex(1, 2);
        h.chain({{0, 0}, {0, 1}, {0, 2}});
        bool viaPortal = false;
        for (const BoardEvent& e : h.eventsOf(Type::ViewMoved))
            viaPortal |= e.index == entered && e.motion == BoardEvent::Motion::Portal;
        EXPECT_EQ(viaPortal, c.carried) << c.layout;
        EXPECT_EQ(h.board.record(entered).col == 0, c.carried) << c.layout;
    }
}

TEST(BoardTurn, AnAnchorReachingTheBottomIsCountedBeforeTheTurn) {
    BoardHarness h(boardLevel(QStringLiteral("ank_color-2 color-1 / color-2 color-0 / color-2 color-1")));
    h.chain({{0, 1}, {0, 2}});
    ASSERT_EQ(h.resolves.size(), 2u);
    EXPECT_FALSE(h.resolves[0].decrTurn);
    ASSERT_EQ(h.resolves[0].entries.size(), 1u);
    EXPECT_EQ(h.resolves[0].entries[0].kind, ResolveEntry::Kind::Anker);
    EXPECT_EQ(h.resolves[0].entries[0].row, 2);
    EXPECT_TRUE(h.resolves[1].decrTurn);
    EXPECT_EQ(h.level.turns_count, 1);
    // The anchor's block went with it; the column is full again.
    EXPECT_EQ(h.board.getBlockByIndex(0, 2, RecordKind::Anker, true), -1);
}

TEST(BoardTurn, AnAnchorOnAPortalEntryInTheBottomRowTravelsInsteadOfBeingCollected) {
    BoardHarness h(boardLevel(
        QStringLiteral("porta-1_color-2 color-1 / color-2 color-0 / color-2 porte-1_ank_color-0")));
    h.chain({{0, 0}, {0, 1}, {0, 2}});
    // Carried to the top of column 0, it fell to its bottom and was collected there.
    ASSERT_FALSE(h.resolves.empty());
    EXPECT_EQ(h.resolves[0].entries.at(0).kind, ResolveEntry::Kind::Anker);
    EXPECT_EQ(h.resolves[0].entries.at(0).col, 0);
}

TEST(BoardTurn, AnchorsMaySpawnOnlyInTheColumnsTheLevelNames) {
    struct Case {
        const char* limit;
        std::vector<bool> allowed; // columns 0 to 3
    };
    const Case cases[] = {
        {"1,3", {false, true, false, true}},     {"1, 3", {false, true, false, false}},
        {"", {true, true, true, true}},          {"null", {true, true, true, true}},
        {"undefined", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        BoardLevel level = boardLevel(QStringLiteral("1 1 1 1"));
        level.anker_collimit = QString::fromLatin1(c.limit);
        BoardHarness h(level);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(h.board.isAnkerAllowedOnCol(col), c.allowed[std::size_t(col)]) << c.limit << " " << col;
    }
    // Each move with the turn limit brings one anchor, on the first allowed top cell refilled.
    BoardLevel level = boardLevel(QStringLiteral("1 1 1 1 / 1 1 1 1"), QStringLiteral("R"));
    level.anker_collimit = QStringLiteral("1,3");
    level.anker_turnlimit = 1;
    BoardHarness h(level);
    h.chain({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(h.text(), "R Ra R R\nR R R R");
}

TEST(BoardTurn, EveryFifthMoveBringsOneWildcard) {
    BoardLevel level = boardLevel(QStringLiteral("1 1 1 / 1 1 1"), QStringLiteral("R"));
    level.wildcard_turnlimit = 5;
    BoardHarness h(level);
    std::vector<int> wildcardsPerMove;
    for (int move = 1; move <= 10; ++move) {
        h.clear();
        h.chain({{0, 1}, {1, 1}, {2, 1}});
        int wildcards = 0;
        for (const BoardEvent& e : h.eventsOf(Type::ViewMoved))
            wildcards += e.motion == BoardEvent::Motion::Refill && h.board.record(e.index).is_wildcard;
        wildcardsPerMove.push_back(wildcards);
    }
    EXPECT_EQ(wildcardsPerMove, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(BoardTurn, WildcardsUsedInAMoveAllowAsManyNewOnesTimesTheSpawnLimit) {
    BoardLevel level = boardLevel(QStringLiteral("wc wc 1 / 1 1 1"), QStringLiteral("R"));
    level.wildcard_spawnlimit = 2;
    BoardHarness h(level);
    h.chain({{0, 0}, {1, 0}}); // two wildcards used: up to four may come with the refill
    int wildcards = 0;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            wildcards += h.board.record(h.board.getBlockByIndex(col, row)).is_wildcard;
    EXPECT_EQ(wildcards, 2); // only two cells were refilled
    h.clear();
    h.chain({{0, 1}, {1, 1}, {2, 1}}); // none used: none come
    for (const BoardEvent& e : h.eventsOf(Type::ViewMoved))
        EXPECT_FALSE(e.motion == BoardEvent::Motion::Refill && h.board.record(e.index).is_wildcard);
}

TEST(BoardTurn, AnAnchorFoundAfterTheRefillRunsColourShiftsAndTheRefillAgain) {
    // Column 1 is a single cell, its own top and bottom: an anchor the refill brings there is
    // collected by the check after the refill.
    BoardLevel level = boardLevel(QStringLiteral("cs_color-2 0 / color-2 color-2"), QStringLiteral("RG"));
    level.anker_turnlimit = 1;
    level.anker_collimit = QStringLiteral("1");
    BoardHarness h(level);
    h.clear();
    h.chain({{0, 1}, {1, 1}});
    EXPECT_EQ(h.steps().count(QStringLiteral("processColorshifts")), 2);
    EXPECT_EQ(h.steps().count(QStringLiteral("fillFields")), 2);
    EXPECT_EQ(h.steps().count(QStringLiteral("processBombrandom")), 1);
    ASSERT_EQ(h.resolves.size(), 2u);
    EXPECT_EQ(h.resolves[0].entries.at(0).kind, ResolveEntry::Kind::Anker);
}

TEST(BoardTurn, AClearedRefillColourShiftComesBackTwoPassesLaterAndALayoutOneNever) {
    BoardLevel level = boardLevel(QStringLiteral("1 1 / 1 1"), QStringLiteral("R"));
    level.colorshift_amount = 3;
    BoardHarness h(level);
    // The first four cells refilled, in list order, bring the four shifts.
    h.chain({{0, 1}, {1, 1}});
    h.chain({{0, 1}, {1, 1}});
    EXPECT_EQ(h.text(), "Rs Rs\nRs Rs");
    EXPECT_TRUE(h.board.pendingColorshifts().empty());

    h.chain({{0, 1}, {1, 1}}); // two refill shifts cleared: two pending, two passes each
    ASSERT_EQ(h.board.pendingColorshifts().size(), 2u);
    EXPECT_EQ(h.board.pendingColorshifts()[0].turns_waiting, 1);
    EXPECT_EQ(h.text(), "R R\nRs Rs");
    h.chain({{0, 0}, {1, 0}}); // counted down once more: they arrive with this refill
    EXPECT_EQ(h.text(), "Rs Rs\nRs Rs");
    EXPECT_TRUE(h.board.pendingColorshifts().empty());

    BoardHarness layout(boardLevel(QStringLiteral("cs cs / 1 1"), QStringLiteral("R")));
    layout.chain({{0, 0}, {1, 0}});
    EXPECT_TRUE(layout.board.pendingColorshifts().empty());
    EXPECT_EQ(layout.text(), "R R\nR R");
}

TEST(BoardTurn, TheSameSeedAndTheSameChainsGiveTheSameBoardMoveForMove) {
    const BoardLevel level = busyLevel();
    // The one random source is shared, so the plays run one after the other.
    std::vector<std::vector<std::pair<int, int>>> chains;
    std::vector<std::string> boards;
    {
        BoardHarness a(level, 4242);
        boards.push_back(a.text());
        for (int move = 0; move < 12; ++move) {
            chains.push_back(firstPair(a.board));
            ASSERT_FALSE(chains.back().empty()) << "move " << move << "\n" << a.text();
            a.chain(chains.back());
            boards.push_back(a.text());
        }
    }
    BoardHarness b(level, 4242);
    EXPECT_EQ(b.text(), boards[0]);
    for (std::size_t move = 0; move < chains.size(); ++move) {
        b.chain(chains[move]);
        ASSERT_EQ(b.text(), boards[move + 1]) << "move " << move;
    }
    BoardHarness other(level, 4243);
    EXPECT_NE(other.text(), boards[0]);
}

TEST(BoardTurn, ARestoredBoardPlaysOnAsBefore) {
    BoardLevel level =
        boardLevel(QStringLiteral("1 1 1 1 / 1 fire 1 1 / 1 1 b-1-0 1"), QStringLiteral("BGR"));
    BoardHarness h(level, 77);
    const BoardHarness::Snapshot saved = h.save();
    const auto chain = firstPair(h.board);
    ASSERT_FALSE(chain.empty());
    h.chain(chain);
    const std::string after = h.text();
    h.load(saved);
    h.chain(chain);
    EXPECT_EQ(h.text(), after);
}

// Gravity leaves alone the columns nothing touched since it last ran; a board told that every
// column may hold a fall must play each move the same, fall for fall.
TEST(BoardTurn, GravitySkipsOnlyColumnsWhereNothingCanFall) {
    const BoardLevel level = busyLevel();
    BoardHarness h(level, 99);
    auto moves = [](const BoardHarness& harness) {
        std::vector<std::pair<int, int>> out;
        for (const BoardEvent& e : harness.eventsOf(Type::ViewMoved))
            out.emplace_back(e.index, int(e.motion));
        return out;
    };
    int played = 0;
    for (; played < 12; ++played) {
        const auto chain = firstPair(h.board);
        if (chain.empty()) break; // only a wildcard's move is left
        BoardHarness::Snapshot saved = h.save();
        h.clear();
        h.chain(chain);
        const std::string after = h.text();
        const auto moved = moves(h);
        const BoardHarness::Snapshot next = h.save();
        saved.board.unsettledCols = ~0u;
        h.load(saved);
        h.clear();
        h.chain(chain);
        ASSERT_EQ(h.text(), after) << "move " << played;
        ASSERT_EQ(moves(h), moved) << "move " << played;
        h.load(next);
    }
    EXPECT_GE(played, 6);
}

} // namespace

TEST(BoardTurn, ATurnSequenceThatWouldNeverSettleIsEndedAfterItsBoundAndTheNextMovePlays) {
    // Layouts the level check refuses, played anyway: blocks circling through portals, anchors
    // collected as soon as they come.
    struct Case {
        const char* layout;
        int spawnlimit;
        const char* collimit;
        std::vector<std::pair<int, int>> move;
    };
    const Case cases[] = {
        {"porta-1 color-0 / color-2 color-2 / porte-1 color-0", 0, "", {{0, 1}, {1, 1}}},
        {"porta-1 porta-2 / color-2 color-2 / porte-2 porte-1", 0, "", {{0, 1}, {1, 1}}},
        {"ank 0 / color-2 color-2", 1, "1", {{0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        Watchdog watchdog(c.layout);
        BoardLevel level = boardLevel(QString::fromLatin1(c.layout), QStringLiteral("R"));
        level.anker_spawnlimit = c.spawnlimit;
        level.anker_collimit = QString::fromLatin1(c.collimit);
        ASSERT_FALSE(level.layoutFault(level.playingfield).isEmpty()) << c.layout;
        BoardHarness h(level);
        h.chain(c.move);
        EXPECT_FALSE(h.board.isProcessing()) << c.layout;
        EXPECT_EQ(int(h.eventsOf(Type::StepRun).size()), PlayingField::MAX_STEPS_PER_MOVE) << c.layout;
        // The move still counted, and the board takes the next one with a fresh bound.
        ASSERT_EQ(h.resolves.empty(), false) << c.layout;
        EXPECT_TRUE(h.resolves.back().decrTurn) << c.layout;
        h.clear();
        h.chain({{1, 1}, {0, 1}});
        EXPECT_FALSE(h.board.isProcessing()) << c.layout;
    }
}
