// One move on the largest board the level format allows (8 by 10), with every special cell kind
// on it, from a fixed seed: a chain of four red blocks along the bottom row is resolved and its
// whole turn sequence settled (BM_BoardMove): water floods the chain, fire beside it goes out,
// a chain rock, an obstacle, a lock and a cross break, ice loses a layer, blocks fall across a
// position without a cell and through a portal (twice), an anchor reaches the bottom and is
// collected, a colour shift recolours its block, the board refills (with a wildcard, an anchor
// and colour-shift overlays), a bomb steps, a random bomb comes and fire spreads.
//
// The floor (BM_BoardMoveFloor) makes the same removals, falls and refill on a flat array of
// colour codes with the removal masks worked out beforehand: the chain and the fire's block,
// the falls, the portal's two transfers, the anchor's block, the recoloured block and the draws
// of the refill by the level's weights, and nothing else. The program checks once that both
// leave the same cells filled and the same colours where nothing was drawn.
//
// BM_MovesPossible is the move test on the board before the move, which finds its only move in
// the bottom row; the floor (BM_MovesPossibleFloor) scans a flat colour array of the same board
// for two equal orthogonal neighbours.
#include "BenchMain.h"
#include "board/PlayingField.h"
#include "core/Config.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int COLS = BoardLevel::MAX_COLS;
constexpr int ROWS = BoardLevel::MAX_ROWS;
constexpr int CELLS = COLS * ROWS;
constexpr std::uint8_t NO_CELL = 255;

int at(int col, int row) {
    return row * COLS + col;
}

// The special cells; every other cell holds a plain block.
const char* feature(int col, int row) {
    struct Cell {
        int col, row;
        const char* code;
    };
    static const Cell cells[] = {
        {0, 0, "0"},       {3, 3, "0"},       // no cell: blocks fall across (3,3)
        {2, 0, "porta-1"}, {6, 9, "porte-1"}, // the portal from column 6 to column 2
        {7, 0, "fire"},    {7, 1, "fire"},    // a fire group that spreads
        {2, 8, "fire"},                       // fire beside the chain, put out
        {1, 8, "chain-b"}, {5, 9, "o1"},      // a chain rock and an obstacle that break
        {4, 8, "l2"},      {4, 9, "c2"},      // a lock and a cross that break
        {2, 9, "g2"},      {0, 6, "g1"},      // ice
        {0, 9, "wass"},                       // water the chain starts beside
        {3, 8, "ank"},                        // an anchor that reaches the bottom
        {6, 5, "cs"},                         // a colour-shift cell
        {5, 2, "b-1-0"},   {6, 2, "b-2-1"},   // a bomb that steps, one still to come
        {5, 0, "2"},                          // a cell that starts empty
        {7, 9, "l1_wc"},                      // a locked wildcard, which is no move
        {1, 4, "l1"},      {0, 2, "c1"},      // a lock that falls with its block, a cross
    };
    for (const Cell& c : cells)
        if (c.col == col && c.row == row) return c.code;
    return "1";
}

// The chain: red along the bottom row. Elsewhere the colours never match a neighbour's.
const std::array<std::pair<int, int>, 4> CHAIN = {{{1, 9}, {2, 9}, {3, 9}, {4, 9}}};

int colorAt(int col, int row) {
    if (row == 9 && col >= 1 && col <= 4) return 2;
    return (col + 2 * row) % BlockKind::PALETTE_SIZE;
}

BoardLevel benchLevel() {
    BoardLevel level;
    level.id = 1;
    level.difficulty = QStringLiteral("schwer");
    for (std::uint32_t color : BlockKind::AVAILABLE_COLORS)
        level.colors.append({color, 100, std::nullopt});
    for (int row = 0; row < ROWS; ++row) {
        QStringList codes;
        for (int col = 0; col < COLS; ++col) {
            const QString code = QString::fromLatin1(feature(col, row));
            codes.append(code == QLatin1String("0")
                             ? code
                             : code + QStringLiteral("_color-%1").arg(colorAt(col, row)));
        }
        level.playingfield.append(codes);
    }
    level.bonus_chance = 10;
    level.colorshift_amount = 2;
    level.anker_turnlimit = 1;
    level.wildcard_turnlimit = 1;
    level.bombrandom_definition = 3;
    level.bombrandom_turn = 1;
    return level;
}

