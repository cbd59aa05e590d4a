// Resolving a move: the chained blocks leave one by one, and the special cells on and around each
// react (fire, chain rocks, water, colour shifts, ice, obstacles, crosses, locks).
#include "board/PlayingField.h"

#include <array>

namespace {

// The four neighbouring cells: right, left, below, above.
constexpr int NEIGHBOURS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

} // namespace

// Read for every chained block: the cell is on the board, so only the edges need a test.
inline std::array<std::uint16_t, 4> PlayingField::liveBeside(int col, int row) const {
    const int cols = s_.cols;
    const BoardState::Cell* at = &s_.cells[std::size_t(row * cols + col)];
    return {std::uint16_t(col + 1 < cols ? at[1].live() : 0), std::uint16_t(col > 0 ? at[-1].live() : 0),
            std::uint16_t(row + 1 < s_.rows ? at[cols].live() : 0),
            std::uint16_t(row > 0 ? at[-cols].live() : 0)};
}

// The live record of the kind on the cell at that side of a cell (as liveBeside orders the
// sides), -1 for none: the cell is looked at only where `around` says one is there.
inline int PlayingField::liveOnSide(int col, int row, const std::array<std::uint16_t, 4>& around, int side,
                                    RecordKind kind) const {
    if (!(around[std::size_t(side)] & kindBit(kind))) return -1;
    const auto& n = NEIGHBOURS[side];
    return findOnCell(cell(col + n[0], row + n[1]), kind, true);
}

// Several times a move: inline in this file, its only user.
inline void PlayingField::addResolve(ResolveEntry::Kind kind, int id, int col, int row, std::uint32_t color) {
    s_.currentBlockResolves.push_back({kind, id, col, row, color});
}

// An overlay loses at most one layer per move.
bool PlayingField::hitThisMove(BoardRecord& overlay) {
    if (overlay.latest_resolve != BoardRecord::NOT_RESOLVED && overlay.latest_resolve >= level_.turns_count)
        return true;
    overlay.latest_resolve = level_.turns_count;
    return false;
}

void PlayingField::resolveConnections() {
    if (s_.connections.empty()) return;
    s_.rearrangeDelay = 30;
    s_.currentBlockResolves.clear();
    s_.soundQueue = 0;
    s_.isProcessing = true;
    const bool isMove =
        int(s_.connections.size()) >= MIN_CONNECTION_AMOUNT || s_.activeBoost != BoardBoost::None;
    if (isMove) {
        if (s_.circularConnectionActive) {
            // A loop takes every free block of its colour on the board, wherever it lies.
            const std::uint32_t color = colorOf(rec(s_.connections.front()));
            constexpr std::uint16_t HOLDS =
                kindBit(RecordKind::Anker) | kindBit(RecordKind::Fire) | kindBit(RecordKind::Chain);
            std::vector<int> taken;
            for (int index : defaults_) {
                const BoardRecord& r = rec(index);
                if (r.live() && colorOf(r) == color && !(cellLive(r.col, r.row) & HOLDS))
                    taken.push_back(index);
            }
            for (int index : taken)
                resolveBlock(index);
        } else {
            for (std::size_t k = 0; k < s_.connections.size(); ++k)
                resolveBlock(s_.connections[k]);
        }
    } else {
        const int index = s_.connections.front();
        if (rec(index).is_wildcard) shiftColorTo(index, 0, false);
        emitBlock(BoardEvent::Type::BlockUnselected, index);
    }
    s_.activeBoost = BoardBoost::None;
    s_.circularConnectionActive = false;
    s_.connections.clear();
    s_.connectionLines.clear();
    BoardEvent cleared;
    cleared.type = BoardEvent::Type::LinesCleared;
    emit(cleared);
    if (!s_.currentBlockResolves.empty())
        s_.anker_turnlimit_processed = s_.wildcard_turnlimit_processed = false;
    s_.stepsThisMove = 0;
    if (isMove) {
        queue(BoardStep::CheckBombProgress);
        queue(BoardStep::RearrangeBlocks, s_.rearrangeDelay);
    } else {
        queue(BoardStep::CheckForMovableBlocks);
    }
    advanceActionQueue();
}

