/*
 * Plays a PlayingField without waits and records what it reports. The constructor seeds the random
 * source and sets the field up; chain() then sends touches, and the board calls back into
 * boardEvent() and processBlockResolve(), which keep the events, goals, turns and the win. dump()
 * turns the resulting board into text to compare. save() and load() carry the board together with
 * the counters and the random generator, so play after a load draws the same numbers again.
 */
#include "support/BoardHarness.h"

#include "core/Config.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

// The order must be that of the palette, because letterOf() and boardColor() use the index in
// opposite directions.
constexpr char LETTERS[] = "BGRYV";

QChar letterOf(std::uint32_t color) {
    // A colour outside the palette has a negative index, which must not reach the array.
    const int index = BlockKind::paletteIndex(color);
    return index < 0 ? QChar(u'?') : QChar(QLatin1Char(LETTERS[index]));
}

} // namespace

std::uint32_t boardColor(char letter) {
    // strchr also finds the closing zero of LETTERS, and toLatin1() gives zero for a character
    // outside Latin-1. The test of *at turns that case into 0 instead of using index 5.
    const char* at = std::strchr(LETTERS, letter);
    return at && *at ? BlockKind::AVAILABLE_COLORS[std::size_t(at - LETTERS)] : 0;
}

BoardLevel::Layout boardLayout(const QString& text) {
    BoardLevel::Layout layout;
    // Blanks around "/" and doubled blanks leave no empty codes: "1 color-2 / 0 g1" gives two rows
    // of two. Nothing between two "/" still makes a row, one without cells.
    for (const QString& row : text.split(u'/'))
        layout.append(row.split(u' ', Qt::SkipEmptyParts));
    return layout;
}

BoardLevel boardLevel(const QString& layout, const QString& colors) {
    BoardLevel level;
    level.id = 1;
    level.playingfield = boardLayout(layout);
    level.bonus_chance = 0;
    level.difficulty = QStringLiteral("schwer");
    for (QChar letter : colors)
        level.colors.append({boardColor(letter.toLatin1()), 100, std::nullopt});
    return level;
}

BoardHarness::BoardHarness(const BoardLevel& source, std::uint64_t seed, bool minigamesHarder,
                           const QList<Level::Goal>& levelGoals)
    : level(source), goals(levelGoals),
      board(level, *Config::getInstance(), timekeeping::Clock::instance(), this) {
    // The generator is shared by the whole program, so it is seeded before setupField() draws from
    // it; the same seed then gives the same board.
    Config::getInstance()->seed(seed);
    board.setStepTimers(false);
    board.setMinigamesHarder(minigamesHarder);
    // The board can report resolves from inside setupField(), and the flag is up for just that
    // time.
    settingUp_ = true;
    board.setupField();
    settingUp_ = false;
}

void BoardHarness::chain(std::initializer_list<std::pair<int, int>> cells) {
    chain(std::vector<std::pair<int, int>>(cells));
}

// A single cell, as from tap(), sends touch and lift without a move. An empty list sends nothing,
// not even the lift.
void BoardHarness::chain(const std::vector<std::pair<int, int>>& cells) {
    if (cells.empty()) return;
    board.onTouchBeginn(cells.front().first, cells.front().second);
    for (std::size_t k = 1; k < cells.size(); ++k)
        board.onTouchMoved(cells[k].first, cells[k].second);
    board.onTouchEnded();
}

// The report is recorded before anything else, so resolves grows even after a win, when goals and
// turns stand still. The winning move returns before the turn is added: won with turns_count at 3,
// it stays 3.
void BoardHarness::processBlockResolve(const std::vector<ResolveEntry>& entries, bool decrTurn) {
    resolves.push_back({entries, decrTurn});
    if (won) return;
    for (const ResolveEntry& entry : entries)
        goals.incrGoal(entry);
    // As the controller: what the set-up reports counts, but only a move decides the level.
    if (settingUp_) return;
    // An empty report cannot win, nor can a harness without goals, whatever checkGoalState() would
    // say then.
    if (!entries.empty() && !goals.goals().isEmpty() && goals.checkGoalState()) {
        won = true;
        return;
    }
    if (decrTurn) ++level.turns_count;
}

