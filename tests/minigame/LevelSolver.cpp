#include "LevelSolver.h"

#include "core/Config.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <set>

using testsupport::BoardHarness;

namespace {

using Cell = std::pair<int, int>;
using Chain = std::vector<Cell>;

constexpr Cell STEPS[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool joinable(const PlayingField& board, int col, int row) {
    return board.getBlockByIndex(col, row, RecordKind::Default, true) >= 0 &&
           board.isBlockConnectable(col, row);
}

// The colour rule of a chain: the same colour, onto a wildcard, or on from a white wildcard.
bool follows(const PlayingField& board, Cell last, Cell next) {
    const BoardRecord& a = board.record(board.getBlockByIndex(last.first, last.second));
    const BoardRecord& b = board.record(board.getBlockByIndex(next.first, next.second));
    return board.colorOf(a) == board.colorOf(b) || b.is_wildcard ||
           (a.is_wildcard && board.colorOf(a) == BlockKind::WILDCARD_COLOR);
}

// The longest simple path from start, searched depth first within a budget of steps. Colours are
// those of the blocks as they lie; a wildcard taking a colour is approximated by letting it
// follow and be followed by anything.
void longest(const PlayingField& board, Chain& path, Chain& best, int& budget) {
    if (path.size() > best.size()) best = path;
    if (--budget <= 0) return;
    const Cell last = path.back();
    for (const Cell& step : STEPS) {
        const Cell next{last.first + step.first, last.second + step.second};
        if (!joinable(board, next.first, next.second) || !follows(board, last, next)) continue;
        if (std::find(path.begin(), path.end(), next) != path.end()) continue;
        // Beyond a wildcard the chain keeps the colour of its first block.
        if (path.size() >= 2 && board.record(board.getBlockByIndex(last.first, last.second)).is_wildcard &&
            !follows(board, path.front(), next))
            continue;
        path.push_back(next);
        longest(board, path, best, budget);
        path.pop_back();
    }
}

std::vector<Chain> candidates(const PlayingField& board) {
    std::vector<Chain> out;
    std::set<Chain> seen;
    auto add = [&](Chain chain) {
        if (chain.size() < 2) return;
        Chain key = chain;
        std::sort(key.begin(), key.end());
        if (seen.insert(key).second) out.push_back(std::move(chain));
    };
    for (int row = 0; row < board.rows(); ++row)
        for (int col = 0; col < board.cols(); ++col) {
            if (board.getBlockByIndex(col, row, RecordKind::Default, true) < 0 ||
                !board.isBlockSelectable(col, row))
                continue;
            for (const Cell& step : STEPS) {
                const Cell next{col + step.first, row + step.second};
                if (joinable(board, next.first, next.second) && follows(board, {col, row}, next))
                    add({{col, row}, next});
            }
            Chain path{{col, row}}, best;
            int budget = 400;
            longest(board, path, best, budget);
            add(best);
            // A square closes a loop, which takes every free block of its colour.
            const int index = board.getBlockByIndex(col, row);
            const std::vector<int> square = board.getNeighbourGroupBlocks(index);
            if (square.size() == 3) {
                Chain loop{{col, row}};
                for (int i : square)
                    loop.emplace_back(board.record(i).col, board.record(i).row);
                loop.emplace_back(col, row);
                out.push_back(loop);
            }
        }
    return out;
}

double evaluate(const BoardHarness& h) {
    double score = 0;
    bool wantsAnchors = false;
    QStringList layerKinds;
    for (int i = 0; i < h.goals.goals().size(); ++i) {
        const Level::Goal& goal = h.goals.goals()[i];
        score += 1000.0 * std::min(h.goals.count(i), goal.amount) / std::max(1, goal.amount);
        if (goal.kind == QLatin1String("anker")) wantsAnchors = true;
        layerKinds << goal.kind;
    }
    if (h.won) score += 1e6;
    const PlayingField& board = h.board;
    for (const BoardRecord& r : board.blocks()) {
        if (!r.live()) continue;
        const QString kind = QString::fromLatin1(BoardRecord::kindName(r.kind));
        if (r.kind == RecordKind::Anker && wantsAnchors) score += 40.0 * (r.row + 1) / board.rows();
        // Hits still needed: ice and obstacles count their layers down, crosses and locks up.
        if (layerKinds.contains(kind) && kind != QLatin1String("anker") && kind != QLatin1String("water")) {
            const bool countsUp = r.kind == RecordKind::Cross || r.kind == RecordKind::Lock;
            score -= 8.0 * (countsUp ? 3 - r.payload : r.payload);
        }
        // Water spreads from watered cells: a dry block beside water is worth reaching.
        if (r.kind == RecordKind::Water && layerKinds.contains(QStringLiteral("water"))) score += 2;
        // A bomb left to count down takes its cell and starves the cells below it.
        if (r.kind == RecordKind::Bomb) score -= r.bomb_blocking ? 60 : 10.0 * r.payload;
        // Ice and crosses break with their own block: one beside a free block of its colour is
        // a move away.
        if ((r.kind == RecordKind::Cross || r.kind == RecordKind::Ice) && layerKinds.contains(kind)) {
            const int crossed = board.getBlockByIndex(r.col, r.row, RecordKind::Default, true);
            for (const Cell& step : STEPS) {
                const int col = r.col + step.first, row = r.row + step.second;
                const int free = board.getBlockByIndex(col, row, RecordKind::Default, true);
                if (crossed >= 0 && free >= 0 && board.isBlockSelectable(col, row) &&
                    board.colorOf(board.record(free)) == board.colorOf(board.record(crossed))) {
                    score += 4;
                    break;
                }
            }
        }
    }
    return score;
}

std::string goalsText(const BoardHarness& h) {
    std::string text;
    for (int i = 0; i < h.goals.goals().size(); ++i) {
        const Level::Goal& g = h.goals.goals()[i];
        text += g.kind.toStdString() + " " + std::to_string(g.color) + " " +
                std::to_string(h.goals.count(i)) + "/" + std::to_string(g.amount) + "; ";
    }
    return text;
}

// The move worth playing on the harness's board: every candidate is tried; the few best are tried
// once more with the best reply each allows, and the one with the best pair wins. Empty when the
// board offers none.
Chain chooseMove(BoardHarness& h, int turnsMax) {
    constexpr std::size_t LOOKAHEAD = 3;
    const std::vector<Chain> moves = candidates(h.board);
    if (moves.empty()) return {};
    const BoardHarness::Snapshot start = h.save();
    std::vector<std::pair<double, std::size_t>> scored;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        h.chain(moves[k]);
        scored.emplace_back(evaluate(h) + 0.01 * double(moves[k].size()), k);
        h.load(start);
    }
    std::sort(scored.begin(), scored.end(), std::greater<>());
    std::size_t best = scored.front().second;
    double bestPair = -1e18;
    for (std::size_t k = 0; k < std::min(LOOKAHEAD, scored.size()); ++k) {
        h.chain(moves[scored[k].second]);
        double pair = scored[k].first;
        if (!h.won && h.level.turns_count < turnsMax) {
            const BoardHarness::Snapshot after = h.save();
            for (const Chain& reply : candidates(h.board)) {
                h.chain(reply);
                pair = std::max(pair, evaluate(h));
                h.load(after);
            }
        } else if (h.won) {
            pair += 1e6;
        }
        if (pair > bestPair) {
            bestPair = pair;
            best = scored[k].second;
        }
        h.load(start);
    }
    return moves[best];
}

} // namespace

LevelSolveResult solveLevel(const Level& level, std::uint64_t seed, int turnsMax) {
    // The goals count from the set-up on, the water of the layout with them, as in the game.
    BoardHarness h(level, seed, false, level.goals);
    while (!h.won && h.level.turns_count < turnsMax) {
        const Chain move = chooseMove(h, turnsMax);
        if (move.empty()) break;
        h.events.clear();
        h.resolves.clear();
        const int before = h.level.turns_count;
        h.chain(move);
        if (!h.won && h.level.turns_count == before) break; // the move changed nothing
    }
    return {h.won, h.level.turns_count, h.text(), goalsText(h)};
}

std::vector<std::pair<int, int>> chooseLevelMove(const Level& level, const BoardState& board,
                                                 const LevelGoals& goals, int turnsCount, int turnsMax) {
    // The harness seeds the one random source; the game's draws go on where they stood.
    const std::mt19937_64 random = Config::getInstance()->generator();
    BoardHarness h(level);
    h.board.restore(board);
    h.level.turns_count = turnsCount;
    // The play's own count, after the harness's set-up (whose water the play has counted).
    h.goals = goals;
    Chain move = chooseMove(h, turnsMax);
    Config::getInstance()->generator() = random;
    return move;
}
