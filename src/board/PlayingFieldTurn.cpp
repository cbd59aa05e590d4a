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
// which compilers turn into one instruction.)
int highestRow(std::uint32_t bits) {
    return std::countl_zero(bits) ^ 31;
}

} // namespace

// Every live movable record of one cell goes to another that holds none (gravity, portals). The
// spot's travelling part holds nothing but its empty block record, so the two parts change
// places whole: the block and what travels with it go, the empty block record comes back, and
// each cell keeps exactly one block record. Where no live block goes along, the block records
// stay where they were.
PlayingField::Carried PlayingField::carry(int fromCol, int fromRow, int toCol, int toRow) {
    const std::size_t fromIndex = std::size_t(fromRow * s_.cols + fromCol);
    const std::size_t toIndex = std::size_t(toRow * s_.cols + toCol);
    BoardState::Travel& from = s_.cells[fromIndex].travel;
    BoardState::Travel& to = s_.cells[toIndex].travel;
    BoardRecord* records = s_.blocks.data();
    const std::uint8_t code = s_.codes[fromIndex];
    BoardState::Travel::exchange(from, to);
    const int movers = to.movers;
    int block = -1;
    if (code) {
        block = to.block;
        const int empty = from.block;
        records[block].col = std::int16_t(toCol);
        records[block].row = std::int16_t(toRow);
        s_.codes[toIndex] = code;
        s_.codes[fromIndex] = 0;
        std::uint32_t* emptyRows = s_.emptyRows.data();
        emptyRows[toCol] &= ~(1u << unsigned(toRow));
        if (empty >= 0) {
            records[empty].col = std::int16_t(fromCol);
            records[empty].row = std::int16_t(fromRow);
            emptyRows[fromCol] |= 1u << unsigned(fromRow);
        } else {
            emptyRows[fromCol] &= ~(1u << unsigned(fromRow));
        }
    } else {
        std::swap(from.block, to.block);
    }
    for (int i = movers; i >= 0; i = records[i].nextInCell) {
        records[i].col = std::int16_t(toCol);
        records[i].row = std::int16_t(toRow);
    }
    // The cells' bits of travelling, anchor and lock records change places with their parts.
    for (std::uint32_t* rows : {s_.moverRows.data(), s_.anchorRows.data(), s_.lockRows.data()}) {
        const bool fromBit = (rows[fromCol] >> unsigned(fromRow)) & 1u;
        const bool toBit = (rows[toCol] >> unsigned(toRow)) & 1u;
        rows[fromCol] =
            (rows[fromCol] & ~(1u << unsigned(fromRow))) | (std::uint32_t(toBit) << unsigned(fromRow));
        rows[toCol] = (rows[toCol] & ~(1u << unsigned(toRow))) | (std::uint32_t(fromBit) << unsigned(toRow));
    }
    return {movers, block};
}

void PlayingField::moveMovables(int fromCol, int fromRow, int toCol, int toRow) {
    const Carried carried = carry(fromCol, fromRow, toCol, toRow);
    s_.unsettledCols |= (1u << unsigned(fromCol)) | (1u << unsigned(toCol));
    reportMoved(carried.movers, carried.block);
}

// The records that moved together, in list order, the block among its overlays, join the step's
// batch of moves.
void PlayingField::reportMoved(int movers, int block) {
    for (int i = movers; i >= 0 || block >= 0;) {
        const bool blockFirst = block >= 0 && (i < 0 || block < i);
        const int index = blockFirst ? block : i;
        if (movedCount_ == moved_.size()) moved_.resize(moved_.size() * 2 + 16);
        moved_[movedCount_++] = {index, rec(index).id};
        if (blockFirst)
            block = -1;
        else
            i = rec(i).nextInCell;
    }
}

void PlayingField::reportMoves(BoardEvent::Motion motion) {
    if (movedCount_ && listener_) listener_->viewsMoved({moved_.data(), movedCount_}, motion);
    movedCount_ = 0;
}

// A fall within one column of a cell whose records travel with its block (or without one, where
// the block record stays): after the exchange of the parts, their rows, codes, the column's
// anchor, lock and empty rows and the batch's entries, the block among the others in list
// order as reportMoved gives them. Returns the batch's new end.
BoardEvent::Moved* PlayingField::fallWithMovers(int col, int source, int spot, BoardEvent::Moved* out) {
    BoardRecord* records = s_.blocks.data();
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
        records[block].row = std::int16_t(spot);
        records[above.block].row = std::int16_t(source);
    } else {
        // Nothing but what travels moves: the block records stay, so do the empty rows (which
        // rearrangeBlocks changes for every fall).
        std::swap(above.block, below.block);
        s_.emptyRows[std::size_t(col)] ^= both;
    }
    for (int i = below.movers; i >= 0; i = records[i].nextInCell)
        records[i].row = std::int16_t(spot);
    movedCount_ = std::size_t(out - moved_.data());
    reportMoved(below.movers, block);
    return moved_.data() + movedCount_;
}