// Stands in for the controller: counts what a view and the goals would be handed.
struct Sink : PlayingFieldListener {
    long events = 0;
    long entries = 0;
    BoardLevel* level = nullptr;
    void boardEvent(const BoardEvent&) override { ++events; }
    void viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion) override {
        events += long(moved.size());
    }
    void processBlockResolve(const std::vector<ResolveEntry>& resolves, bool decrTurn) override {
        entries += long(resolves.size());
        if (decrTurn) ++level->turns_count;
    }
};

struct Board {
    BoardLevel level = benchLevel();
    Sink sink;
    PlayingField field{level, *Config::getInstance(), timekeeping::Clock::instance(), &sink};
    BoardState start;

    Board() {
        sink.level = &level;
        Config::getInstance()->seed(2027);
        field.setStepTimers(false);
        field.setupField();
        start = field.snapshot();
    }
    void move() {
        field.restore(start);
        level.turns_count = 0;
        field.onTouchBeginn(CHAIN[0].first, CHAIN[0].second);
        for (std::size_t k = 1; k < CHAIN.size(); ++k)
            field.onTouchMoved(CHAIN[k].first, CHAIN[k].second);
        field.onTouchEnded();
    }
    // 0 for no live block, 255 for no cell, else 1 + the palette index.
    std::array<std::uint8_t, CELLS> codes() const {
        std::array<std::uint8_t, CELLS> out{};
        for (int row = 0; row < ROWS; ++row)
            for (int col = 0; col < COLS; ++col) {
                const int b = field.getBlockByIndex(col, row);
                out[std::size_t(at(col, row))] =
                    b < 0 ? NO_CELL
                    : !field.record(b).live()
                        ? 0
                        : std::uint8_t(1 +
                                       std::max(0, BlockKind::paletteIndex(field.colorOf(field.record(b)))));
            }
        return out;
    }
};

Board& board() {
    static Board b;
    return b;
}

// ---- the floor ----

struct Floor {
    std::array<std::uint8_t, CELLS> start{};
    std::array<int, 4> removed{}; // the chain's three blocks that leave and the block under the fire
    int exit = at(2, 0), entry = at(6, 9);
    int anchorCell = at(3, 9);
    int shiftFrom = at(6, 5);
    int weights[BlockKind::PALETTE_SIZE] = {100, 100, 100, 100, 100};

    static void gravity(std::array<std::uint8_t, CELLS>& a) {
        for (int col = 0; col < COLS; ++col) {
            int write = ROWS - 1;
            while (write >= 0 && a[std::size_t(at(col, write))] == NO_CELL)
                --write;
            for (int row = ROWS - 1; row >= 0; --row) {
                const std::uint8_t v = a[std::size_t(at(col, row))];
                if (v == NO_CELL || v == 0) continue;
                a[std::size_t(at(col, row))] = 0;
                a[std::size_t(at(col, write))] = v;
                do
                    --write;
                while (write >= 0 && a[std::size_t(at(col, write))] == NO_CELL);
            }
        }
    }
    std::uint8_t draw(std::uint8_t exclude) const {
        int total = 0;
        for (int i = 0; i < BlockKind::PALETTE_SIZE; ++i)
            total += i + 1 == exclude ? 0 : weights[i];
        int pick = Config::getInstance()->randomRange(0, total - 1);
        for (int i = 0; i < BlockKind::PALETTE_SIZE; ++i) {
            const int w = i + 1 == exclude ? 0 : weights[i];
            if (pick < w) return std::uint8_t(i + 1);
            pick -= w;
        }
        return BlockKind::PALETTE_SIZE;
    }
    // Returns the cells the refill drew, as a mask, for the check.
    std::array<std::uint8_t, CELLS> run(std::array<std::uint8_t, CELLS>& a) const {
        a = start;
        for (int i : removed)
            a[std::size_t(i)] = 0;
        gravity(a);
        while (a[std::size_t(exit)] == 0 && a[std::size_t(entry)] != 0) {
            a[std::size_t(exit)] = a[std::size_t(entry)];
            a[std::size_t(entry)] = 0;
            gravity(a);
        }
        a[std::size_t(anchorCell)] = 0;
        gravity(a);
        // Two portal transfers moved column 6 down by two: the colour-shift cell's block with it.
        const int shifted = shiftFrom + 2 * COLS;
        a[std::size_t(shifted)] = draw(a[std::size_t(shifted)]);
        std::array<std::uint8_t, CELLS> drawn{};
        drawn[std::size_t(shifted)] = 1;
        for (int i = 0; i < CELLS; ++i)
            if (a[std::size_t(i)] == 0) {
                a[std::size_t(i)] = draw(0);
                drawn[std::size_t(i)] = 1;
            }
        return drawn;
    }
};

