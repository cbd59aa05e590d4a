// Bombs, which count down in four stages and then take their cell out of play, and fire, which
// covers blocks and spreads from every group that lost nothing in the move.
#include "board/PlayingField.h"

#include "core/Config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

// The set bits of a word, in a few plain instructions on every target: without a popcount
// instruction enabled, std::popcount becomes a library call.
int bitCount(std::uint64_t w) {
    w -= (w >> 1) & 0x5555555555555555u;
    w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
    w = (w + (w >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return int((w * 0x0101010101010101u) >> 56);
}

// The position of the k-th set bit of a word (from 0, lowest first); k below the word's count.
// Without branches: the bytes' counts summed in place find the byte, a table the bit in it.
int selectBit(std::uint64_t w, int k) {
    static constexpr auto IN_BYTE = [] {
        std::array<std::array<std::uint8_t, 8>, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte)
            for (unsigned bit = 0, n = 0; bit < 8; ++bit)
                if ((byte >> bit) & 1u) table[byte][n++] = std::uint8_t(bit);
        return table;
    }();
    constexpr std::uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    std::uint64_t counts = w - ((w >> 1) & 0x5555555555555555u);
    counts = (counts & 0x3333333333333333u) + ((counts >> 2) & 0x3333333333333333u);
    counts = (counts + (counts >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    const std::uint64_t upTo = counts * ONES; // byte i: the set bits of bytes 0 to i (at most 64)
    // The bytes whose sum is k or less, each marked in its high bit (no byte borrows from the next).
    const std::uint64_t before = ((std::uint64_t(k) * ONES | HIGHS) - upTo) & HIGHS;
    const unsigned byte = unsigned(((before >> 7) * ONES) >> 56);
    const int below = int(((upTo << 8) >> (8 * byte)) & 0xffu);
    return int(8 * byte) + IN_BYTE[(w >> (8 * byte)) & 0xffu][std::size_t(k - below)];
}

} // namespace

template <class It> void PlayingField::shuffle(It first, It last) {
    std::shuffle(first, last, random_.generator());
}

// ---- bombs ----

int PlayingField::placeBomb(int col, int row, float value, float turnStart) {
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
    const float move = float(level_.turns_count + 1);
    for (std::size_t k = 0; k < s_.bombs.size(); ++k) {
        const int bomb = s_.bombs[k];
        if (!rec(bomb).live()) continue;
        const int col = rec(bomb).col, row = rec(bomb).row;
        const bool defused =
            std::any_of(s_.currentBlockResolves.begin(), s_.currentBlockResolves.end(),
                        [col, row](const ResolveEntry& e) {
                            return e.kind == ResolveEntry::Kind::Block && e.col == col && e.row == row;
                        });
        if (defused) {
            removeView(bomb, false);
            continue;
        }
        const float value = rec(bomb).value;
        const float n = move - rec(bomb).turn_start;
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

    // The candidates are the live blocks, in list order, on cells without a live bomb and without
    // any ice, lock or cross record (a broken one too). Every cell holds exactly one block record,
    // so the blocks on the few other cells are marked by their place in the list, and the pick is
    // the pick-th place left unmarked.
    static_assert(BoardState::MAX_CELLS < 128, "a block's place in the list fits two words");
    std::uint64_t barredLow = 0, barredHigh = 0; // places 0 to 63, 64 on (in registers, not memory)
    static_assert(BoardLevel::MAX_COLS % 2 == 0, "columns are read in pairs");
    for (std::size_t c = 0; c < std::size_t(BoardLevel::MAX_COLS); c += 2) {
        // Two columns a word (a column past the board has no cells): fewer loop ends to guess.
        auto barredRows = [this](std::size_t col) {
            const std::uint32_t barred = s_.emptyRows[col] | s_.lockRows[col] | s_.bombBarredRows[col];
            return std::uint64_t(s_.cellRows[col] & barred);
        };
        for (std::uint64_t rows = barredRows(c) | barredRows(c + 1) << 32; rows; rows &= rows - 1) {
            const unsigned bit = unsigned(std::countr_zero(rows));
            const std::size_t cell = std::size_t(bit % 32) * std::size_t(s_.cols) + c + bit / 32;
            const unsigned place = blockPlace_[std::size_t(s_.cells[cell].travel.block)];
            const std::uint64_t mark = std::uint64_t(1) << (place % 64);
            barredLow |= place < 64 ? mark : 0;
            barredHigh |= place < 64 ? 0 : mark;
        }
    }
    const std::size_t places = defaults_.size();
    const std::uint64_t all = ~std::uint64_t(0);
    const std::uint64_t low = (places >= 64 ? all : (std::uint64_t(1) << places) - 1) & ~barredLow;
    const std::uint64_t high = (places > 64 ? (std::uint64_t(1) << (places - 64)) - 1 : 0) & ~barredHigh;
    const int lowCount = bitCount(low);
    const int candidates = lowCount + bitCount(high);
    if (candidates == 0) return;
    const int pick = random_.randomRange(0, candidates - 1);
    const int place = pick < lowCount ? selectBit(low, pick) : 64 + selectBit(high, pick - lowCount);
    const int chosen = defaults_[std::size_t(place)];
    placeBomb(rec(chosen).col, rec(chosen).row, float(*l.bombrandom_definition), float(l.turns_count));
    playSound(BoardSound::Bombstep);
    ++s_.bombrandom_count;
}

// ---- fire ----

void PlayingField::addFireBlockToGroup(int fire, bool playSound) {
    auto holds = [](const BoardState::FireGroup& group, int record) {
        return std::find(group.blocks.begin(), group.blocks.end(), record) != group.blocks.end();
    };
    const std::span<BoardState::FireGroup> groups(s_.fireBlockGroups.data(), s_.fireGroupCount);
    for (const BoardState::FireGroup& group : groups)
        if (holds(group, fire)) return;
    // The live fires beside it, right, left, below, above.
    int neighbours[4];
    int count = 0;
    const int col = rec(fire).col, row = rec(fire).row;
    for (const auto& n : {std::pair{col + 1, row}, std::pair{col - 1, row}, std::pair{col, row + 1},
                          std::pair{col, row - 1}}) {
        const int found = getBlockByIndex(n.first, n.second, RecordKind::Fire, true);
        if (found >= 0) neighbours[count++] = found;
    }
    BoardState::FireGroup* joined = nullptr;
    for (BoardState::FireGroup& group : groups) {
        for (int k = 0; k < count && !joined; ++k)
            if (holds(group, neighbours[k])) joined = &group;
        if (joined) break;
    }
    if (!joined) joined = &newFireGroup();
    joined->blocks.push_back(fire);
    if (playSound) playSoundOnce(BoardSound::Burn);
    for (int k = 0; k < count; ++k)
        addFireBlockToGroup(neighbours[k]);
}

void PlayingField::removeFireBlockFromGroups(int fire) {
    for (std::size_t g = 0; g < s_.fireGroupCount; ++g) {
        BoardState::FireGroup& group = s_.fireBlockGroups[g];
        const auto it = std::find(group.blocks.begin(), group.blocks.end(), fire);
        if (it == group.blocks.end()) continue;
        group.blocks.erase(it);
        group.blocksRemoved = true;
        return;
    }
}

BoardState::FireGroup& PlayingField::newFireGroup() {
    if (s_.fireGroupCount == s_.fireBlockGroups.size()) s_.fireBlockGroups.emplace_back();
    BoardState::FireGroup& group = s_.fireBlockGroups[s_.fireGroupCount++];
    group.blocks.clear();
    group.blocksRemoved = false;
    return group;
}

// The groups become the sets of touching live fires again, every mark cleared. Each group grows
// from the first of its fires in the old order, depth first, its neighbours right, left, below,
// above: the groups and orders addFireBlockToGroup gives fire by fire, found without searching
// the groups. Fire spreads only onto a cell without one and travels only into a cell where
// nothing travels, so a cell holds one live fire and a cell's bit in `placed` stands for it; a
// layout that names fire twice for one cell makes two, and its board is grouped fire by fire.
void PlayingField::rebuildFireBlockGroups() {
    if (s_.fireGroupCount == 0) return;
    std::vector<int>& fires = scratch_;
    fires.clear();
    for (std::size_t g = 0; g < s_.fireGroupCount; ++g)
        fires.insert(fires.end(), s_.fireBlockGroups[g].blocks.begin(), s_.fireBlockGroups[g].blocks.end());
    s_.fireGroupCount = 0;
    constexpr std::size_t FIRE = std::size_t(RecordKind::Fire);
    for (int fire : fires)
        if (rec(fire).live() && cell(rec(fire).col, rec(fire).row).travel.liveCount[FIRE] > 1) {
            for (int each : fires)
                if (rec(each).live()) addFireBlockToGroup(each);
            return;
        }
    BoardState::ColumnWords placed{};
    for (int fire : fires) {
        const BoardRecord& r = rec(fire);
        if (r.live() && !((placed[std::size_t(r.col)] >> unsigned(r.row)) & 1u))
            collectFireGroup(fire, r.col, r.row, newFireGroup().blocks, placed);
    }
}

void PlayingField::collectFireGroup(int fire, int col, int row, std::vector<int>& group,
                                    BoardState::ColumnWords& placed) {
    placed[std::size_t(col)] |= 1u << unsigned(row);
    group.push_back(fire);
    // The neighbours right, left, below, above. Nothing changes on the cells while the groups
    // are found, so a neighbour is read when its turn comes.
    static constexpr int SIDES[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& side : SIDES) {
        const int c = cellIndex(col + side[0], row + side[1]);
        if (c < 0 || !(s_.cells[std::size_t(c)].travel.live & kindBit(RecordKind::Fire)) ||
            ((placed[std::size_t(col + side[0])] >> unsigned(row + side[1])) & 1u))
            continue;
        collectFireGroup(findOnCell(s_.cells[std::size_t(c)], RecordKind::Fire, true), col + side[0],
                         row + side[1], group, placed);
    }
}

void PlayingField::resolveFireMovement() {
    shuffle(s_.fireCoordsToCheck.begin(), s_.fireCoordsToCheck.end());
    // The fires of the groups that spread, copied first (fires this spread adds do not spread
    // again in it), one group after the other; ends[g] is where group g's fires end.
    std::vector<int>& fires = scratch_;
    fires.clear();
    int ends[64];
    int groups = 0;
    for (const BoardState::FireGroup& group : fireBlockGroups())
        if (!group.blocksRemoved && !group.blocks.empty() && groups < 64) {
            fires.insert(fires.end(), group.blocks.begin(), group.blocks.end());
            ends[groups++] = int(fires.size());
        }
    for (int g = 0, begin = 0; g < groups; begin = ends[g++]) {
        shuffle(fires.begin() + begin, fires.begin() + ends[g]);
        bool spread = false;
        for (int k = begin; k < ends[g] && !spread; ++k) {
            const int fire = fires[std::size_t(k)];
            for (const auto& offset : s_.fireCoordsToCheck) {
                const int col = rec(fire).col + offset[0], row = rec(fire).row + offset[1];
                const int block = liveBlockAt(col, row);
                if (block < 0 || !isBlockConnectable(col, row)) continue;
                const int added = addOverlay(RecordKind::Fire, col, row, 0);
                addFireBlockToGroup(added, true);
                rec(block).isHidden = true;
                emitBlock(BoardEvent::Type::BlockHidden, block);
                spread = true;
                break;
            }
        }
    }
}
