// The turn sequence after a move: the step queue, gravity, portals, anchors, colour shifts, the
// refill and the dead-board rule.
#include "board/PlayingField.h"

#include "core/Config.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

// No step queues more than the ring holds; were one ever to, the step is dropped and said so
// rather than written over a step still to run.
void PlayingField::queueOverflowed(BoardStep step) {
    const QString message = QStringLiteral("level %1: the turn sequence queued more than %2 steps; %3 was "
                                           "dropped")
                                .arg(level_.id)
                                .arg(BoardState::QUEUE_SIZE)
                                .arg(QString::fromLatin1(boardStepName(step)));
    reportError(message);
}

// Runs for every step of every move: defined here, ahead of its callers, so that the queue's loop
// takes it in whole.
inline void PlayingField::executeNextAction(BoardState::Action action) {
    BoardEvent e;
    e.type = BoardEvent::Type::StepRun;
    e.step = action.step;
    e.delay = action.delay;
    emit(e);
    switch (action.step) {
    case BoardStep::CheckBombProgress:
        return checkBombProgress();
    case BoardStep::RearrangeBlocks:
        return rearrangeBlocks();
    case BoardStep::CheckForPortals:
        return checkForPortals(action.isRecheck);
    case BoardStep::CheckAnkerProgress:
        return checkAnkerProgress(action.isRecheck);
    case BoardStep::ProcessColorshifts:
        return processColorshifts();
    case BoardStep::FillFields:
        return fillFields();
    case BoardStep::ProcessBombrandom:
        return processBombrandom();
    case BoardStep::CheckForMovableBlocks:
        return checkForMovableBlocks();
    case BoardStep::ResolveFireMovement:
        return resolveFireMovement();
    case BoardStep::StartShowhints:
        return startShowhints();
    case BoardStep::CheckForMovableBlocksProcess:
        return checkForMovableBlocksProcess();
    case BoardStep::ShiftAllColors:
        return shiftAllColors();
    }
}

void PlayingField::advanceActionQueue() {
    while (s_.queueLength > 0) {
        if (++s_.stepsThisMove > MAX_STEPS_PER_MOVE) {
            const QString message = QStringLiteral("level %1: the turn sequence did not settle after %2 "
                                                   "steps and was ended")
                                        .arg(level_.id)
                                        .arg(MAX_STEPS_PER_MOVE);
            reportError(message);
            break;
        }
        const BoardState::Action action = s_.actionQueue[s_.queueHead];
        s_.queueHead = (s_.queueHead + 1) % BoardState::QUEUE_SIZE;
        --s_.queueLength;
        if (action.delay > 0 && stepTimers_) {
            stepTimer_.start(action.delay, [this, action] {
                executeNextAction(action);
                advanceActionQueue();
            });
            return;
        }
        executeNextAction(action);
    }
    endTurn();
}

void PlayingField::endTurn() {
    s_.queueLength = 0;
    if (!s_.currentBlockResolves.empty()) {
        processBombs();
        if (listener_) listener_->processBlockResolve(s_.currentBlockResolves, true);
    }
    s_.isProcessing = false;
    // The dead-board flight is the views' business; the next test may run once the turn is over.
    s_.isCheckingForMovableBlocks = false;
    rebuildFireBlockGroups();
}

// ---- gravity ----

namespace {

// The number of the highest set bit of a word that is not 0. (31 - clz, written as an exclusive or,
// which compilers turn into one instruction; the builtin spares the check for 0 that
// std::countl_zero makes, which every caller here rules out.)
unsigned highestRow(std::uint32_t bits) {
#if defined(__GNUC__)
    return unsigned(__builtin_clz(bits)) ^ 31u;
#else
    return unsigned(std::countl_zero(bits)) ^ 31u;
#endif
}

} // namespace