// The block's token comes first, then the live records on the cell in the order of their index: a
// green block under ice of payload 2 reads "Gg2". Two records on one cell thus follow their place
// in blocks(), not a fixed order of kinds.
QString BoardHarness::cellText(const PlayingField& board, int col, int row) {
    if (!board.hasCell(col, row)) return QStringLiteral("#");
    QString text;
    const BoardRecord& block = board.record(board.getBlockByIndex(col, row));
    if (!block.live()) {
        text = QStringLiteral(".");
    } else if (block.is_wildcard) {
        const std::uint32_t color = board.colorOf(block);
        text = color == BlockKind::WILDCARD_COLOR ? QStringLiteral("W") : QString(letterOf(color).toLower());
    } else {
        text = letterOf(board.colorOf(block));
        if (board.blockKind(block).type == BlockKind::Type::Bonus) text += u'+';
    }
    for (int i = 0; i < int(board.blocks().size()); ++i) {
        const BoardRecord& r = board.record(i);
        if (!r.live() || r.col != col || r.row != row) continue;
        switch (r.kind) {
        case RecordKind::Ice:
            text += QStringLiteral("g%1").arg(r.payload);
            break;
        case RecordKind::Cross:
            text += QStringLiteral("c%1").arg(r.payload);
            break;
        case RecordKind::Lock:
            text += QStringLiteral("l%1").arg(r.payload);
            break;
        case RecordKind::Obstacle:
            text += QStringLiteral("o%1").arg(r.payload);
            break;
        case RecordKind::Chain:
            text += QStringLiteral("k") + QChar(QLatin1Char(r.direction));
            break;
        case RecordKind::Anker:
            text += u'a';
            break;
        case RecordKind::Water:
            text += u'~';
            break;
        case RecordKind::Fire:
            text += u'f';
            break;
        case RecordKind::Colorshift:
            text += u's';
            break;
        case RecordKind::Bomb:
            text += QStringLiteral("b%1").arg(r.payload);
            break;
        case RecordKind::PortalEntry:
            text += QStringLiteral("e%1").arg(r.group);
            break;
        case RecordKind::PortalExit:
            text += QStringLiteral("x%1").arg(r.group);
            break;
        // Adds no token, as the cell's block has been written above.
        case RecordKind::Default:
            break;
        }
    }
    return text;
}

// No line break follows the last row, so an expected text must not end with one.
QString BoardHarness::dump(const PlayingField& board) {
    QStringList lines;
    for (int row = 0; row < board.rows(); ++row) {
        QStringList line;
        for (int col = 0; col < board.cols(); ++col)
            line.append(cellText(board, col, row));
        lines.append(line.join(u' '));
    }
    return lines.join(u'\n');
}

QStringList BoardHarness::sounds() const {
    QStringList names;
    for (const BoardEvent& e : events)
        if (e.type == BoardEvent::Type::Sound) names.append(QString::fromLatin1(boardSoundName(e.sound)));
    return names;
}

QStringList BoardHarness::steps() const {
    QStringList names;
    for (const BoardEvent& e : events)
        if (e.type == BoardEvent::Type::StepRun) names.append(QString::fromLatin1(boardStepName(e.step)));
    return names;
}

std::vector<BoardEvent> BoardHarness::eventsOf(BoardEvent::Type type) const {
    std::vector<BoardEvent> found;
    for (const BoardEvent& e : events)
        if (e.type == type) found.push_back(e);
    return found;
}

// Empties the recordings only: goals, turns, won and boostsCancelled keep their values.
void BoardHarness::clear() {
    events.clear();
    resolves.clear();
}

BoardHarness::Snapshot BoardHarness::save() const {
    return {board.snapshot(), level.turns_count, goals, won, Config::getInstance()->generator()};
}

// The recordings are not part of a snapshot, so events and resolves still hold what came before
// the load until clear() is called.
void BoardHarness::load(const Snapshot& snapshot) {
    board.restore(snapshot.board);
    level.turns_count = snapshot.turns_count;
    goals = snapshot.goals;
    won = snapshot.won;
    Config::getInstance()->generator() = snapshot.random;
}

} // namespace testsupport
