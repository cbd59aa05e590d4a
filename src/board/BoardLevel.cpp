/*
 * Turns the JSON of a level into checked layouts and colours, and tests whether a layout could
 * keep a board moving without end. Layout text is parsed to a JSON array and handed to
 * parseLayout, which accepts rectangular grids within the size limits. The parsers report failure
 * by an empty optional, while layoutFault returns a sentence, or an empty string when it finds
 * nothing. It also depends on the record's anchor settings, so these must be filled in before it
 * is called.
 */
#include "board/BoardLevel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <iterator>
#include <vector>

double BoardLevel::calcColorPct(const Color& entry) const {
    // With pct 10, pct_lose 2 and 3 unlock_tries the weight is 16; without a pct_lose the tries
    // change nothing.
    return entry.pct + (entry.pct_lose ? unlock_tries * *entry.pct_lose : 0.0);
}

namespace {

// The reason is optional: a caller that passes no error pointer still gets the failure through the
// return value.
bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// A cell code as text: numbers become their decimal form ("0" marks a position without a cell),
// null the empty text (also no cell).
bool cellText(const QJsonValue& value, QString* out) {
    if (value.isString()) {
        *out = value.toString();
        return true;
    }
    if (value.isDouble()) {
        *out = QString::number(value.toDouble());
        return true;
    }
    if (value.isNull()) {
        out->clear();
        return true;
    }
    // Booleans, lists and objects end here, and the caller then rejects the whole layout.
    return false;
}

} // namespace

std::optional<BoardLevel::Layout> BoardLevel::parseLayout(const QJsonValue& value, QString* error) {
    // An absent value is a valid empty layout, which differs from the empty optional that signals
    // an error.
    if (value.isNull() || value.isUndefined()) return Layout{};
    if (value.isString()) return parseLayoutText(value.toString(), error);
    if (!value.isArray()) {
        fail(error, QStringLiteral("a layout is a list of rows"));
        return std::nullopt;
    }
    const QJsonArray rows = value.toArray();
    if (rows.size() > MAX_ROWS) {
        fail(error, QStringLiteral("%1 rows, at most %2 allowed").arg(rows.size()).arg(MAX_ROWS));
        return std::nullopt;
    }
    Layout layout;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!rows.at(r).isArray()) {
            fail(error, QStringLiteral("row %1 is not a list of cell codes").arg(r));
            return std::nullopt;
        }
        const QJsonArray cells = rows.at(r).toArray();
        // Only row 0 is held against the width limit; later rows must equal its length, so the
        // limit carries over to them. From row 1 on, layout.first() exists because row 0 has been
        // appended.
        if (r == 0 && (cells.isEmpty() || cells.size() > MAX_COLS)) {
            fail(error, QStringLiteral("%1 columns, 1 to %2 allowed").arg(cells.size()).arg(MAX_COLS));
            return std::nullopt;
        }
        if (r > 0 && cells.size() != layout.first().size()) {
            fail(error, QStringLiteral("row %1 has %2 cells, row 0 has %3")
                            .arg(r)
                            .arg(cells.size())
                            .arg(layout.first().size()));
            return std::nullopt;
        }
        QStringList row;
        row.reserve(cells.size());
        for (qsizetype c = 0; c < cells.size(); ++c) {
            QString code;
            if (!cellText(cells.at(c), &code)) {
                fail(error, QStringLiteral("cell %1 of row %2 is not a cell code").arg(c).arg(r));
                return std::nullopt;
            }
            row.append(code);
        }
        layout.append(row);
    }
    return layout;
}

std::optional<BoardLevel::Layout> BoardLevel::parseLayoutText(const QString& json, QString* error) {
    if (isUnset(json)) return Layout{};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    // Tested before isArray, because a failed parse also yields no array and the parser's more
    // exact reason would be lost.
    if (parseError.error != QJsonParseError::NoError) {
        fail(error, QStringLiteral("not JSON: %1").arg(parseError.errorString()));
        return std::nullopt;
    }
    if (!doc.isArray()) {
        fail(error, QStringLiteral("a layout is a list of rows"));
        return std::nullopt;
    }
    return parseLayout(doc.array(), error);
}

