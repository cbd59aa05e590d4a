// A level row end to end: the bytes up to the first NUL are a `gamelevels` row as a JSON object
// (column name to value; a list or object stands for the JSON text the column holds), read by the
// level record's own reading. A level the page would play is checked as the page checks it, its
// board built and set up, and then up to MAX_MOVES chains, taps and boosts drawn from the bytes
// after the NUL are played through the board's touch entry, each move's step queue run out on the
// manual clock with the board's own waits, and the board left is saved and read back as the page
// does. Whatever the row holds, reading and set-up end, the check agrees with the board it
// foresaw, and every move settles.
#include "FuzzHarness.h"

#include "core/Config.h"
#include "minigame/Level.h"
#include "platform/time/Clock.h"
#include "support/BoardHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr int MAX_MOVES = 24;
constexpr int MAX_CHAIN = 16;
// Far above what the longest turn sequence waits: its steps are the board's own, ended by it
// after PlayingField::MAX_STEPS_PER_MOVE at the latest.
constexpr int MAX_TIMERS_PER_MOVE = 4 * PlayingField::MAX_STEPS_PER_MOVE;

// A column's value as the database hands it over: whole numbers as integers, other numbers as
// reals, texts as texts, a list or object as its JSON text.
QVariant columnValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return qint64(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        const qint64 whole = value.toInteger();
        return double(whole) == d ? QVariant(whole) : QVariant(d);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QVariant();
    }
}

// The move bytes, read one at a time; 0 once they run out.
struct Moves {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool empty() const { return at >= end; }
    std::uint8_t next() { return at < end ? *at++ : 0; }
};

// A cell from one byte, the border around the board included, where a finger may also land.
std::pair<int, int> cellOf(std::uint8_t byte, const PlayingField& board) {
    const int cols = board.cols() + 2, rows = board.rows() + 2;
    const int cell = byte % (cols * rows);
    return {cell % cols - 1, cell / cols - 1};
}

// Runs the board's waits until the move is done, as the running game would.
void settleMove(const PlayingField& board) {
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    for (int fired = 0; board.isProcessing(); ++fired) {
        if (fired == MAX_TIMERS_PER_MOVE) fuzz::fail("a move that never settles");
        if (!clock.advanceToNext()) fuzz::fail("a move left processing with nothing to wait for");
    }
}

void playMove(testsupport::BoardHarness& play, Moves& moves) {
    PlayingField& board = play.board;
    const std::uint8_t op = moves.next();
    if (op % 8 == 7) {
        // A boost tapped on a cell; the controller disarms it afterwards, as after every boost tap.
        board.activateBoost(BoardBoost(1 + moves.next() % 4));
        const auto [col, row] = cellOf(moves.next(), board);
        board.onTouchBeginn(col, row);
        board.onTouchEnded();
        board.deactivateBoost();
    } else {
        // A chain: down on a cell, then each step to a neighbour (right, left, below, above) or,
        // with the high bit, a jump to any cell; lifted at the end (a chain of one is a tap).
        auto [col, row] = cellOf(moves.next(), board);
        board.onTouchBeginn(col, row);
        const int length = op % MAX_CHAIN;
        for (int k = 0; k < length && !moves.empty(); ++k) {
            const std::uint8_t step = moves.next();
            if (step & 0x80) {
                std::tie(col, row) = cellOf(moves.next(), board);
            } else {
                static constexpr int DC[] = {1, -1, 0, 0}, DR[] = {0, 0, 1, -1};
                col += DC[step & 3];
                row += DR[step & 3];
            }
            board.onTouchMoved(col, row);
        }
        board.onTouchEnded();
    }
    settleMove(board);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static const bool manual = [] {
        timekeeping::Clock::instance().useManual();
        return true;
    }();
    (void)manual;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t rowSize = nul ? std::size_t(nul - data) : size;
    Moves moves{nul ? nul + 1 : data + size, data + size};

    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(rowSize)));
    if (!doc.isObject()) return 0;
    QVariantMap columns;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        columns.insert(it.key(), columnValue(it.value()));
    QStringList errors;
    Level level = Level::fromRow(DBRow(columns), &errors);

    // The page's check before a play: a level it refuses never gets a board.
    Config& random = *Config::getInstance();
    constexpr std::uint64_t SEED = 1;
    random.seed(SEED);
    const QString fault = PlayingField::startFault(level, random, timekeeping::Clock::instance());
    if (level.goals.isEmpty() || !fault.isEmpty()) return 0;
    level.turns_count = 0;

    {
        // Seeded alike, so the play's board is the one the check set up on the side.
        testsupport::BoardHarness play(level, SEED, moves.next() & 1, level.goals);
        play.board.setStepTimers(true);
        if (!play.board.playableFault().isEmpty())
            fuzz::fail("a board the check passed cannot be played", play.board.playableFault());
        settleMove(play.board);
        for (int move = 0; move < MAX_MOVES && !moves.empty(); ++move)
            playMove(play, moves);
        // The board as the page saves it when the player declines the start popup, read back as
        // the next play of the level reads it.
        BoardLevel saved = level;
        saved.playingfield_current = play.board.optionsCurrentJson();
        play.board.stop();
        PlayingField::startFault(saved, random, timekeeping::Clock::instance());
    }
    // Nothing of a play outlives it: the hint timer and any wait left go with the board.
    timekeeping::Clock::instance().cancelAll();
    return 0;
}
