#pragma once
// Everything about one board that changes during a play, in plain values, so that a board can be
// saved and brought back whole (a replay, a search that tries moves, a measurement).
#include "board/BlockKind.h"
#include "board/BoardBoost.h"
#include "board/BoardLevel.h"
#include "board/BoardRecord.h"
#include "board/BoardStep.h"
#include "board/ResolveEntry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

struct BoardState {
    // Bits of Cell::live: one per RecordKind, and one for a bomb at its last stage.
    static constexpr int BLOCKING_BOMB_BIT = BoardRecord::KIND_COUNT;

    // What travels with a cell's block (gravity, portals): one small value, so that a fall moves
    // it whole. The bits and counts are those of the kinds below MOVABLE_KIND_COUNT.
    struct Travel {
        int block = -1;        // the cell's "default" record; -1: a position without a cell
        int movers = -1;       // the first live record that travels with the block, in list order
        std::uint8_t live = 0; // which of these kinds have a live record here
        std::uint8_t liveCount[MOVABLE_KIND_COUNT] = {};
        std::uint8_t unused[2] = {}; // a whole 16 bytes, which two cells exchange in one piece

        // Nothing travels here any more: the part holds its (empty) block record alone. Set
        // field by field, so that a later read of one field finds it in one store.
        void holdOnly(int emptyBlock) {
            block = emptyBlock;
            movers = -1;
            live = 0;
            for (std::uint8_t& count : liveCount)
                count = 0;
        }
        static void exchange(Travel& a, Travel& b) {
            Travel t;
            std::memcpy(&t, &a, sizeof t);
            std::memcpy(&a, &b, sizeof t);
            std::memcpy(&b, &t, sizeof t);
        }
    };
    static_assert(sizeof(Travel) == 16);
    // The board's index by position: every record lies on exactly one cell's list.
    struct Cell {
        Travel travel;
        int head = -1;               // the first record on the cell that does not travel, in list order
        std::uint16_t fixedLive = 0; // which other kinds (and a blocking bomb) have a live record here
        std::uint16_t dead = 0;      // which kinds (blocks aside) have had a record die here
        std::uint8_t fixedCount[BoardRecord::KIND_COUNT + 1 - MOVABLE_KIND_COUNT] = {};
        // Which kinds have a live record here (the bits of kindBit, and BLOCKING_BOMB_BIT).
        std::uint16_t live() const { return std::uint16_t(fixedLive | travel.live); }
    };
    struct PendingBomb {
        int col = 0;
        int row = 0;
        float value = 0;
        float turn_start = 0;
    };
    struct PendingColorshift {
        int turns_waiting = 1;
        bool infinite = false;
    };
    struct FireGroup {
        std::vector<int> blocks; // fire records
        bool blocksRemoved = false;
    };
    struct ConnectionLine {
        int block1Index = -1; // the block this line joined
        int block2Index = -1; // the block it was joined to
        int lineId = 0;
    };
    // Eight bytes without a gap, so that a step is queued with one write and read back with one.
    struct Action {
        BoardStep step = BoardStep::CheckBombProgress;
        bool isRecheck = false;
        std::uint16_t unused = 0;
        int delay = 0;
    };
    static_assert(sizeof(Action) == 8);

    // One word per column of the largest board, one bit a row: kept in the state itself, so a
    // copy of the state takes them in one piece.
    using ColumnWords = std::array<std::uint32_t, BoardLevel::MAX_COLS>;

    int cols = 0;
    int rows = 0;
    // Room for the largest board, in the state itself: every lookup by cell finds the cells
    // without a pointer to follow.
    static constexpr int MAX_CELLS = BoardLevel::MAX_COLS * BoardLevel::MAX_ROWS;
    // A copy takes only the cells in use: a length known only at run time goes to the library's
    // memcpy, whose vector loop is quicker here than the string move a fixed length compiles to.
    class CellTable {
    public:
        CellTable() = default;
        CellTable(const CellTable& other) { *this = other; }
        CellTable& operator=(const CellTable& other) {
            if (this == &other) return *this;
            // The larger count of the two: the copy is the same table whatever was in use before.
            const std::size_t n = std::max(used_, other.used_);
            used_ = other.used_;
            std::memcpy(static_cast<void*>(cells_.data()), other.cells_.data(), n * sizeof(Cell));
            return *this;
        }
        Cell& operator[](std::size_t i) { return cells_[i]; }
        const Cell& operator[](std::size_t i) const { return cells_[i]; }
        Cell* data() { return cells_.data(); }
        // Every cell back to no cell, the first `used` of them the board's.
        void reset(int used) {
            cells_.fill(Cell{});
            used_ = std::size_t(used);
        }