// Every live movable record of one cell goes to another that holds none (gravity, portals). The
// spot's travelling part holds nothing but its empty block record, so the two parts change
// places whole: the block and what travels with it go, the empty block record comes back, and
// each cell keeps exactly one block record. Where no live block goes along, the block records
// stay where they were. The records that went take their new cell in reportMoved. (Inline, as
// reportMoved: their only callers are in this file, and a portal move or a fall is small.)
inline PlayingField::Carried PlayingField::carry(int fromCol, int fromRow, int toCol, int toRow) {
    const std::size_t fromIndex = std::size_t(fromRow * s_.cols + fromCol);
    const std::size_t toIndex = std::size_t(toRow * s_.cols + toCol);
    BoardState::Travel& from = s_.cells[fromIndex].travel;
    BoardState::Travel& to = s_.cells[toIndex].travel;
    const std::uint8_t code = s_.codes[fromIndex];
    BoardState::Travel::exchange(from, to);
    int block = -1;
    const std::uint32_t fromBit = 1u << unsigned(fromRow), toBit = 1u << unsigned(toRow);
    if (code) {
        block = to.block;
        const int empty = from.block;
        s_.codes[toIndex] = code;
        s_.codes[fromIndex] = 0;
        std::uint32_t* emptyRows = s_.emptyRows.data();
        emptyRows[toCol] &= ~toBit;
        if (empty >= 0) {
            BoardRecord& left = rec(empty);
            left.col = std::int16_t(fromCol);
            left.row = std::int16_t(fromRow);
            emptyRows[fromCol] |= fromBit;
        } else {
            emptyRows[fromCol] &= ~fromBit;
        }
    } else {
        std::swap(from.block, to.block);
    }
    // The cells' bits of travelling, anchor and lock records go with their part; the spot had
    // none of them, having nothing that travels.
    for (std::uint32_t* rows : {s_.moverRows.data(), s_.anchorRows.data(), s_.lockRows.data()}) {
        const bool had = rows[fromCol] & fromBit;
        rows[fromCol] &= ~fromBit;
        if (had) rows[toCol] |= toBit;
    }
    return {to.movers, block};
}

void PlayingField::moveMovables(int fromCol, int fromRow, int toCol, int toRow) {
    // Room in the batch for every record at once, so that reportMoved writes without a check.
    if (moved_.size() - movedCount_ < s_.blocks.size()) moved_.resize(movedCount_ + s_.blocks.size());
    const Carried carried = carry(fromCol, fromRow, toCol, toRow);
    s_.unsettledCols |= (1u << unsigned(fromCol)) | (1u << unsigned(toCol));
    BoardEvent::Moved* const batch = moved_.data();
    movedCount_ =
        std::size_t(reportMoved(carried.movers, carried.block, toCol, toRow, batch + movedCount_) - batch);
}

// The records that moved together, the cell's travelling list and its block (-1 for none), take
// their new cell and join the step's batch of moves in list order, the block among its overlays.
// The batch has room for them. Returns its new end.
inline BoardEvent::Moved* PlayingField::reportMoved(int movers, int block, int col, int row,
                                                    BoardEvent::Moved* out) {
    BoardRecord* const records = s_.blocks.data();
    const auto place = [&](int index) {
        BoardRecord& r = records[index];
        r.col = std::int16_t(col);
        r.row = std::int16_t(row);
        *out++ = {index, r.id};
    };
    for (int i = movers; i >= 0; i = records[i].nextInCell) {
        // Read as unsigned, "no block" (-1) comes after every record.
        if (unsigned(block) < unsigned(i)) {
            place(block);
            block = -1;
        }
        place(i);
    }
    if (block >= 0) place(block);
    return out;
}

// A fall within one column of a cell whose records travel with its block (or without one, where
// the block record stays): after the exchange of the parts, their rows, codes, the column's
// anchor, lock and empty rows and the batch's entries, the block among the others in list
// order as reportMoved gives them. Returns the batch's new end.
BoardEvent::Moved* PlayingField::fallWithMovers(int col, int source, int spot, BoardEvent::Moved* out) {
    std::uint8_t* codes = s_.codes.data();
    const std::size_t from = std::size_t(source * s_.cols + col), to = std::size_t(spot * s_.cols + col);
    BoardState::Travel& above = s_.cells[from].travel;
    BoardState::Travel& below = s_.cells[to].travel;
    const std::uint32_t both = (1u << unsigned(source)) | (1u << unsigned(spot));
    for (std::uint32_t* rows : {&s_.anchorRows[std::size_t(col)], &s_.lockRows[std::size_t(col)]})
        if ((*rows >> unsigned(source)) & 1u) *rows ^= both;
    int block = -1;
    if (codes[from]) {
        block = below.block;
        codes[to] = codes[from];
        codes[from] = 0;
        rec(above.block).row = std::int16_t(source);
    } else {
        // Nothing but what travels moves: the block records stay, so do the empty rows (which
        // rearrangeBlocks changes for every fall).
        std::swap(above.block, below.block);
        s_.emptyRows[std::size_t(col)] ^= both;
    }
    return reportMoved(below.movers, block, col, spot, out);
}

