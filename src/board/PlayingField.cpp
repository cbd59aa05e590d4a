// The board's construction, its index by cell, the lookups and the events it reports.
#include "board/PlayingField.h"

#include "core/Config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

PlayingField::PlayingField(BoardLevel& level, Config& random, timekeeping::Clock& clock,
                           PlayingFieldListener* listener)
    : PlayingField(level, random, clock, listener, false) {}

PlayingField::PlayingField(BoardLevel& level, Config& random, timekeeping::Clock& clock,
                           PlayingFieldListener* listener, bool quiet)
    : level_(level), random_(random), clock_(clock), listener_(listener), quiet_(quiet) {
    chooseLayout();
    padding_ = BLOCK_PADDING * random_.stageScaleX();
    size_ = BLOCK_SIZE * random_.stageScaleX();
    pitch_ = int(std::floor(size_ + padding_));
}

PlayingField::~PlayingField() {
    stop();
}

void PlayingField::stop() {
    stepTimer_.stop();
    hintTimer_.stop();
    s_.queueLength = 0;
}

void PlayingField::restore(const BoardState& state) {
    stepTimer_.stop();
    s_ = state;
}

QString PlayingField::optionsCurrentJson() const {
    QJsonArray rows;
    for (const QStringList& row : options_)
        rows.append(QJsonArray::fromStringList(row));
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// ---- the index by cell ----

namespace {

// One more or one less live record of a kind on a cell, and the kind's bit to match.
template <class Bits> void bump(std::uint8_t& count, Bits& live, int bit, int delta) {
    count = std::uint8_t(count + delta);
    live = Bits(count ? live | (1u << bit) : live & ~(1u << bit));
}

void setRow(std::uint32_t& rows, std::uint32_t rowBit, bool on) {
    rows = on ? rows | rowBit : rows & ~rowBit;
}

} // namespace

// Most changes of a move are a block's view coming or going (removals, the refill): its own
// path, without the branches on kind. A block is its cell's own record, so its code alone says
// whether the cell is empty.
inline void PlayingField::countBlock(const BoardRecord& block, int delta) {
    const std::size_t c = std::size_t(block.row * s_.cols + block.col);
    BoardState::Travel& travel = s_.cells[c].travel;
    const std::size_t col = std::size_t(block.col);
    const std::uint32_t rowBit = 1u << unsigned(block.row);
    bump(travel.liveCount[int(RecordKind::Default)], travel.live, int(RecordKind::Default), delta);
    setRow(s_.moverRows[col], rowBit, travel.live != 0);
    const std::uint8_t code = codeOf(block);
    s_.codes[c] = code;
    setRow(s_.emptyRows[col], rowBit, !code);
    s_.unsettledCols |= 1u << unsigned(block.col);
}

inline void PlayingField::countLive(const BoardRecord& record, int delta) {
    const RecordKind kind = record.kind;
    if (kind == RecordKind::Default) return countBlock(record, delta);
    // Read once: the counts are bytes, and a store to one may alias the record.
    const std::size_t col = std::size_t(record.col);
    const std::uint32_t rowBit = 1u << unsigned(record.row);
    const bool blockingBomb = record.bomb_blocking;
    BoardState::Cell& c = s_.cells[std::size_t(record.row * s_.cols + record.col)];
    s_.unsettledCols |= 1u << unsigned(col);
    const int k = int(kind);
    if (k < MOVABLE_KIND_COUNT) {
        bump(c.travel.liveCount[k], c.travel.live, k, delta);
        setRow(s_.moverRows[col], rowBit, c.travel.live != 0);
        if (kind == RecordKind::Anker)
            setRow(s_.anchorRows[col], rowBit, c.travel.live & kindBit(RecordKind::Anker));
        else if (kind == RecordKind::Lock)
            setRow(s_.lockRows[col], rowBit, c.travel.live & kindBit(RecordKind::Lock));
    } else {
        bump(c.fixedCount[k - MOVABLE_KIND_COUNT], c.fixedLive, k, delta);
        if (kind == RecordKind::Bomb && blockingBomb)
            bump(c.fixedCount[BoardState::BLOCKING_BOMB_BIT - MOVABLE_KIND_COUNT], c.fixedLive,
                 BoardState::BLOCKING_BOMB_BIT, delta);
        setRow(s_.fixedRows[col], rowBit, c.fixedLive & FIXED);
        setRow(s_.bombBarredRows[col], rowBit,
               (c.fixedLive & (KEEPS_BOMBS_AWAY | kindBit(RecordKind::Bomb))) || (c.dead & KEEPS_BOMBS_AWAY));
    }
}

inline std::uint8_t PlayingField::codeOf(const BoardRecord& block) const {
    if (!block.live()) return 0;
    return block.payload == 0 ? BoardState::WILDCARD_CODE
                              : std::uint8_t(colorCodes_[block.payload] |
                                             (block.is_wildcard ? BoardState::WILDCARD_CODE : 0));
}

inline void PlayingField::refreshCode(int col, int row) {
    const int b = s_.cells[std::size_t(row * s_.cols + col)].travel.block;
    setCode(col, row, b >= 0 ? codeOf(rec(b)) : 0);
}

inline void PlayingField::setCode(int col, int row, std::uint8_t code) {
    const std::size_t c = std::size_t(row * s_.cols + col);
    s_.codes[c] = code;
    s_.unsettledCols |= 1u << unsigned(col);
    std::uint32_t& rows = s_.emptyRows[std::size_t(col)];
    if (!code && s_.cells[c].travel.block >= 0)
        rows |= 1u << unsigned(row);
    else
        rows &= ~(1u << unsigned(row));
}

// A cell's records sit in two lists, each in list order, so "the first record of a kind" is the
// one a scan of the whole board list would find: its live movable records (locks, colour
// shifts, anchors, fires), which travel together, and all the others (which never move) with
// every dead record (dead records never move either). The block record is the cell's own.
inline void PlayingField::insertOrdered(int& head, int index) {
    int* at = &head;
    while (*at >= 0 && *at < index)
        at = &rec(*at).nextInCell;
    rec(index).nextInCell = *at;
    *at = index;
}

inline void PlayingField::removeFrom(int& head, int index) {
    int* at = &head;
    while (*at >= 0 && *at != index)
        at = &rec(*at).nextInCell;
    if (*at == index) *at = rec(index).nextInCell;
    rec(index).nextInCell = -1;
}

// Made in place, the rest of its fields set by the caller once it is linked: a record built
// elsewhere and copied in would be read whole just after its fields were written one by one.
// Its cell and lists come from the arguments rather than from the record just written.
int PlayingField::appendRecord(RecordKind kind, int col, int row, int id) {
    const int index = int(s_.blocks.size());
    BoardRecord& r = s_.blocks.emplace_back();
    r.kind = kind;
    r.col = std::int16_t(col);
    r.row = std::int16_t(row);
    r.id = id;
    BoardState::Cell& c = s_.cells[std::size_t(row * s_.cols + col)];
    if (kind == RecordKind::Default) {
        c.travel.block = index;
        if (id)
            countBlock(r, +1);
        else
            refreshCode(col, row);
        defaults_.push_back(index);
        return index;
    }
    // The newest record is the last in list order: it goes at the end of its list.
    int* at = id && int(kind) < MOVABLE_KIND_COUNT ? &c.travel.movers : &c.head;
    while (*at >= 0)
        at = &rec(*at).nextInCell;
    *at = index;
    if (id) countLive(r, +1);
    switch (kind) {
    case RecordKind::PortalEntry:
    case RecordKind::PortalExit:
        portals_.push_back(index);
        break;
    case RecordKind::Colorshift:
        s_.colorshifts.push_back(index);
        break;
    case RecordKind::Bomb:
        s_.bombs.push_back(index);
        break;
    default:
        break;
    }
    return index;
}

PlayingField::Geometry PlayingField::geometry(const BoardRecord& r) const {
    const double x = double(r.col) * pitch_;
    const double y = double(r.row) * pitch_;
    switch (r.kind) {
    case RecordKind::Default:
    case RecordKind::Fire:
        return {x, y, size_};
    case RecordKind::Lock:
    case RecordKind::Obstacle:
        return {x, y, size_ + padding_};
    default:
        return {x - padding_ / 2, y - padding_ / 2, size_ + padding_};
    }
}

// ---- lookups ----

int PlayingField::findOnCell(const BoardState::Cell& at, RecordKind kind, bool excludeEmpty) const {
    if (at.travel.live & kindBit(kind))
        for (int i = at.travel.movers; i >= 0; i = rec(i).nextInCell)
            if (rec(i).kind == kind) return i;
    int dead = -1;
    for (int i = at.head; i >= 0; i = rec(i).nextInCell) {
        if (rec(i).kind != kind) continue;
        if (rec(i).live()) return i;
        if (dead < 0) dead = i;
    }
    return excludeEmpty ? -1 : dead;
}

std::vector<int> PlayingField::getBlocksByIndex(int col, int row, bool excludeEmpty,
                                                bool excludeUnmovable) const {
    std::vector<int> out;
    const int c = cellIndex(col, row);
    if (c < 0 || (excludeUnmovable && isSpotBlocked(col, row))) return out;
    const BoardState::Cell& at = s_.cells[std::size_t(c)];
    if (at.travel.block >= 0 && (!excludeEmpty || rec(at.travel.block).live()))
        out.push_back(at.travel.block);
    for (int i = at.travel.movers; i >= 0; i = rec(i).nextInCell)
        out.push_back(i);
    if (!excludeEmpty)
        for (int i = at.head; i >= 0; i = rec(i).nextInCell)
            if (rec(i).movable()) out.push_back(i);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> PlayingField::getAllNeighbours(RecordKind kind, int col, int row,
                                                bool includeMyPosition) const {
    const bool liveOnly = kind == RecordKind::Fire || kind == RecordKind::Chain;
    std::vector<int> out;
    const int cells[5][2] = {{col, row}, {col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
    for (int k = includeMyPosition ? 0 : 1; k < 5; ++k) {
        const int found = getBlockByIndex(cells[k][0], cells[k][1], kind, liveOnly);
        if (found >= 0) out.push_back(found);
    }
    return out;
}

int PlayingField::portalOn(RecordKind kind, int col, int row) const {
    for (int p : portals_)
        if (rec(p).kind == kind && rec(p).col == col && rec(p).row == row) return p;
    return -1;
}

int PlayingField::getPortalentry(float group) const {
    for (int p : portals_)
        if (rec(p).kind == RecordKind::PortalEntry && rec(p).group == group) return p;
    return -1;
}

bool PlayingField::areBlocksNeighbours(int a, int b) const {
    const BoardRecord& ra = rec(a);
    const BoardRecord& rb = rec(b);
    return (ra.row == rb.row && std::abs(ra.col - rb.col) == 1) ||
           (ra.col == rb.col && std::abs(ra.row - rb.row) == 1);
}

bool PlayingField::isEmptySpotBlocked(int col, int row, bool fillMode) const {
    for (int r = row; r >= 0; --r) {
        if (isSpotBlocked(col, r)) return true;
        if (!fillMode && liveBlockAt(col, r) >= 0) return false;
    }
    return false;
}

bool PlayingField::isAnkerAllowedOnCol(int col) const {
    return col >= 0 && col < int(ankerCols_.size()) && ankerCols_[std::size_t(col)];
}

// ---- views and sounds ----

void PlayingField::giveView(int index) {
    BoardRecord& r = rec(index);
    // The refill's case: an empty cell's block record comes back.
    if (r.kind == RecordKind::Default && !r.live()) {
        r.id = s_.nextId++;
        countBlock(r, +1);
        return reportViewAdded(index);
    }
    if (r.live()) {
        countLive(r, -1);
    } else if (r.kind != RecordKind::Default && r.movable()) {
        BoardState::Cell& c = s_.cells[std::size_t(r.row * s_.cols + r.col)];
        removeFrom(c.head, index); // live from here on: it travels with the block
        insertOrdered(c.travel.movers, index);
    }
    r.id = s_.nextId++;
    countLive(r, +1);
    reportViewAdded(index);
}

void PlayingField::removeView(int index, bool animated) {
    BoardRecord& r = rec(index);
    if (!r.live()) return;
    BoardEvent e;
    e.type = BoardEvent::Type::ViewRemoved;
    e.index = index;
    e.id = r.id;
    e.animated = animated;
    r.id = 0;
    // Only blocks ever move once they are dead; any other record stays where it died.
    if (r.kind == RecordKind::Default) {
        countBlock(r, -1);
    } else {
        countLive(r, -1);
        BoardState::Cell& c = s_.cells[std::size_t(r.row * s_.cols + r.col)];
        c.dead |= kindBit(r.kind);
        if (kindBit(r.kind) & KEEPS_BOMBS_AWAY)
            s_.bombBarredRows[std::size_t(r.col)] |= 1u << unsigned(r.row);
        if (r.movable()) {
            removeFrom(c.travel.movers, index);
            insertOrdered(c.head, index);
        }
    }
    emit(e);
}

// A layer or stage change: the old view goes and a new one shows the record's new look.
void PlayingField::replaceView(int index, bool animated) {
    BoardRecord& r = rec(index);
    BoardEvent e;
    e.type = BoardEvent::Type::ViewRemoved;
    e.index = index;
    e.id = r.id;
    e.animated = animated;
    emit(e);
    r.id = s_.nextId++;
    e.type = BoardEvent::Type::ViewAdded;
    e.id = r.id;
    emit(e);
}

void PlayingField::shiftColorTo(int index, int kind, bool playUnselect, bool animateUnselect) {
    BoardRecord& r = rec(index);
    r.payload = std::uint8_t(kind);
    if (r.kind == RecordKind::Default) refreshCode(r.col, r.row);
    if (!r.live()) return;
    BoardEvent e;
    e.type = BoardEvent::Type::ColorShifted;
    e.index = index;
    e.id = r.id;
    e.color = kinds_[std::size_t(kind)].color;
    e.playUnselect = playUnselect;
    e.animateUnselect = animateUnselect;
    emit(e);
}

void PlayingField::pulse(int index) {
    emitBlock(BoardEvent::Type::Pulse, index);
}

void PlayingField::playSoundOnce(BoardSound sound) {
    const std::uint16_t mask = std::uint16_t(1u << unsigned(sound));
    if (s_.soundQueue & mask) return;
    s_.soundQueue |= mask;
    playSound(sound);
}