    private:
        std::array<Cell, MAX_CELLS> cells_{};
        std::size_t used_ = MAX_CELLS;
    };
    CellTable cells; // row by row from the top, the first cols * rows
    // Per cell, what the move test needs of its block in one byte: 0 where no live block lies;
    // else the number of its colour among the level's colours (0 for white), with WILDCARD_CODE
    // for a wildcard. Two blocks have the same colour exactly when the low bits agree. Room past
    // the last cell for the move test, which reads a row's codes as one word.
    static constexpr std::uint8_t WILDCARD_CODE = 0x80;
    std::array<std::uint8_t, MAX_CELLS + 8> codes{};
    // Per column, a bit for every row whose cell's block record is empty: where gravity may work.
    ColumnWords emptyRows{};
    // Per column, a bit for every row that has a cell (fixed for the play).
    ColumnWords cellRows{};
    // Per column, kept with every change of what is live on a cell: a bit for every row with a
    // live record that travels (travel.live), one for every row with a live anchor, and one for
    // every fixed row (a live cross, obstacle, chain rock or blocking bomb). Gravity reads a
    // column from these three words instead of from its cells.
    ColumnWords moverRows{};
    ColumnWords anchorRows{};
    ColumnWords fixedRows{};
    // Per column, the rows where no random bomb may come: a live lock (it travels), and a live
    // bomb, ice or cross or any ice, lock or cross record that died there (these stay).
    ColumnWords lockRows{};
    ColumnWords bombBarredRows{};
    // A bit per column that may hold a fall: set by every change to a cell of the column, cleared
    // once gravity has worked on it (one pass leaves a column where nothing more falls).
    std::uint32_t unsettledCols = ~0u;
    // Per column: the first and last row with a cell, -1 for none.
    std::array<int, BoardLevel::MAX_COLS> topRow{};
    std::array<int, BoardLevel::MAX_COLS> bottomRow{};

    // (The block kinds, the lists of block records and portals and the exits on top cells are
    // made at set-up and never change: the board keeps them beside its state.)
    std::vector<BoardRecord> blocks;
    std::vector<int> colorshifts; // every colour-shift record, in list order
    std::vector<int> bombs;       // every bomb record, in list order

    int colorCount = 0;
    std::array<std::uint8_t, 100> bonuschance{};

    std::vector<PendingBomb> pendingBombs;
    std::vector<PendingColorshift> pendingColorshifts;
    // The first fireGroupCount entries are the groups; the others keep their lists' room for
    // the next rebuild.
    std::vector<FireGroup> fireBlockGroups;
    std::size_t fireGroupCount = 0;
    std::array<std::array<int, 2>, 4> fireCoordsToCheck{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    // The chain being drawn.
    std::vector<int> connections;
    std::vector<ConnectionLine> connectionLines;
    bool circularConnectionActive = false;
    BoardBoost activeBoost = BoardBoost::None;

    // The move being resolved and its turn sequence.
    bool isProcessing = false;
    // The steps still to run, oldest first, in a ring: a step queues at most three more and runs
    // itself, so the sequence never holds more than a few at once.
    static constexpr unsigned QUEUE_SIZE = 16;
    std::array<Action, QUEUE_SIZE> actionQueue{};
    unsigned queueHead = 0; // the next step to run
    unsigned queueLength = 0;
    int stepsThisMove = 0; // steps run since the move began its turn sequence
    std::vector<ResolveEntry> currentBlockResolves;
    std::uint16_t soundQueue = 0; // sounds already played in this move, one bit each
    int rearrangeDelay = 30;
    bool isCheckingForMovableBlocks = false;

    int bombrandom_count = 0;
    int ankerspawn_count = 999999;
    int wildcardspawn_count = 999999;
    int anker_processed = 0;
    int wildcard_processed = 0;
    bool anker_turnlimit_processed = false;
    bool wildcard_turnlimit_processed = false;

    int nextId = 1; // view ids are handed out from 1 and never reused
};