void PlayingField::rearrangeBlocks() {
    // Per column, one bit a row: the spot is the lowest empty cell that no anchor holds and that
    // something may fall into (going up from it, a block comes before anything fixed); the
    // source is the nearest cell at or above it whose records may move. A fall never opens a
    // spot below the last one, so the search goes on upwards from there.
    const std::size_t cols = std::size_t(s_.cols);
    BoardState::Cell* const cellAt = s_.cells.data();
    std::uint8_t* const codes = s_.codes.data();
    BoardRecord* const records = s_.blocks.data();
    // A record falls at most once a step, so the batch has room for every record at once and a
    // fall writes its entry without a check.
    if (moved_.size() < s_.blocks.size()) moved_.resize(s_.blocks.size());
    BoardEvent::Moved* out = moved_.data();
    for (std::uint32_t unsettled = s_.unsettledCols & ((1u << unsigned(cols)) - 1); unsettled;) {
        // Untouched since gravity last worked on it, or every cell holds its block: nothing falls.
        const unsigned col = highestRow(unsettled);
        unsettled &= ~(1u << col);
        const std::uint32_t empty = s_.emptyRows[col];
        if (!empty) continue;
        // A cell holds a live block exactly where it has a cell and its block record is not empty.
        const std::uint32_t cells = s_.cellRows[col];
        const std::uint32_t blocks = cells & ~empty;
        const std::uint32_t fixed = s_.fixedRows[col];
        std::uint32_t movable = s_.moverRows[col] & ~fixed;
        // Going down the column, a fixed cell blocks the rows below it up to the next block; a
        // row that is neither takes the mark of the row above. The marks run down from each fixed
        // row through the rows that take them, as a carry runs through a row of ones. `stuck`
        // marks the rows whose row above is blocked.
        const std::uint32_t passing = ~(fixed | blocks) & ((1u << unsigned(s_.rows)) - 1);
        const std::uint32_t blocked = fixed | (((passing + ((fixed << 1) & passing)) ^ passing) & passing);
        const std::uint32_t stuck = blocked << 1;
        // The rows whose records are the next source straight after a fall from the row below
        // them: movable, and not blocked (so the fall below was not stuck).
        const std::uint32_t following = movable & ~blocked;
        std::uint32_t open = empty & ~blocked & ~s_.anchorRows[col];
        // Every fall exchanges the marks of its two rows: `moved` gathers them for the column's
        // words of travelling records and of empty rows.
        std::uint32_t moved = 0;
        BoardState::Cell* const column = cellAt + col;
        std::uint8_t* const columnCodes = codes + col;
        while (open) {
            unsigned spot = highestRow(open);
            const std::uint32_t sources = movable & ((2u << spot) - 1);
            if (!sources) break;
            unsigned source = highestRow(sources);
            if (source == spot) break;
            // The falls into one run of open cells, from the bottom up.
            for (;;) {
                // While the row above the source moves next and the row above the spot is a
                // cell, the next fall is the one a row higher, across the same rows: the common
                // case, walked by pointer with no search, and with no call while the blocks
                // fall alone.
                const unsigned gap = spot - source;
                // A bit for every source whose fall the one from the row above follows at once.
                const std::uint32_t followed = (following & (cells >> gap)) << 1;
                const std::size_t down = gap * cols;
                BoardState::Cell* above = column + source * cols;
                std::uint8_t* codeAbove = columnCodes + source * cols;
                const std::uint32_t firstBit = 1u << source;
                std::uint32_t sourceBit = firstBit;
                bool alone;
                for (;;) {
                    // The fall, as carry() makes it, within one column: the spot's empty block
                    // record goes up to the source where a block comes down. The spot held
                    // nothing that travels, or it would have been its own source, so the source
                    // is left with that record alone. (Written so rather than as an exchange: the
                    // part this fall leaves at the source is often a later fall's spot, and only
                    // its block record is read.) What the rows hold is read before anything is
                    // written, and not read back.
                    BoardState::Travel& from = above->travel;
                    BoardState::Travel& to = above[down].travel;
                    // (Both are records, so never -1: read as unsigned, they index without a widening.)
                    const unsigned block = unsigned(from.block), left = unsigned(to.block);
                    alone = from.movers < 0;
                    // The batch entry's first half, ahead of the test (fallWithMovers writes over
                    // it): apart, the two halves go as two plain stores, where written together
                    // the compiler joins them through a vector register, at a cost in this loop.
                    out->index = int(block);
                    to = from;
                    if (!alone) {
                        from.holdOnly(int(left));
                        break;
                    }
                    // A block alone: it has a live block record (it was a source), so a code,
                    // and nothing else of the part counts (no movers, no other live kind): of
                    // what holdOnly writes, only the block and the block's count change.
                    from.block = int(left);
                    from.live = 0;
                    from.liveCount[int(RecordKind::Default)] = 0;
                    codeAbove[down] = *codeAbove;
                    *codeAbove = 0;
                    BoardRecord& fallen = records[block];
                    fallen.row = std::int16_t(source + gap);
                    records[left].row = std::int16_t(source);
                    out->id = fallen.id;
                    ++out;
                    if (!(followed & sourceBit)) break;
                    --source;
                    sourceBit >>= 1;
                    above -= cols;
                    codeAbove -= cols;
                }
                if (!alone) out = fallWithMovers(int(col), int(source), int(source + gap), out);
                // The falls were from every row of firstBit up to sourceBit, each into the row
                // `gap` below it.
                const std::uint32_t sources = (firstBit << 1) - sourceBit;
                moved ^= sources ^ (sources << gap);
                if (!alone && (followed & sourceBit)) {
                    // The run goes on above the cell whose records travelled with its block.
                    spot = --source + gap;
                    continue;
                }
                // Nothing movable is left from the source down to the spot, and nothing between
                // them was fixed, anchored or full (the source was the nearest block): every cell
                // there is open now, the source's too, so the next spot is the nearest cell above
                // this one and the next source the nearest movable row above this one. Unless the
                // row above the source is blocked: then nothing can fall into those cells, and
                // the open cells above the source, untouched so far, are what is left.
                movable &= sourceBit - 1;
                if (stuck & sourceBit) {
                    open &= sourceBit - 1;
                    break;
                }
                if (!movable) {
                    open = 0;
                    break;
                }
                spot = highestRow(cells & ((sourceBit << gap) - 1));
                source = highestRow(movable);
            }
        }
        s_.emptyRows[col] ^= moved;
        s_.moverRows[col] ^= moved;
    }
    s_.unsettledCols = 0;
    movedCount_ = std::size_t(out - moved_.data());
    reportMoves(BoardEvent::Motion::Fall);
    queue(BoardStep::CheckForPortals, 120);
}

