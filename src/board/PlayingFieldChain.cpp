// Chains drawn by cell, the wildcard colour rule, loops, armed boosts, hints and the move test.
#include "board/PlayingField.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

bool PlayingField::isWhiteWildcard(int index) const {
    const BoardRecord& r = rec(index);
    return r.is_wildcard && kinds_[r.payload].type == BlockKind::Type::Wildcard;
}

// The colour rule: the same colour, or onto a wildcard, or on from a wildcard still white.
bool PlayingField::canFollow(int last, int target) const {
    return colorOf(rec(target)) == colorOf(rec(last)) || rec(target).is_wildcard || isWhiteWildcard(last);
}

void PlayingField::onTouchBeginn(int col, int row) {
    if (s_.isProcessing || (listener_ && listener_->isGameOver())) return;
    // A chain left over from a touch that never ended is dropped first.
    if (!s_.connections.empty()) clearChain();
    const int index = blockAt(col, row);
    if (index < 0) return;
    if (s_.activeBoost != BoardBoost::None) {
        resolveActiveBoost(index);
        return;
    }
    beginChain(index);
}

void PlayingField::beginChain(int index) {
    const BoardRecord& r = rec(index);
    if (!r.live() || !isBlockSelectable(r.col, r.row)) return;
    pulse(index);
    playSound(BoardSound::Markieren);
    s_.connections.push_back(index);
    emitBlock(BoardEvent::Type::BlockSelected, index);
}

void PlayingField::onTouchMoved(int col, int row) {
    if (s_.isProcessing || (listener_ && listener_->isGameOver())) return;
    if (s_.activeBoost != BoardBoost::None) return;
    const int target = blockAt(col, row);
    if (s_.connections.empty()) {
        // Sliding from an empty spot or a blocked block onto a free block starts the chain there.
        if (target >= 0) beginChain(target);
        return;
    }
    if (target < 0) return;
    std::vector<int>& chain = s_.connections;
    const int last = chain.back();
    const int secondLast = chain.size() >= 2 ? chain[chain.size() - 2] : -1;
    const BoardRecord& t = rec(target);
    if (!t.live() || !isBlockConnectable(t.col, t.row) || !areBlocksNeighbours(last, target)) return;
    // Both are block records: their colours are their kinds'.
    const bool sameColor = blockKind(t).color == blockKind(rec(last)).color;
    if (!sameColor && !t.is_wildcard && !isWhiteWildcard(last)) return;

    if (!sameColor && !t.is_wildcard) {
        // The join follows a white wildcard: every white wildcard of the chain takes the colour,
        // and the lines into them are drawn in it.
        for (int joined : chain)
            if (isWhiteWildcard(joined)) {
                shiftColorTo(joined, t.payload, false);
                for (const BoardState::ConnectionLine& line : s_.connectionLines)
                    if (line.block1Index == joined) {
                        BoardEvent e;
                        e.type = BoardEvent::Type::LineRecolored;
                        e.id = line.lineId;
                        e.color = colorOf(t);
                        emit(e);
                    }
            }
    } else if (t.is_wildcard) {
        shiftColorTo(target, rec(last).payload, false);
    }
    pulse(target);

    const int first = chain.front();
    if (chain.size() > 3 && target == first) {
        s_.circularConnectionActive = true;
        playSound(BoardSound::Vierblock);
        const std::uint32_t color = colorOf(rec(target));
        for (int index : defaults_)
            if (rec(index).live() && !rec(index).isHidden && colorOf(rec(index)) == color) pulse(index);
    }

    const auto occurrences = std::count(chain.begin(), chain.end(), target);
    if ((s_.circularConnectionActive && target == first && occurrences == 1) ||
        (!s_.circularConnectionActive && occurrences == 0)) {
        if (!rec(target).is_wildcard) emitBlock(BoardEvent::Type::BlockSelected, target);
        playSound(BoardSound::Markieren);
        chain.push_back(target);
        addLine(target, last, blockKind(rec(target)).color);
    } else if (occurrences > 0 && target == secondLast) {
        if (last != first) {
            if (rec(last).is_wildcard) shiftColorTo(last, 0, false);
            emitBlock(BoardEvent::Type::BlockUnselected, last);
        }
        removeConnection(last, target);
        if (chain.size() == 1 && rec(chain.front()).is_wildcard && !isWhiteWildcard(chain.front()))
            shiftColorTo(chain.front(), 0, false);
        s_.circularConnectionActive = false;
    }
}

