// The board's construction, its index by cell, the lookups and the events it reports.
#include "board/PlayingField.h"

#include "core/Config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

PlayingField::PlayingField(BoardLevel& level, Config& random, timekeeping::Clock& clock,
                           PlayingFieldListener* listener)
    : level_(level), random_(random), clock_(clock), listener_(listener) {
    chooseLayout();
    padding_ = BLOCK_PADDING * random_.stageScaleX;
    size_ = BLOCK_SIZE * random_.stageScaleX;
    pitch_ = int(std::floor(size_ + padding_));
}

PlayingField::~PlayingField() { stop(); }

void PlayingField::stop() {
    if (stepTimer_) clock_.cancel(stepTimer_);
    if (hintTimer_) clock_.cancel(hintTimer_);
    stepTimer_ = hintTimer_ = 0;
    s_.actionQueue.clear();
    s_.queueHead = 0;
}

void PlayingField::restore(const BoardState& state) {
    if (stepTimer_) clock_.cancel(stepTimer_);
    stepTimer_ = 0;
    s_ = state;
}

QString PlayingField::optionsCurrentJson() const {
    QJsonArray rows;
    for (const QStringList& row : options_)
        rows.append(QJsonArray::fromStringList(row));
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

std::uint32_t PlayingField::colorOf(const BoardRecord& record) const {
    return record.kind == RecordKind::Default ? s_.kinds[record.payload].color : 0;
}

// ---- the index by cell ----

int PlayingField::blockAt(int col, int row) const {
    const int c = cellIndex(col, row);
    return c < 0 ? -1 : s_.cells[std::size_t(c)].block;
}

int PlayingField::liveBlockAt(int col, int row) const {
    const int b = blockAt(col, row);
    return b >= 0 && rec(b).live() ? b : -1;
}

void PlayingField::countLive(const BoardRecord& record, int delta) {
    BoardState::Cell& c = s_.cells[std::size_t(record.row * s_.cols + record.col)];
    auto adjust = [&c, delta](int kind) {
        c.liveCount[kind] = std::uint8_t(c.liveCount[kind] + delta);
        if (c.liveCount[kind])
            c.live |= std::uint16_t(1u << kind);
        else
            c.live &= std::uint16_t(~(1u << kind));
    };
    adjust(int(record.kind));
    if (record.kind == RecordKind::Bomb && record.bomb_blocking) adjust(BoardState::BLOCKING_BOMB_BIT);
    if (record.kind == RecordKind::Default) refreshKey(record.row * s_.cols + record.col);
}

void PlayingField::refreshKey(int c) {
    const int b = s_.cells[std::size_t(c)].block;
    std::uint32_t key = 0;
    if (b >= 0 && rec(b).live()) {
        key = s_.kinds[rec(b).payload].color | BoardState::LIVE_KEY;
        if (rec(b).is_wildcard) key |= BoardState::WILDCARD_KEY;
    }
    s_.keys[std::size_t(c)] = key;
}

// Each cell's list keeps list order, so "the first record of a kind" is the same as a scan of
// the whole board list would find.
void PlayingField::link(int index) {
    BoardRecord& r = rec(index);
    BoardState::Cell& c = s_.cells[std::size_t(r.row * s_.cols + r.col)];
    if (c.head < 0 || c.head > index) {
        r.nextInCell = c.head;
        c.head = index;
    } else {
        int at = c.head;
        while (rec(at).nextInCell >= 0 && rec(at).nextInCell < index)
            at = rec(at).nextInCell;
        r.nextInCell = rec(at).nextInCell;
        rec(at).nextInCell = index;
    }
    if (r.kind == RecordKind::Default) c.block = std::int16_t(index);
    if (r.live()) countLive(r, +1);
    else if (r.kind == RecordKind::Default) refreshKey(r.row * s_.cols + r.col);
}

void PlayingField::unlink(int index) {
    BoardRecord& r = rec(index);
    BoardState::Cell& c = s_.cells[std::size_t(r.row * s_.cols + r.col)];
    if (c.head == index) {
        c.head = r.nextInCell;
    } else {
        int at = c.head;
        while (at >= 0 && rec(at).nextInCell != index)
            at = rec(at).nextInCell;
        if (at >= 0) rec(at).nextInCell = r.nextInCell;
    }
    r.nextInCell = -1;
    if (r.kind == RecordKind::Default && c.block == index) c.block = -1;
    if (r.live()) countLive(r, -1);
    else if (r.kind == RecordKind::Default) refreshKey(r.row * s_.cols + r.col);
}

int PlayingField::appendRecord(const BoardRecord& record) {
    const int index = int(s_.blocks.size());
    s_.blocks.push_back(record);
    s_.blocks.back().nextInCell = -1;
    link(index);
    switch (record.kind) {
    case RecordKind::Default:
        s_.defaults.push_back(index);
        break;
    case RecordKind::PortalEntry:
    case RecordKind::PortalExit:
        s_.portals.push_back(index);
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

void PlayingField::setPosition(BoardRecord& r) const {
    const double x = double(r.col) * pitch_;
    const double y = double(r.row) * pitch_;
    switch (r.kind) {
    case RecordKind::Default:
    case RecordKind::Fire:
        r.x = x;
        r.y = y;
        r.size = size_;
        break;
    case RecordKind::Lock:
    case RecordKind::Obstacle:
        r.x = x;
        r.y = y;
        r.size = size_ + padding_;
        break;
    default:
        r.x = x - padding_ / 2;
        r.y = y - padding_ / 2;
        r.size = size_ + padding_;
        break;
    }
}

void PlayingField::moveRecord(int index, int col, int row, BoardEvent::Motion motion) {
    unlink(index);
    BoardRecord& r = rec(index);
    r.col = std::int16_t(col);
    r.row = std::int16_t(row);
    setPosition(r);
    link(index);
    if (r.live()) {
        BoardEvent e;
        e.type = BoardEvent::Type::ViewMoved;
        e.index = index;
        e.id = r.id;
        e.motion = motion;
        emit(e);
    }
}

// ---- lookups ----

int PlayingField::getBlockByIndex(int col, int row, RecordKind kind, bool excludeEmpty) const {
    const int c = cellIndex(col, row);
    if (c < 0) return -1;
    if (kind == RecordKind::Default) {
        const int b = s_.cells[std::size_t(c)].block;
        return b >= 0 && (!excludeEmpty || rec(b).live()) ? b : -1;
    }
    int dead = -1;
    for (int i = s_.cells[std::size_t(c)].head; i >= 0; i = rec(i).nextInCell) {
        if (rec(i).kind != kind) continue;
        if (rec(i).live()) return i;
        if (dead < 0) dead = i;
    }
    return excludeEmpty ? -1 : dead;
}

bool PlayingField::cellHasRecord(int col, int row, RecordKind kind) const {
    return getBlockByIndex(col, row, kind) >= 0;
}

bool PlayingField::cellHasMovable(int col, int row) const {
    constexpr std::uint16_t MOVABLE = kindBit(RecordKind::Default) | kindBit(RecordKind::Lock) |
                                      kindBit(RecordKind::Colorshift) | kindBit(RecordKind::Anker) |
                                      kindBit(RecordKind::Fire);
    return cellLive(col, row) & MOVABLE;
}

std::vector<int> PlayingField::getBlocksByIndex(int col, int row, bool excludeEmpty, bool excludeUnmovable) const {
    std::vector<int> out;
    const int c = cellIndex(col, row);
    if (c < 0 || (excludeUnmovable && isSpotBlocked(col, row))) return out;
    for (int i = s_.cells[std::size_t(c)].head; i >= 0; i = rec(i).nextInCell)
        if (rec(i).movable() && (!excludeEmpty || rec(i).live())) out.push_back(i);
    return out;
}

std::vector<int> PlayingField::getAllNeighbours(RecordKind kind, int col, int row, bool includeMyPosition) const {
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
    for (int p : s_.portals)
        if (rec(p).kind == kind && rec(p).col == col && rec(p).row == row) return p;
    return -1;
}

int PlayingField::getPortalentry(double group) const {
    for (int p : s_.portals)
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
    const QString& limit = level_.anker_collimit;
    if (BoardLevel::isUnset(limit) || limit == QLatin1String("undefined")) return true;
    const QString number = QString::number(col);
    for (const QString& item : limit.split(u','))
        if (item == number) return true;
    return false;
}

// ---- views and sounds ----

void PlayingField::giveView(int index) {
    BoardRecord& r = rec(index);
    const bool wasLive = r.live();
    if (wasLive) countLive(r, -1);
    r.id = s_.nextId++;
    countLive(r, +1);
    BoardEvent e;
    e.type = BoardEvent::Type::ViewAdded;
    e.index = index;
    e.id = r.id;
    emit(e);
}

void PlayingField::removeView(int index, bool animated) {
    BoardRecord& r = rec(index);
    if (!r.live()) return;
    BoardEvent e;
    e.type = BoardEvent::Type::ViewRemoved;
    e.index = index;
    e.id = r.id;
    e.animated = animated;
    countLive(r, -1);
    r.id = 0;
    emit(e);
}

// A layer or stage change: the old view goes and a new one shows the record's new look.
void PlayingField::replaceView(int index, bool animated) {
    removeView(index, animated);
    giveView(index);
}

void PlayingField::shiftColorTo(int index, int kind, bool playUnselect, bool animateUnselect) {
    BoardRecord& r = rec(index);
    r.payload = std::uint8_t(kind);
    if (r.kind == RecordKind::Default) refreshKey(r.row * s_.cols + r.col);
    if (!r.live()) return;
    BoardEvent e;
    e.type = BoardEvent::Type::ColorShifted;
    e.index = index;
    e.id = r.id;
    e.color = s_.kinds[std::size_t(kind)].color;
    e.playUnselect = playUnselect;
    e.animateUnselect = animateUnselect;
    emit(e);
}

void PlayingField::emitBlock(BoardEvent::Type type, int index) {
    if (!rec(index).live()) return;
    BoardEvent e;
    e.type = type;
    e.index = index;
    e.id = rec(index).id;
    emit(e);
}

void PlayingField::pulse(int index) { emitBlock(BoardEvent::Type::Pulse, index); }

void PlayingField::playSound(BoardSound sound) {
    BoardEvent e;
    e.type = BoardEvent::Type::Sound;
    e.sound = sound;
    emit(e);
}

void PlayingField::playSoundOnce(BoardSound sound) {
    const std::uint16_t mask = std::uint16_t(1u << unsigned(sound));
    if (s_.soundQueue & mask) return;
    s_.soundQueue |= mask;
    playSound(sound);
}