// ---- portals ----

void PlayingField::checkForPortals(bool isRecheck) {
    bool moved = false;
    movedCount_ = 0;
    for (const auto& [exit, entry] : topExits_) {
        const BoardRecord& x = rec(exit);
        if (!x.live() || entry < 0 || !rec(entry).live()) continue;
        const int fromCol = rec(entry).col, fromRow = rec(entry).row;
        if (cellHasMovable(x.col, x.row) || !cellHasMovable(fromCol, fromRow)) continue;
        moveMovables(fromCol, fromRow, x.col, x.row);
        moved = true;
    }
    reportMoves(BoardEvent::Motion::Portal);
    if (moved)
        queue(BoardStep::RearrangeBlocks);
    else
        queue(BoardStep::CheckAnkerProgress, 120, isRecheck);
}

// ---- anchors ----

void PlayingField::checkAnkerProgress(bool isRecheck) {
    std::vector<ResolveEntry>& collected = collected_;
    collected.clear();
    for (int col = 0; col < s_.cols; ++col) {
        // Most columns hold no anchor at all. One that does has cells, so a bottom row.
        const std::uint32_t anchors = s_.anchorRows[std::size_t(col)];
        if (!anchors) continue;
        const int bottom = getBottomRow(col);
        if (!((anchors >> unsigned(bottom)) & 1u)) continue;
        const int anker = getBlockByIndex(col, bottom, RecordKind::Anker, true);
        if (anker < 0 || getBlockByIndex(col, bottom, RecordKind::PortalEntry, true) >= 0) continue;
        collected.push_back({ResolveEntry::Kind::Anker, rec(anker).id, col, bottom, 0});
        removeView(anker, true);
        const int block = liveBlockAt(col, bottom);
        if (block >= 0) removeView(block, false);
    }
    if (!collected.empty()) {
        s_.ankerspawn_count = 0;
        s_.anker_processed = int(collected.size());
        if (listener_) listener_->processBlockResolve(collected, false);
        queue(BoardStep::RearrangeBlocks, 120);
    } else if (isRecheck) {
        queue(BoardStep::ProcessBombrandom);
        queue(BoardStep::CheckForMovableBlocks);
        queue(BoardStep::ResolveFireMovement);
    } else {
        queue(BoardStep::ProcessColorshifts);
    }
}