// Works in three stages: collect the portals and count the cells of each column, follow which
// column feeds which, then look at columns of one cell that may receive anchors. The first problem
// found is returned.
QString BoardLevel::layoutFault(const Layout& layout) const {
    // Read as the board reads it: cells cut to the largest board, a portal by its group number.
    const int rows = std::min(int(layout.size()), MAX_ROWS);
    const int cols = rows ? std::min(int(layout.first().size()), MAX_COLS) : 0;
    struct Portal {
        float group;
        int col;
        int row;
    };
    std::vector<Portal> entries, exits;
    int topRow[MAX_COLS], cellCount[MAX_COLS] = {};
    bool entryOnCell[MAX_COLS] = {}; // on the column's only cell, where it counts
    std::fill(std::begin(topRow), std::end(topRow), -1);
    for (int row = 0; row < rows; ++row) {
        const QStringList& codes = layout[row];
        for (int col = 0; col < cols && col < codes.size(); ++col) {
            const QString& code = codes[col];
            if (code.isEmpty() || code == QLatin1String("0")) continue;
            // Rows are read from the top, so the first cell met in a column is its top one and
            // later cells must not replace it.
            if (topRow[col] < 0) topRow[col] = row;
            ++cellCount[col];
            bool entryHere = false;
            // One code can hold several things: "porte-1_g3" splits into "porte-1", an entry of
            // group 1, and "g3", which is skipped here.
            for (const QString& token : code.split(u'_')) {
                const QStringList parts = token.split(u'-');
                const bool entry = parts.first() == QLatin1String("porte");
                if (!entry && parts.first() != QLatin1String("porta")) continue;
                bool ok = false;
                const QString arg = parts.size() > 1 ? parts.at(1).trimmed() : QString();
                const float group = arg.toFloat(&ok);
                if (!ok || arg.isEmpty()) continue;
                (entry ? entries : exits).push_back({group, col, row});
                entryHere = entryHere || entry;
            }
            if (entryHere) entryOnCell[col] = true;
        }
    }

    // A portal carries blocks from its group's first entry to an exit on top of a column.
    std::uint32_t feeds[MAX_COLS] = {};
    // Bit t of feeds[c] means that column c sends blocks to column t: an entry in column 2 with
    // its exit on top of column 5 sets bit 5 of feeds[2]. An exit below the top cell adds no link.
    for (const Portal& exit : exits) {
        if (exit.row != topRow[exit.col]) continue;
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const Portal& p) { return p.group == exit.group; });
        if (entry != entries.end()) feeds[entry->col] |= 1u << unsigned(exit.col);
    }
    std::uint32_t reach[MAX_COLS];
    std::copy(std::begin(feeds), std::end(feeds), std::begin(reach));
    // Adds indirect links until they are complete. With 0 feeding 1, 1 feeding 2 and 2 feeding 0,
    // each of the three ends with bits 0, 1 and 2 set. No path needs more steps than there are
    // columns, so that many passes suffice.
    for (int pass = 0; pass < cols; ++pass)
        for (int col = 0; col < cols; ++col)
            for (int to = 0; to < cols; ++to)
                if (reach[col] & (1u << unsigned(to))) reach[col] |= reach[to];
    for (int col = 0; col < cols; ++col) {
        // A column that can reach itself lies on a loop. The columns named with it are those that
        // it reaches and that reach it back, so a column merely feeding into the loop is not
        // listed.
        if (!(reach[col] & (1u << unsigned(col)))) continue;
        QStringList loop;
        for (int other = 0; other < cols; ++other)
            if ((reach[col] & (1u << unsigned(other))) && (reach[other] & (1u << unsigned(col))))
                loop << QString::number(other);
        return loop.size() == 1 ? QStringLiteral("the portals feed column %1 back into itself, so its blocks "
                                                 "would circle for ever")
                                      .arg(col)
                                : QStringLiteral("the portals of columns %1 feed each other, so their blocks "
                                                 "would circle for ever")
                                      .arg(loop.join(QStringLiteral(", ")));
    }

    if (anker_spawnlimit > 0) {
        // With no limit set, every column may receive anchors; otherwise the list is split at
        // commas, so "0,3" allows columns 0 and 3.
        const bool anyCol = isUnset(anker_collimit) || anker_collimit == QLatin1String("undefined");
        const QStringList allowed = anker_collimit.split(u',');
        // A single cell that holds a portal entry is exempt, which is why entryOnCell is recorded
        // above.
        for (int col = 0; col < cols; ++col)
            if (cellCount[col] == 1 && !entryOnCell[col] &&
                (anyCol || allowed.contains(QString::number(col))))
                return QStringLiteral("anker_spawnlimit %1 brings new anchors to column %2, whose only "
                                      "cell would collect each at once and call the next for ever")
                    .arg(anker_spawnlimit)
                    .arg(col);
    }
    return QString();
}

std::optional<std::uint32_t> BoardLevel::parseColor(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range is tested before the cast, since converting a double that does not fit the
        // integer type is undefined. The cast drops any fraction.
        if (number < 0 || number > 0xFFFFFF) return std::nullopt;
        return std::uint32_t(number);
    }
    // A value that is not a string gives an empty text here and fails the length test. The text
    // "437dc0" and the number 4423104 give the same colour.
    const QString text = value.toString();
    if (text.size() != 6) return std::nullopt;
    bool ok = false;
    const std::uint32_t color = text.toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(color) : std::nullopt;
}