void PlayingField::resolveBlock(int index) {
    // A record an earlier block of the same move already took away has nothing left to do.
    if (!rec(index).live()) return;
    const int col = rec(index).col;
    const int row = rec(index).row;
    if (rec(index).is_wildcard) {
        ++s_.wildcard_processed;
        s_.wildcardspawn_count = 0;
    }
    // The kinds live beside the block; resolving it takes records away there but brings none, so
    // a kind missing now has nothing to do.
    const std::array<std::uint16_t, 4> around = liveBeside(col, row);
    const std::uint16_t beside = around[0] | around[1] | around[2] | around[3];
    if (beside & kindBit(RecordKind::Fire)) resolveFireRemoval(col, row, around);
    if (beside & kindBit(RecordKind::Chain)) resolveChainRemoval(col, row, around);
    if (beside & kindBit(RecordKind::Water)) resolveWaterMovement(index);
    resolveBlockRemoval(index);
    // The ice and the cross of the block's own cell: nothing to do without a live one there.
    if (cell(col, row).live() & kindBit(RecordKind::Ice)) resolveIceFieldRemoval(col, row);
    if (beside & kindBit(RecordKind::Obstacle)) resolveObstacleFieldRemoval(col, row, around);
    if (cell(col, row).live() & kindBit(RecordKind::Cross)) resolveCrossFieldRemoval(col, row);
    if (beside & kindBit(RecordKind::Lock)) resolveLockFieldRemoval(col, row, around);
}

void PlayingField::resolveFireRemoval(int col, int row, const std::array<std::uint16_t, 4>& around) {
    for (int side = 0; side < 4; ++side) {
        const int fire = liveOnSide(col, row, around, side, RecordKind::Fire);
        if (fire < 0) continue;
        removeView(fire, true);
        // The block under the fire goes with it, so its cell is empty before gravity runs.
        const auto& n = NEIGHBOURS[side];
        const int hidden = liveBlockAt(col + n[0], row + n[1]);
        if (hidden >= 0) removeView(hidden, false);
        removeFireBlockFromGroups(fire);
    }
}

void PlayingField::resolveChainRemoval(int col, int row, const std::array<std::uint16_t, 4>& around) {
    bool broke = false;
    for (int side = 0; side < 4; ++side) {
        const int rock = liveOnSide(col, row, around, side, RecordKind::Chain);
        if (rock < 0) continue;
        const auto& n = NEIGHBOURS[side];
        // The side of the rock on which the chained block lies.
        const char facing = n[0] == 1 ? 'l' : n[0] == -1 ? 'r' : n[1] == 1 ? 't' : 'b';
        if (rec(rock).direction == facing) {
            removeView(rock, true);
            broke = true;
        } else {
            emitBlock(BoardEvent::Type::ChainShaken, rock);
        }
    }
    if (broke) playSoundOnce(BoardSound::Steine);
}

void PlayingField::resolveWaterMovement(int index) {
    const int col = rec(index).col;
    const int row = rec(index).row;
    constexpr std::uint16_t WATER = kindBit(RecordKind::Water);
    if (cell(col, row).live() & WATER) return;
    // Sources in the order above, right, below, left (by their places in liveBeside); the water
    // grows away from its source.
    static constexpr struct {
        int side;
        char direction;
    } SOURCES[4] = {{3, 'b'}, {0, 'l'}, {2, 't'}, {1, 'r'}};
    const std::array<std::uint16_t, 4> around = liveBeside(col, row);
    for (const auto& source : SOURCES)
        if (around[std::size_t(source.side)] & WATER) {
            const int water = addWaterBlock(col, row, source.direction);
            addResolve(ResolveEntry::Kind::Water, rec(water).id, col, row);
            return;
        }
}

