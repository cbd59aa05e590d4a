#include "board/BoardLevel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

double BoardLevel::calcColorPct(const Color& entry) const {
    return entry.pct + (entry.pct_lose ? unlock_tries * *entry.pct_lose : 0.0);
}

namespace {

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
    return false;
}

} // namespace

std::optional<BoardLevel::Layout> BoardLevel::parseLayout(const QJsonValue& value, QString* error) {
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

std::optional<std::uint32_t> BoardLevel::parseColor(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number < 0 || number > 0xFFFFFF) return std::nullopt;
        return std::uint32_t(number);
    }
    const QString text = value.toString();
    if (text.size() != 6) return std::nullopt;
    bool ok = false;
    const std::uint32_t color = text.toUInt(&ok, 16);
    return ok ? std::optional<std::uint32_t>(color) : std::nullopt;
}