// ---- colour shifts ----

void PlayingField::processColorshifts() {
    for (std::size_t k = 0; k < s_.colorshifts.size(); ++k) {
        const BoardRecord& shift = rec(s_.colorshifts[k]);
        if (!shift.live()) continue;
        const int block = liveBlockAt(shift.col, shift.row);
        if (block < 0) continue;
        const std::uint32_t current = colorOf(rec(block));
        shiftColorTo(block, getRandomBlockKind(-1, false, &current));
    }
    for (BoardState::PendingColorshift& pending : s_.pendingColorshifts)
        --pending.turns_waiting;
    queue(BoardStep::FillFields, 120);
}

// ---- the refill ----

// The three tests run for every new block: inline in the refill, their one caller.
inline bool PlayingField::isWildcardReady() {
    if (!s_.wildcard_turnlimit_processed && level_.wildcard_turnlimit > 0 &&
        (level_.turns_count + 1) % level_.wildcard_turnlimit == 0) {
        s_.wildcard_turnlimit_processed = true;
        return true;
    }
    if (level_.wildcard_spawnlimit != 0 &&
        s_.wildcardspawn_count < level_.wildcard_spawnlimit * s_.wildcard_processed) {
        ++s_.wildcardspawn_count;
        return true;
    }
    return false;
}

inline bool PlayingField::isAnkerReady() {
    if (!s_.anker_turnlimit_processed && level_.anker_turnlimit > 0 &&
        (level_.turns_count + 1) % level_.anker_turnlimit == 0) {
        s_.anker_turnlimit_processed = true;
        return true;
    }
    if (level_.anker_spawnlimit > 0 && s_.ankerspawn_count < level_.anker_spawnlimit * s_.anker_processed) {
        ++s_.ankerspawn_count;
        return true;
    }
    return false;
}

inline bool PlayingField::isColorshiftReady() {
    for (auto it = s_.pendingColorshifts.begin(); it != s_.pendingColorshifts.end(); ++it)
        if (it->turns_waiting <= 0) {
            if (!it->infinite) s_.pendingColorshifts.erase(it);
            return true;
        }
    return false;
}

// The draws of getRandomBlockKind without a colour asked for or excluded: whether the block is a
// bonus one, then the step of the summed weights; the kind of both read at once.
inline int PlayingField::drawRefillKind() {
    if (kindOfStep_.empty()) return getRandomBlockKind();
    const int bonus = s_.bonuschance[std::size_t(random_.randomRange(0, 99))] == 1;
    const int step = random_.randomRange(0, stepTotal_ - 1);
    return kindOfStep_[std::size_t(bonus * stepTotal_ + step)];
}