int PlayingField::addWaterBlock(int col, int row, char direction) {
    const int index = addOverlay(RecordKind::Water, col, row, 0, direction);
    BoardEvent e;
    e.type = BoardEvent::Type::WaterTile;
    e.index = index;
    e.id = rec(index).id;
    emit(e);
    return index;
}

int PlayingField::resolveBlockRemoval(int index) {
    const int col = rec(index).col;
    const int row = rec(index).row;
    constexpr std::uint16_t KEEPS = kindBit(RecordKind::Lock) | kindBit(RecordKind::Cross) | BLOCKING_BOMB;
    if (cell(col, row).live() & KEEPS) {
        emitBlock(BoardEvent::Type::BlockUnselected, index);
        return 0;
    }
    const int id = rec(index).id;
    const std::uint32_t color = colorOf(rec(index));
    removeView(index, true);
    if (cell(col, row).live() & kindBit(RecordKind::Colorshift)) resolveColorshiftRemoval(col, row);
    addResolve(ResolveEntry::Kind::Block, id, col, row, color);
    return id;
}

void PlayingField::resolveColorshiftRemoval(int col, int row) {
    const int shift = getBlockByIndex(col, row, RecordKind::Colorshift, true);
    if (shift < 0) return;
    removeView(shift, false);
    // An overlay that came with a refill comes back two passes later; one of the layout does not.
    if (!rec(shift).is_original) s_.pendingColorshifts.push_back({2, false});
}

void PlayingField::resolveIceFieldRemoval(int col, int row) {
    const int ice = getBlockByIndex(col, row, RecordKind::Ice, true);
    if (ice < 0 || hitThisMove(rec(ice))) return;
    if (rec(ice).payload > 1) {
        --rec(ice).payload;
        replaceView(ice, true);
    } else {
        const int id = rec(ice).id;
        removeView(ice, true);
        addResolve(ResolveEntry::Kind::Ice, id, col, row);
    }
    playSoundOnce(BoardSound::Glas);
}

void PlayingField::resolveObstacleFieldRemoval(int col, int row, const std::array<std::uint16_t, 4>& around) {
    for (int side = 0; side < 4; ++side) {
        const int obstacle = liveOnSide(col, row, around, side, RecordKind::Obstacle);
        if (obstacle < 0 || hitThisMove(rec(obstacle))) continue;
        if (rec(obstacle).payload > 1) {
            --rec(obstacle).payload;
            replaceView(obstacle, true);
        } else {
            const int id = rec(obstacle).id;
            removeView(obstacle, true);
            addResolve(ResolveEntry::Kind::Obstacle, id, col, row);
            s_.rearrangeDelay = 120;
        }
        playSoundOnce(BoardSound::Steine);
    }
}

void PlayingField::resolveCrossFieldRemoval(int col, int row) {
    const int cross = getBlockByIndex(col, row, RecordKind::Cross, true);
    if (cross < 0 || hitThisMove(rec(cross))) return;
    // The count goes up: "c1" becomes "c2", and "c2" breaks.
    if (rec(cross).payload < 2) {
        ++rec(cross).payload;
        replaceView(cross, false);
    } else {
        const int id = rec(cross).id;
        removeView(cross, true);
        resolveColorshiftRemoval(col, row);
        addResolve(ResolveEntry::Kind::Cross, id, col, row);
        s_.rearrangeDelay = 120;
    }
    playSoundOnce(BoardSound::Ketten);
}

void PlayingField::resolveLockFieldRemoval(int col, int row, const std::array<std::uint16_t, 4>& around) {
    for (int side = 0; side < 4; ++side) {
        const int lock = liveOnSide(col, row, around, side, RecordKind::Lock);
        if (lock < 0 || hitThisMove(rec(lock))) continue;
        if (rec(lock).payload < 2) {
            ++rec(lock).payload;
            replaceView(lock, false);
        } else {
            const int id = rec(lock).id;
            removeView(lock, true);
            addResolve(ResolveEntry::Kind::Lock, id, col, row);
            s_.rearrangeDelay = 120;
        }
        playSoundOnce(BoardSound::Eis);
    }
}