Floor makeFloor() {
    Floor f;
    f.start = board().codes(); // a block hidden under fire is a block of the array like any other
    f.removed = {at(1, 9), at(2, 9), at(3, 9), at(2, 8)};
    return f;
}

const Floor& floorBoard() {
    static const Floor f = makeFloor();
    return f;
}

// The model and the floor leave the same cells filled, with the same colours where neither drew.
bool sameOutput() {
    Board& b = board();
    const Floor& f = floorBoard(); // made from the board before any move
    Config::getInstance()->seed(7);
    b.move();
    const auto model = b.codes();
    std::array<std::uint8_t, CELLS> floorCells{};
    const auto drawn = f.run(floorCells);
    bool same = true;
    for (int i = 0; i < CELLS; ++i) {
        const bool filledModel = model[std::size_t(i)] != 0;
        const bool filledFloor = floorCells[std::size_t(i)] != 0;
        if (filledModel != filledFloor ||
            (!drawn[std::size_t(i)] && model[std::size_t(i)] != floorCells[std::size_t(i)])) {
            std::fprintf(stderr, "BM_BoardMove: the floor differs at column %d, row %d (%d against %d)\n",
                         i % COLS, i / COLS, model[std::size_t(i)], floorCells[std::size_t(i)]);
            same = false;
        }
    }
    return same;
}

void BM_BoardMove(benchmark::State& state) {
    Board& b = board();
    for (auto _ : state) {
        b.move();
        benchmark::DoNotOptimize(b.sink.events);
    }
    if (b.sink.entries == 0) state.SkipWithError("the move resolved nothing");
}

void BM_BoardMoveFloor(benchmark::State& state) {
    const Floor& f = floorBoard();
    std::array<std::uint8_t, CELLS> cells{};
    for (auto _ : state) {
        auto drawn = f.run(cells);
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(drawn.data());
    }
}

void BM_MovesPossible(benchmark::State& state) {
    Board& b = board();
    b.field.restore(b.start);
    bool possible = false;
    for (auto _ : state) {
        possible = b.field.areMovesPossible();
        benchmark::DoNotOptimize(possible);
    }
    if (!possible) state.SkipWithError("the board has no move");
}

void BM_MovesPossibleFloor(benchmark::State& state) {
    const std::array<std::uint8_t, CELLS> a = floorBoard().start;
    const std::uint8_t* cells = a.data();
    bool possible = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cells);
        possible = false;
        for (int i = 0; i < CELLS && !possible; ++i) {
            const std::uint8_t v = cells[i];
            if (v == 0 || v == NO_CELL) continue;
            possible =
                ((i % COLS) + 1 < COLS && cells[i + 1] == v) || (i + COLS < CELLS && cells[i + COLS] == v);
        }
        benchmark::DoNotOptimize(possible);
    }
    if (!possible) state.SkipWithError("the board has no move");
}

BENCHMARK(BM_BoardMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardMoveFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovesPossible)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovesPossibleFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!sameOutput()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&reporter](const char* figure, const char* floor, double most, double limitUs) {
        const auto f = reporter.best.find(figure);
        const auto g = reporter.best.find(floor);
        if (f == reporter.best.end() || g == reporter.best.end() || g->second <= 0) return;
        std::printf(
            "%s %.3f us, %s %.3f us (best of each): ratio %.2f (at most %.0f wanted, and under %.0f us)\n",
            figure, f->second, floor, g->second, f->second / g->second, most, limitUs);
    };
    ratio("BM_BoardMove", "BM_BoardMoveFloor", 3, 1000);
    ratio("BM_MovesPossible", "BM_MovesPossibleFloor", 2, 50);
    return 0;
}