void PlayingField::onTouchEnded() {
    if (s_.isProcessing || (listener_ && listener_->isGameOver())) return;
    if (s_.activeBoost != BoardBoost::None) return;
    resolveConnections();
}

void PlayingField::addLine(int block1Index, int block2Index, std::uint32_t color) {
    const int id = s_.nextId++;
    s_.connectionLines.push_back({block1Index, block2Index, id});
    BoardEvent e;
    e.type = BoardEvent::Type::LineAdded;
    e.id = id;
    e.index = block1Index;
    e.other = block2Index;
    e.color = color;
    emit(e);
}

void PlayingField::removeConnection(int lastIndex, int newLastIndex) {
    s_.connections.pop_back();
    auto& lines = s_.connectionLines;
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if ((it->block1Index == lastIndex && it->block2Index == newLastIndex) ||
            (it->block1Index == newLastIndex && it->block2Index == lastIndex)) {
            BoardEvent e;
            e.type = BoardEvent::Type::LineRemoved;
            e.id = it->lineId;
            emit(e);
            lines.erase(it);
            break;
        }
}

// A chain dropped without being resolved: its blocks are shown unselected and white again.
void PlayingField::clearChain() {
    for (int index : s_.connections) {
        if (isWhiteWildcard(index) || !rec(index).is_wildcard)
            emitBlock(BoardEvent::Type::BlockUnselected, index);
        else
            shiftColorTo(index, 0, true, false);
    }
    s_.connections.clear();
    s_.connectionLines.clear();
    s_.circularConnectionActive = false;
    BoardEvent e;
    e.type = BoardEvent::Type::LinesCleared;
    emit(e);
}

void PlayingField::activateBoost(BoardBoost boost) {
    s_.activeBoost = boost;
}

void PlayingField::resolveActiveBoost(int index) {
    const BoardBoost boost = s_.activeBoost;
    const BoardRecord& tapped = rec(index);
    if (tapped.live() && boost != BoardBoost::Chargebonus) {
        s_.connections.assign(1, index);
        if (boost == BoardBoost::Shot) {
            for (int i = 0; i < int(s_.blocks.size()); ++i)
                if (i != index && rec(i).live() && (rec(i).row == tapped.row || rec(i).col == tapped.col))
                    s_.connections.push_back(i);
        } else if (boost == BoardBoost::Colorburst) {
            const std::uint32_t color = colorOf(tapped);
            s_.connections.clear();
            for (int i : defaults_)
                if (rec(i).live() && colorOf(rec(i)) == color) s_.connections.push_back(i);
        }
        resolveConnections();
    }
    if (listener_) listener_->onCancelBoost();
    s_.activeBoost = BoardBoost::None;
}

// ---- hints ----

void PlayingField::startShowhints() {
    if (!hintsStarted_) {
        if (!hintsEasy_) return;
        hintsStarted_ = true;
    }
    hintTimer_.start(SHOWHINTS_DELAY, [this] { showhints(); });
}

void PlayingField::showhints() {
    if (s_.connections.empty()) {
        for (int index : defaults_) {
            if (!rec(index).live()) continue;
            const std::vector<int> square = getNeighbourGroupBlocks(index);
            if (square.size() != 3) continue;
            BoardEvent e;
            e.type = BoardEvent::Type::HintShown;
            e.index = index;
            e.id = rec(index).id;
            emit(e);
            pulse(index);
            for (int other : square)
                pulse(other);
            break;
        }
    }
    hintTimer_.start(SHOWHINTS_DELAY, [this] { showhints(); });
}

std::vector<int> PlayingField::getNeighbourGroupBlocks(int index) const {
    const BoardRecord& r = rec(index);
    if (!isBlockConnectable(r.col, r.row) || r.col >= s_.cols - 1 || r.row >= s_.rows - 1) return {};
    const std::uint32_t color = colorOf(r);
    auto match = [this, color](int col, int row) {
        const int b = liveBlockAt(col, row);
        return b >= 0 && colorOf(rec(b)) == color && isBlockConnectable(col, row) ? b : -1;
    };
    int beside = match(r.col + 1, r.row);
    if (beside < 0) beside = match(r.col - 1, r.row);
    if (beside < 0) return {};
    const int besideCol = rec(beside).col;
    int corner = match(besideCol, r.row + 1);
    if (corner < 0) corner = match(besideCol, r.row - 1);
    if (corner < 0) return {};
    const int closing = match(r.col, rec(corner).row);
    if (closing < 0) return {};
    return {beside, corner, closing};
}