void PlayingField::fillFields() {
    // The empty block records, in list order, but for those at or below a fixed cell of their
    // column (isEmptySpotBlocked in fill mode), which nothing can reach from above. Marked in a
    // mask by record index, which gives them in list order without sorting.
    std::vector<std::uint64_t>& marks = recordMarks_;
    for (int col = 0; col < s_.cols; ++col) {
        const std::uint32_t fixed = s_.fixedRows[std::size_t(col)];
        const std::uint32_t reachable = fixed ? (fixed & -fixed) - 1 : ~0u;
        for (std::uint32_t rows = s_.emptyRows[std::size_t(col)] & reachable; rows; rows &= rows - 1) {
            const auto block =
                unsigned(s_.cells[std::size_t(std::countr_zero(rows) * s_.cols + col)].travel.block);
            if (block / 64 >= marks.size()) marks.resize(block / 64 + 1);
            marks[block / 64] |= std::uint64_t(1) << (block % 64);
        }
    }
    int filled = 0;
    for (std::size_t word = 0; word < marks.size(); ++word)
        for (std::uint64_t bits = std::exchange(marks[word], 0); bits; bits &= bits - 1) {
            const int index = int(word * 64) + std::countr_zero(bits);
            const int col = rec(index).col, row = rec(index).row;
            if (isWildcardReady()) {
                rec(index).payload = 0;
                rec(index).is_wildcard = true;
            } else {
                rec(index).payload = std::uint8_t(drawRefillKind());
                rec(index).is_wildcard = false;
                // The harder setting keeps a new block from closing a square of its colour at once.
                if (minigames_harder_ && getNeighbourGroupBlocks(index).size() == 3) {
                    const std::uint32_t current = colorOf(rec(index));
                    rec(index).payload = std::uint8_t(getRandomBlockKind(-1, false, &current));
                }
            }
            rec(index).isHidden = false;
            giveView(index);
            BoardEvent fall;
            fall.type = BoardEvent::Type::ViewMoved;
            fall.index = index;
            fall.id = rec(index).id;
            fall.motion = BoardEvent::Motion::Refill;
            emit(fall);
            if (isColorshiftReady()) {
                const int shift = addOverlay(RecordKind::Colorshift, col, row, 0);
                fall.index = shift;
                fall.id = rec(shift).id;
                emit(fall);
            }
            if (row == getTopRow(col) && isAnkerAllowedOnCol(col) && isAnkerReady()) {
                const int anker = addOverlay(RecordKind::Anker, col, row, 0);
                fall.index = anker;
                fall.id = rec(anker).id;
                emit(fall);
            }
            ++filled;
        }
    s_.anker_processed = 0;
    s_.wildcard_processed = 0;
    queue(BoardStep::CheckForPortals, filled ? 120 : 0, true);
}

// ---- the dead board ----

void PlayingField::checkForMovableBlocks() {
    if (s_.isCheckingForMovableBlocks) return;
    if (areMovesPossible())
        queue(BoardStep::StartShowhints);
    else
        queue(BoardStep::CheckForMovableBlocksProcess, 500);
}

void PlayingField::checkForMovableBlocksProcess() {
    s_.isCheckingForMovableBlocks = true;
    BoardEvent e;
    e.type = BoardEvent::Type::DeadBoardShuffled;
    emit(e);
    queue(BoardStep::ShiftAllColors);
    queue(BoardStep::CheckForMovableBlocks);
}

// Every block gets a new colour; a board that still has no move is recoloured again, a few
// times at most, and then a move is dealt, so no board is left without one where a move can be.
// Wildcards stay wildcards.
void PlayingField::shiftAllColors() {
    for (int attempt = 0; attempt < DEAD_BOARD_RECOLORS; ++attempt) {
        for (int index : defaults_) {
            if (!rec(index).live() || rec(index).is_wildcard) continue;
            const std::uint32_t current = colorOf(rec(index));
            shiftColorTo(index, getRandomBlockKind(-1, false, &current));
        }
        if (areMovesPossible()) return;
    }
    dealMove();
}

// Gives one block the colour of a neighbour that may start a chain with it, chosen at random
// among all such pairs; nothing when no two such blocks touch.
void PlayingField::dealMove() {
    std::vector<std::pair<int, int>> pairs;
    for (int a : defaults_) {
        const BoardRecord& ra = rec(a);
        if (!ra.live() || ra.is_wildcard || !isBlockSelectable(ra.col, ra.row)) continue;
        const int cells[4][2] = {
            {ra.col + 1, ra.row}, {ra.col - 1, ra.row}, {ra.col, ra.row + 1}, {ra.col, ra.row - 1}};
        for (const auto& c : cells) {
            const int b = liveBlockAt(c[0], c[1]);
            if (b >= 0 && !rec(b).is_wildcard && isBlockConnectable(c[0], c[1])) pairs.emplace_back(a, b);
        }
    }
    if (pairs.empty()) return;
    const auto [a, b] = pairs[std::size_t(random_.randomRange(0, int(pairs.size()) - 1))];
    shiftColorTo(b, rec(a).payload);
}
