// Replays a few hundred random boards, built from every cell kind the levels use, through a few
// tens of moves each, and compares each board's whole account (the board text after every move,
// every event with all its fields, every resolve entry, every record) with the account kept in
// BoardReplay.golden. Any change to the board's behaviour, however small, shows here; a change
// that is meant to alter behaviour writes the file anew with VESPERINE_WRITE_BOARD_REPLAY=1.
// VESPERINE_BOARD_REPLAY_DUMP=FILE writes every board's account in full, to compare two builds.
#include "support/BoardHarness.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>

using testsupport::BoardHarness;
using testsupport::boardLevel;

namespace {

constexpr int LAYOUTS = 300;
constexpr int MOVES = 30;

const QString GOLDEN = QStringLiteral(TEST_SOURCE_DIR "/tests/board/BoardReplay.golden");

// The test's own choices; std::mt19937 gives the same numbers everywhere, and the plain modulo
// keeps the draws free of any library's distribution code.
struct Dice {
    explicit Dice(std::uint32_t seed) : gen(seed) {}
    int below(int n) { return n <= 1 ? 0 : int(gen() % std::uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    std::mt19937 gen;
};

// A cell code, most often a plain block; a colour token now and then.
QString cellCode(Dice& dice) {
    static const char* const FEATURES[] = {
        "0",    "2",     "g1",     "g2",      "g3",      "g4",      "c1",       "c2",
        "l1",   "l2",    "o1",     "o2",      "chain-t", "chain-b", "chain-l",  "chain-r",
        "wass", "fire",  "ank",    "cs",      "b-1-0",   "b-2-1",   "b-3-0",    "l1_wc",
        "wc",   "g2_cs", "l2_ank", "c1_fire", "g1_wass", "o1_2",    "chain-tb",
    };
    QString code = dice.chance(35) ? QString::fromLatin1(FEATURES[dice.below(int(std::size(FEATURES)))])
                                   : QStringLiteral("1");
    if (code != QLatin1String("0") && dice.chance(30))
        code += QStringLiteral("_color-%1").arg(dice.below(BlockKind::PALETTE_SIZE));
    return code;
}

BoardLevel randomLevel(Dice& dice) {
    for (;;) {
        const int cols = 2 + dice.below(BoardLevel::MAX_COLS - 1);
        const int rows = 2 + dice.below(BoardLevel::MAX_ROWS - 1);
        BoardLevel::Layout layout;
        for (int row = 0; row < rows; ++row) {
            QStringList codes;
            for (int col = 0; col < cols; ++col)
                codes.append(cellCode(dice));
            layout.append(codes);
        }
        // Portal pairs: an exit on a column's top cell, its entry lower in another column.
        const int portals = dice.below(3);
        for (int group = 1; group <= portals; ++group) {
            const int exitCol = dice.below(cols), entryCol = dice.below(cols);
            const int entryRow = rows / 2 + dice.below(rows - rows / 2);
            layout[0][exitCol] = QStringLiteral("porta-%1").arg(group);
            layout[entryRow][entryCol] += QStringLiteral("_porte-%1").arg(group);
        }
        static const char LETTERS[] = "BGRYV";
        QString colors;
        const int count = 2 + dice.below(4);
        for (int k = 0, start = dice.below(5); k < count; ++k)
            colors += QLatin1Char(LETTERS[(start + k) % 5]);
        BoardLevel level = boardLevel(QString(), colors);
        level.playingfield = layout;
        for (BoardLevel::Color& color : level.colors)
            color.pct = 40 + dice.below(120);
        level.bonus_chance = dice.below(30);
        level.colorshift_amount = dice.chance(10) ? 999 : dice.below(4);
        level.wildcard_startrng = dice.below(3);
        level.wildcard_turnlimit = dice.below(5);
        level.wildcard_spawnlimit = dice.below(2);
        level.anker_turnlimit = dice.below(5);
        level.anker_spawnlimit = dice.below(2);
        if (dice.chance(20)) level.anker_collimit = QStringLiteral("0,2");
        if (dice.chance(60)) {
            level.bombrandom_definition = 1 + dice.below(4);
            level.bombrandom_turn = dice.below(4);
            if (dice.chance(50)) level.bombrandom_limit = 1 + dice.below(3);
            if (dice.chance(50)) level.bombrandom_turnstart = dice.below(4);
        }
        if (level.layoutFault(level.playingfield).isEmpty()) return level;
    }
}

// The finger's path: from a cell with a block, mostly onto neighbours of the same colour, now and
// then anywhere beside (the board refuses what it must), sometimes back; or an armed boost and a tap.
std::vector<std::pair<int, int>> randomPath(const PlayingField& board, Dice& dice) {
    static const int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    auto sameColor = [&board](int a, int c, int r) {
        const int b = board.getBlockByIndex(c, r, RecordKind::Default, true);
        return a >= 0 && b >= 0 && board.colorOf(board.record(a)) == board.colorOf(board.record(b));
    };
    // Mostly a start beside a block of its colour, so that most paths make a move.
    int col = dice.below(board.cols()), row = dice.below(board.rows());
    for (int tries = dice.chance(20) ? 8 : 0; tries < 8; ++tries) {
        const int here = board.getBlockByIndex(col, row, RecordKind::Default, true);
        bool paired = false;
        for (const auto& s : STEPS)
            paired = paired || sameColor(here, col + s[0], row + s[1]);
        if (paired) break;
        col = dice.below(board.cols());
        row = dice.below(board.rows());
    }
    std::vector<std::pair<int, int>> path{{col, row}};
    const int length = 1 + dice.below(7);
    for (int k = 1; k < length; ++k) {
        const int here = board.getBlockByIndex(col, row, RecordKind::Default, true);
        std::pair<int, int> next{-1, -1};
        for (int tries = 0; tries < 6 && next.first < 0; ++tries) {
            const auto& s = STEPS[dice.below(4)];
            const int c = col + s[0], r = row + s[1];
            if (c < 0 || r < 0 || c >= board.cols() || r >= board.rows()) continue;
            if (sameColor(here, c, r) || dice.chance(15)) next = {c, r};
        }
        if (next.first < 0) break;
        col = next.first;
        row = next.second;
        path.push_back(next);
    }
    return path;
}

void appendf(std::string& out, const char* format, auto... values) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, values...);
    out.append(line, std::size_t(std::max(0, std::min(n, int(sizeof line) - 1))));
}

void dumpEvent(std::string& out, const BoardEvent& e) {
    appendf(out, "e %d %d %d %d %06x %d %d %d %d %d%d%d\n", int(e.type), e.index, e.id, e.other,
            unsigned(e.color), e.delay, int(e.sound), int(e.step), int(e.motion), int(e.animated),
            int(e.playUnselect), int(e.animateUnselect));
}

void dumpRecords(std::string& out, const PlayingField& board) {
    for (const BoardRecord& r : board.blocks())
        appendf(out, "r %d %d %d,%d %d %d %d%d%d%d%d %g %g %g %d\n", r.id, int(r.kind), r.col, r.row,
                int(r.payload), int(r.direction), int(r.isHidden), int(r.is_wildcard), int(r.isInit),
                int(r.is_original), int(r.bomb_blocking), double(r.group), double(r.value),
                double(r.turn_start), r.latest_resolve);
}

// Takes the harness's events and resolves since the last call into the account.
void dumpReported(std::string& out, BoardHarness& h) {
    for (const BoardEvent& e : h.events)
        dumpEvent(out, e);
    for (const BoardHarness::Resolves& resolves : h.resolves) {
        appendf(out, "resolves %d\n", int(resolves.decrTurn));
        for (const ResolveEntry& entry : resolves.entries)
            appendf(out, "  %s %d %d,%d %06x\n", entry.kindName(), entry.id, entry.col, entry.row,
                    unsigned(entry.color));
    }
    h.clear();
}

// The whole account of one random board played for MOVES moves.
std::string playLayout(int number) {
    Dice dice(std::uint32_t(number) * 7919u + 17u);
    const BoardLevel level = randomLevel(dice);
    BoardHarness h(level, std::uint64_t(number) + 1, dice.chance(25));
    std::string out;
    out += h.text();
    out += '\n';
    dumpReported(out, h);
    dumpRecords(out, h.board);
    static const BoardBoost BOOSTS[] = {BoardBoost::Eraser, BoardBoost::Shot, BoardBoost::Colorburst,
                                        BoardBoost::Chargebonus};
    for (int move = 0; move < MOVES; ++move) {
        if (dice.chance(8)) {
            const BoardBoost boost = BOOSTS[dice.below(4)];
            appendf(out, "move %d boost %s\n", move, boardBoostName(boost));
            h.board.activateBoost(boost);
            // The row first, then the column, each its own statement: the golden file was made
            // so, and two draws in one call's arguments come in the compiler's order.
            const int row = dice.below(h.board.rows());
            const int col = dice.below(h.board.cols());
            h.tap(col, row);
        } else {
            const auto path = randomPath(h.board, dice);
            appendf(out, "move %d", move);
            for (const auto& [col, row] : path)
                appendf(out, " %d,%d", col, row);
            out += '\n';
            h.chain(path);
        }
        dumpReported(out, h);
        out += h.text();
        out += '\n';
        appendf(out, "turns %d processing %d\n", h.level.turns_count, int(h.board.isProcessing()));
    }
    dumpRecords(out, h.board);
    return out;
}

// Gravity, the portals and the anchors read a column's words (cells, empty blocks, travelling
// records, anchors, locks) and the cells' codes instead of the cells and records themselves:
// each must say what the cells hold, and every record must lie on the cell whose list holds it.
::testing::AssertionResult indexAgrees(const PlayingField& board) {
    const BoardState& s = board.snapshot();
    auto fault = [](const char* what, int col, int row) {
        return ::testing::AssertionFailure() << what << " at " << col << "," << row;
    };
    for (int row = 0; row < s.rows; ++row)
        for (int col = 0; col < s.cols; ++col) {
            const std::size_t i = std::size_t(row * s.cols + col);
            const BoardState::Cell& c = s.cells[i];
            const std::uint32_t bit = 1u << unsigned(row);
            const auto has = [&](const BoardState::ColumnWords& words) {
                return (words[std::size_t(col)] & bit) != 0;
            };
            const bool isCell = c.travel.block >= 0;
            const bool liveBlock = isCell && board.record(c.travel.block).live();
            if (has(s.cellRows) != isCell) return fault("cell rows", col, row);
            if (has(s.emptyRows) != (isCell && !liveBlock)) return fault("empty rows", col, row);
            if ((s.codes[i] != 0) != liveBlock) return fault("code", col, row);
            if (has(s.moverRows) != (c.travel.live != 0)) return fault("travelling rows", col, row);
            if (has(s.anchorRows) != ((c.travel.live & kindBit(RecordKind::Anker)) != 0))
                return fault("anchor rows", col, row);
            if (has(s.lockRows) != ((c.travel.live & kindBit(RecordKind::Lock)) != 0))
                return fault("lock rows", col, row);
            std::uint8_t live = liveBlock ? std::uint8_t(kindBit(RecordKind::Default)) : 0;
            if (isCell) {
                const BoardRecord& block = board.record(c.travel.block);
                if (block.col != col || block.row != row) return fault("block record's place", col, row);
            }
            for (int m = c.travel.movers; m >= 0; m = board.record(m).nextInCell) {
                const BoardRecord& r = board.record(m);
                if (!r.live() || !r.movable()) return fault("travelling list", col, row);
                if (r.col != col || r.row != row) return fault("travelling record's place", col, row);
                live = std::uint8_t(live | kindBit(r.kind));
            }
            if (live != c.travel.live) return fault("travelling kinds", col, row);
        }
    return ::testing::AssertionSuccess();
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

TEST(BoardReplay, RandomBoardsPlayExactlyAsRecorded) {
    std::vector<std::uint64_t> hashes;
    const QString dumpPath = qEnvironmentVariable("VESPERINE_BOARD_REPLAY_DUMP");
    QFile dump(dumpPath);
    if (!dumpPath.isEmpty()) {
        ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    for (int number = 0; number < LAYOUTS; ++number) {
        const std::string account = playLayout(number);
        hashes.push_back(fnv1a(account));
        if (dump.isOpen()) dump.write(("board " + std::to_string(number) + "\n" + account).c_str());
    }

    if (qEnvironmentVariableIntValue("VESPERINE_WRITE_BOARD_REPLAY") == 1) {
        QFile file(GOLDEN);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QTextStream stream(&file);
        for (std::uint64_t hash : hashes)
            stream << QStringLiteral("%1\n").arg(hash, 16, 16, QLatin1Char('0'));
        GTEST_SKIP() << "wrote " << GOLDEN.toStdString();
    }

    QFile file(GOLDEN);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << GOLDEN.toStdString();
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), LAYOUTS) << "the golden file holds another number of boards";
    for (int number = 0; number < LAYOUTS; ++number) {
        bool ok = false;
        const std::uint64_t expected = lines[number].toULongLong(&ok, 16);
        ASSERT_TRUE(ok) << "line " << number + 1 << " of the golden file";
        // The first board that plays otherwise, whole, so the change can be found in it.
        ASSERT_EQ(hashes[std::size_t(number)], expected)
            << "board " << number << " plays otherwise; its account now:\n"
            << playLayout(number);
    }
}

TEST(BoardReplay, TheColumnWordsSayWhatTheCellsHoldAfterEveryMove) {
    for (int number = 0; number < LAYOUTS; number += 3) {
        Dice dice(std::uint32_t(number) * 104729u + 5u);
        BoardHarness h(randomLevel(dice), std::uint64_t(number) + 3);
        ASSERT_TRUE(indexAgrees(h.board)) << "board " << number << " as set up:\n" << h.text();
        for (int move = 0; move < MOVES; ++move) {
            h.chain(randomPath(h.board, dice));
            ASSERT_TRUE(indexAgrees(h.board)) << "board " << number << " after move " << move << ":\n"
                                              << h.text();
        }
    }
}
