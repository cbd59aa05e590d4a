// Bombs, which count down in four stages and then take their cell out of play, and fire, which
// covers blocks and spreads from every group that lost nothing in the move.
#include "board/PlayingField.h"

#include "core/Config.h"

#include <algorithm>
#include <cmath>

template <class It> void PlayingField::shuffle(It first, It last) { std::shuffle(first, last, random_.generator()); }

// ---- bombs ----

int PlayingField::placeBomb(int col, int row, double value, double turnStart) {
    const int index = addOverlay(RecordKind::Bomb, col, row, 1);
    rec(index).value = value;
    rec(index).turn_start = turnStart;
    return index;
}

// A layout bomb with start T comes onto the board at the beginning of move T + 1.
void PlayingField::checkBombProgress() {
    for (std::size_t k = 0; k < s_.pendingBombs.size();) {
        const BoardState::PendingBomb pending = s_.pendingBombs[k];
        if (!(pending.turn_start <= level_.turns_count)) {
            ++k;
            continue;
        }
        placeBomb(pending.col, pending.row, pending.value, pending.turn_start);
        s_.pendingBombs.erase(s_.pendingBombs.begin() + std::ptrdiff_t(k));
        playSound(BoardSound::Bombstep);
        k = 0;
    }
}

void PlayingField::processBombs() {
    const double move = level_.turns_count + 1;
    for (std::size_t k = 0; k < s_.bombs.size(); ++k) {
        const int bomb = s_.bombs[k];
        if (!rec(bomb).live()) continue;
        const int col = rec(bomb).col, row = rec(bomb).row;
        const bool defused = std::any_of(s_.currentBlockResolves.begin(), s_.currentBlockResolves.end(),
                                         [col, row](const ResolveEntry& e) {
                                             return e.kind == ResolveEntry::Kind::Block && e.col == col &&
                                                    e.row == row;
                                         });
        if (defused) {
            removeView(bomb, false);
            continue;
        }
        const double value = rec(bomb).value;
        const double n = move - rec(bomb).turn_start;
        if (rec(bomb).payload >= 4 || !(n > 0) || !(value != 0) || std::fmod(n, value) != 0) continue;
        removeView(bomb, false);
        ++rec(bomb).payload;
        if (rec(bomb).payload == 4) {
            rec(bomb).bomb_blocking = true;
            playSoundOnce(BoardSound::BombFinish);
            const int block = liveBlockAt(col, row);
            if (block >= 0) removeView(block, true);
        } else {
            playSoundOnce(BoardSound::Bombstep);
        }
        giveView(bomb);
    }
}

void PlayingField::processBombrandom() {
    const BoardLevel& l = level_;
    if (!l.bombrandom_definition) return;
    const int turnstart = l.bombrandom_turnstart.value_or(0);
    if (turnstart > l.turns_count) return;
    // No turn, or 0, means no random bombs (and nothing to divide by).
    if (!l.bombrandom_turn || *l.bombrandom_turn <= 0) return;
    if (l.bombrandom_limit.value_or(0) > 0 && s_.bombrandom_count >= *l.bombrandom_limit) return;
    const int every = *l.bombrandom_turn;
    if (l.turns_count != turnstart && every > 1 && l.turns_count % every != 0) return;

    std::vector<int> candidates;
    for (int index : s_.defaults) {
        const BoardRecord& r = rec(index);
        if (!r.live() || (cellLive(r.col, r.row) & kindBit(RecordKind::Bomb))) continue;
        if (cellHasRecord(r.col, r.row, RecordKind::Ice) || cellHasRecord(r.col, r.row, RecordKind::Lock) ||
            cellHasRecord(r.col, r.row, RecordKind::Cross))
            continue;
        candidates.push_back(index);
    }
    if (candidates.empty()) return;
    const int pick = candidates[std::size_t(random_.randomRange(0, int(candidates.size()) - 1))];
    placeBomb(rec(pick).col, rec(pick).row, *l.bombrandom_definition, l.turns_count);
    playSound(BoardSound::Bombstep);
    ++s_.bombrandom_count;
}

// ---- fire ----

void PlayingField::addFireBlockToGroup(int fire, bool playSound) {
    for (const BoardState::FireGroup& group : s_.fireBlockGroups)
        if (std::find(group.blocks.begin(), group.blocks.end(), fire) != group.blocks.end()) return;
    const std::vector<int> neighbours = getAllNeighbours(RecordKind::Fire, rec(fire).col, rec(fire).row);
    BoardState::FireGroup* joined = nullptr;
    if (!neighbours.empty())
        for (BoardState::FireGroup& group : s_.fireBlockGroups) {
            for (int n : neighbours)
                if (std::find(group.blocks.begin(), group.blocks.end(), n) != group.blocks.end()) {
                    joined = &group;
                    break;
                }
            if (joined) break;
        }
    if (joined)
        joined->blocks.push_back(fire);
    else
        s_.fireBlockGroups.push_back({{fire}, false});
    if (playSound) playSoundOnce(BoardSound::Burn);
    for (int n : neighbours)
        addFireBlockToGroup(n);
}

void PlayingField::removeFireBlockFromGroups(int fire) {
    for (BoardState::FireGroup& group : s_.fireBlockGroups) {
        const auto it = std::find(group.blocks.begin(), group.blocks.end(), fire);
        if (it == group.blocks.end()) continue;
        group.blocks.erase(it);
        group.blocksRemoved = true;
        return;
    }
}

// The groups become the sets of touching live fires again, every mark cleared.
void PlayingField::rebuildFireBlockGroups() {
    if (s_.fireBlockGroups.empty()) return;
    std::vector<int> fires;
    for (const BoardState::FireGroup& group : s_.fireBlockGroups)
        fires.insert(fires.end(), group.blocks.begin(), group.blocks.end());
    s_.fireBlockGroups.clear();
    for (int fire : fires)
        if (rec(fire).live()) addFireBlockToGroup(fire);
}

void PlayingField::resolveFireMovement() {
    shuffle(s_.fireCoordsToCheck.begin(), s_.fireCoordsToCheck.end());
    std::vector<std::vector<int>> spreading;
    for (const BoardState::FireGroup& group : s_.fireBlockGroups)
        if (!group.blocksRemoved && !group.blocks.empty()) spreading.push_back(group.blocks);
    for (std::vector<int>& fires : spreading) {
        shuffle(fires.begin(), fires.end());
        bool spread = false;
        for (int fire : fires) {
            for (const auto& offset : s_.fireCoordsToCheck) {
                const int col = rec(fire).col + offset[0], row = rec(fire).row + offset[1];
                const int block = liveBlockAt(col, row);
                if (block < 0 || !isBlockConnectable(col, row)) continue;
                BoardRecord r;
                r.kind = RecordKind::Fire;
                r.col = std::int16_t(col);
                r.row = std::int16_t(row);
                setPosition(r);
                const int added = appendRecord(r);
                giveView(added);
                addFireBlockToGroup(added, true);
                rec(block).isHidden = true;
                emitBlock(BoardEvent::Type::BlockHidden, block);
                spread = true;
                break;
            }
            if (spread) break;
        }
    }
}