void PlayingField::rearrangeBlocks() {
    // Per column, one bit a row: the spot is the lowest empty cell that no anchor holds and that
    // something may fall into (going up from it, a block comes before anything fixed); the
    // source is the nearest cell at or above it whose records may move. A fall never opens a
    // spot below the last one, so the search goes on upwards from there.
    const int cols = s_.cols;
    BoardState::Cell* const cellAt = s_.cells.data();
    std::uint8_t* const codes = s_.codes.data();
    BoardRecord* const records = s_.blocks.data();
    // A record falls at most once a step, so the batch has room for every record at once and a
    // fall writes its entry without a check.
    if (moved_.size() < s_.blocks.size()) moved_.resize(s_.blocks.size());
    BoardEvent::Moved* out = moved_.data();
    for (std::uint32_t unsettled = s_.unsettledCols & ((1u << unsigned(cols)) - 1); unsettled;) {
        // Untouched since gravity last worked on it, or every cell holds its block: nothing falls.
        const int col = highestRow(unsettled);
        unsettled &= ~(1u << unsigned(col));
        const std::size_t c = std::size_t(col);
        const std::uint32_t empty = s_.emptyRows[c];
        if (!empty) continue;
        // A cell holds a live block exactly where it has a cell and its block record is not empty.
        const std::uint32_t cells = s_.cellRows[c];
        const std::uint32_t blocks = cells & ~empty;
        const std::uint32_t fixed = s_.fixedRows[c];
        std::uint32_t movable = s_.moverRows[c] & ~fixed;
        // Going down the column, a fixed cell blocks the rows below it up to the next block; a
        // row that is neither takes the mark of the row above. The marks run down from each fixed
        // row through the rows that take them, as a carry runs through a row of ones. `stuck`
        // marks the rows whose row above is blocked.
        const std::uint32_t passing = ~(fixed | blocks) & ((1u << unsigned(s_.rows)) - 1);
        const std::uint32_t blocked = fixed | (((passing + ((fixed << 1) & passing)) ^ passing) & passing);
        const std::uint32_t stuck = blocked << 1;
        std::uint32_t open = empty & ~blocked & ~s_.anchorRows[c];
        // Every fall exchanges the marks of its two rows: `moved` gathers them for the column's
        // words of travelling records and of empty rows.
        std::uint32_t moved = 0;
        BoardState::Cell* const column = cellAt + col;
        std::uint8_t* const columnCodes = codes + col;
        while (open) {
            int spot = highestRow(open);
            const std::uint32_t sources = movable & ((2u << unsigned(spot)) - 1);
            if (!sources) break;
            int source = highestRow(sources);
            if (source == spot) break;
            // The falls into one run of open cells, from the bottom up.
            for (;;) {
                // The fall, as carry() makes it, within one column: the spot's empty block record
                // goes up to the source where a block comes down. The spot held nothing that
                // travels, or it would have been its own source, so the source is left with that
                // record alone. (Written so rather than as an exchange: the part this fall leaves
                // at the source is often the next fall's spot, and only its block record is read.)
                // What the rows hold is read before anything is written, and not read back.
                BoardState::Travel& above = column[source * cols].travel;
                BoardState::Travel& below = column[spot * cols].travel;
                const int block = above.block, left = below.block;
                const bool alone = above.movers < 0;
                below = above;
                above.holdOnly(left);
                const std::uint32_t sourceBit = 1u << unsigned(source), spotBit = 1u << unsigned(spot);
                moved ^= sourceBit | spotBit;
                if (alone) {
                    // A block alone: it has a live block record (it was a source), so a code.
                    columnCodes[spot * cols] = columnCodes[source * cols];
                    columnCodes[source * cols] = 0;
                    BoardRecord& fallen = records[block];
                    fallen.row = std::int16_t(spot);
                    records[left].row = std::int16_t(source);
                    *out++ = {block, fallen.id};
                } else {
                    out = fallWithMovers(col, source, spot, out);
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
                spot = highestRow(cells & (spotBit - 1));
                source = highestRow(movable);
            }
        }
        s_.emptyRows[c] ^= moved;
        s_.moverRows[c] ^= moved;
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
        const int bottom = getBottomRow(col);
        if (bottom < 0 || !((s_.anchorRows[std::size_t(col)] >> unsigned(bottom)) & 1u)) continue;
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
                rec(index).payload = std::uint8_t(getRandomBlockKind());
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