// ---- the move test ----

bool PlayingField::hasUsableNeighbour(int index) const {
    const BoardRecord& r = rec(index);
    const int cells[4][2] = {{r.col - 1, r.row}, {r.col + 1, r.row}, {r.col, r.row + 1}, {r.col, r.row - 1}};
    for (const auto& c : cells) {
        const int b = liveBlockAt(c[0], c[1]);
        if (b >= 0 && isBlockConnectable(c[0], c[1]) && canFollow(index, b)) return true;
    }
    return false;
}

// A move is a chain of two that can be drawn: a block that may start a chain beside one that may
// join it under the colour rule. A wildcard therefore counts only where it can take part in such
// a pair, not wherever it lies. The test reads one byte per cell (colour and wildcard flag), a
// row of them at once: a pair worth a closer look is rare, so the scan costs less than one of the
// colour array cell by cell.
bool PlayingField::areMovesPossible() const {
    const int cols = s_.cols, rows = s_.rows;
    if (cols <= 0 || rows <= 0) return false;
    const std::uint8_t* codes = s_.codes.data();
    constexpr std::uint8_t WILD = BoardState::WILDCARD_CODE;
    // Two neighbours of one colour, or where a wildcard is involved, need a closer look.
    auto pairMoves = [this, codes, cols](int a, int b) {
        const std::uint8_t ka = codes[a], kb = codes[b];
        const bool aStarts = isBlockSelectable(a % cols, a / cols) && isBlockConnectable(b % cols, b / cols);
        const bool bStarts = isBlockSelectable(b % cols, b / cols) && isBlockConnectable(a % cols, a / cols);
        const bool same = ((ka ^ kb) & ~WILD) == 0;
        return (aStarts && (same || (kb & WILD) || ka == WILD)) ||
               (bStarts && (same || (ka & WILD) || kb == WILD));
    };
    // A row's codes as one word, column c in byte c (the codes have room to read a whole word
    // from any row's start). Columns past the board's are 0.
    static_assert(BoardLevel::MAX_COLS <= 8);
    const std::uint64_t columns = cols == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * cols)) - 1;
    auto rowWord = [codes, cols, columns](int row) {
        std::uint64_t word;
        std::memcpy(&word, codes + row * cols, sizeof word);
        if constexpr (std::endian::native == std::endian::big) {
            std::uint64_t little = 0;
            for (int c = 0; c < 8; ++c, word >>= 8)
                little = (little << 8) | (word & 0xFF);
            word = little;
        }
        return word & columns;
    };
    // Worth a closer look: both live and of one code, or a wildcard among them; the top bit of
    // each byte says so for the pair of codes in that byte of the two words.
    constexpr std::uint64_t LOW = 0x7F7F7F7F7F7F7F7F, HIGH = 0x8080808080808080;
    auto live = [](std::uint64_t w) { return (((w & LOW) + LOW) | w) & HIGH; };
    auto candidates = [live](std::uint64_t a, std::uint64_t b) {
        return live(a) & live(b) & (~live(a ^ b) | ((a | b) & HIGH));
    };
    auto anyMoves = [&pairMoves](std::uint64_t pairs, int first, int step) {
        for (; pairs; pairs &= pairs - 1) {
            const int i = first + std::countr_zero(pairs) / 8;
            if (pairMoves(i, i + step)) return true;
        }
        return false;
    };
    std::uint64_t here = rowWord(0);
    for (int row = 0; row < rows; ++row) {
        // Each cell with the one on its right (past the last column there is none: 0).
        if (anyMoves(candidates(here, here >> 8), row * cols, 1)) return true;
        if (row + 1 == rows) break;
        const std::uint64_t below = rowWord(row + 1);
        if (anyMoves(candidates(here, below), row * cols, cols)) return true;
        here = below;
    }
    return false;
}
