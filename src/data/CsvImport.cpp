/*
 * Turns the bytes of a semicolon-separated file into bound SQL statements for one table. Control
 * runs from parse, which splits and decodes, through validate, which compares the result with the
 * table's columns, to one of the two converters; loadFile runs that whole chain and reads the
 * columns from the database in between. The converters repeat hardly any of the checks, so
 * validate has to come first. No state survives a call: a CsvFile carries everything, including
 * the line numbers that later errors name.
 */
#include "data/CsvImport.h"

#include "data/SettingBounds.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

namespace {

// Splits raw bytes at line breaks; CR and LF are single bytes in UTF-8, so the split is safe
// before decoding and lets a decoding error name its line.
QList<QByteArray> splitByteLines(const QByteArray& bytes) {
    // Blank lines stay in the list, so index + 1 is the line number in the file: "a;b\r\n\r\nc"
    // gives "a;b", "" and "c".
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') continue;
        lines.append(bytes.mid(start, i - start));
        // Steps over the LF of a CR LF pair; counted separately it would add an empty line and
        // shift every later line number.
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n') ++i;
        start = i + 1;
    }
    // After a final line break start equals n, so no empty line is added; empty input gives an
    // empty list.
    if (start < n) lines.append(bytes.mid(start));
    return lines;
}

bool isJson(const QString& value) {
    // Wrapped in an array so that numbers, texts and null parse as well as objects and arrays.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + value.toUtf8() + "]", &error);
    // The size check refuses text that is JSON only because of the added brackets: "1,2" parses as
    // an array of two. An empty value would give size 0, which is why validate skips empty fields
    // first.
    return error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

} // namespace

QStringList CsvImport::splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

// After a false return *out may hold the header and records read before the bad line, so use it
// only on true.
bool CsvImport::parse(const QByteArray& bytes, CsvFile* out, QString* error) {
    *out = CsvFile();
    QByteArray data = bytes;
    // Left in place, the mark would become part of the first column's name and fail the schema
    // check.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    const QList<QByteArray> lines = splitByteLines(data);
    bool haveHeader = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        // Stateless and new for each line, so a sequence cut off at the line's end is an error
        // instead of being carried into the next line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() returns a lazy object; assigning it to a QString runs the conversion, so
        // hasError() means something only afterwards.
        const QString line = decoder.decode(lines.at(i));
        if (decoder.hasError()) {
            *error = QStringLiteral("line %1: not UTF-8 text").arg(lineNumber);
            return false;
        }
        if (!haveHeader) {
            // The first line is the header, whatever it holds; an empty one names one empty
            // column, which the schema check then refuses.
            out->header = line.split(u';');
            haveHeader = true;
            continue;
        }
        if (line.isEmpty()) continue;
        // split keeps empty parts, so fields stay aligned with the header: "5;;x" gives three
        // fields, the middle one empty.
        out->records.append({lineNumber, line.split(u';')});
    }
    if (!haveHeader) {
        *error = QStringLiteral("line 1: no header line (empty file)");
        return false;
    }
    return true;
}

// Stops at the first problem, header before records. Names are compared case-sensitively, although
// SQLite itself would accept another case.
QString CsvImport::validate(const CsvFile& file, const QString& table, const QSet<QString>& columns,
                            ImportMode mode) {
    QSet<QString> seen;
    for (const QString& name : file.header) {
        if (!columns.contains(name))
            return QStringLiteral("line 1: table %1 has no column \"%2\"").arg(table, name);
        if (seen.contains(name)) return QStringLiteral("line 1: column \"%1\" is named twice").arg(name);
        seen.insert(name);
    }
    const QSet<QString> json = jsonColumns(table);
    const int width = int(file.header.size());
    for (const CsvRecord& record : file.records) {
        const int fields = int(record.fields.size());
        if (mode == ImportMode::Add && fields != width)
            return QStringLiteral("line %1: %2 fields where the header names %3 columns")
                .arg(record.line)
                .arg(fields)
                .arg(width);
        // Fewer fields are fine in an update: under "id;a;b" the record "7;x" sets a and leaves b
        // alone.
        if (mode == ImportMode::Update && fields > width)
            return QStringLiteral("line %1: %2 fields where the header names %3 columns")
                .arg(record.line)
                .arg(fields)
                .arg(width);
        if (mode == ImportMode::Update && fields < 2)
            return QStringLiteral("line %1: a key without values to set").arg(record.line);
        for (int c = 0; c < fields; ++c) {
            const QString& value = record.fields.at(c);
            // header.at(c) stays in range because both modes have refused records wider than the
            // header by now.
            if (!value.isEmpty() && json.contains(file.header.at(c)) && !isJson(value))
                return QStringLiteral(
                           "line %1: column \"%2\" holds broken JSON (a quote or bracket left open)")
                    .arg(record.line)
                    .arg(file.header.at(c));
        }
    }
    return QString();
}

std::optional<QVariant> CsvImport::fieldValue(const QString& table, const QString& column,
                                              const QString& field, const QString& source) {
    if (table != QLatin1String("settings") || !SettingBounds::isNumeric(column)) return QVariant(field);
    const std::optional<qint64> number = SettingBounds::checked(column, field, source);
    // No value is different from a null QVariant, which would be bound and stored; the converters
    // leave the column out instead.
    if (!number) return std::nullopt;
    return QVariant(*number);
}

QList<DBStatement> CsvImport::processCSVAdd(const QString& table, const CsvFile& file,
                                            const QString& source) {
    QStringList names;
    for (const QString& column : file.header)
        names.append(quoteIdentifier(column));
    // Kept apart from head because a row with a refused value needs its own column list.
    const QString into = QStringLiteral("INSERT INTO %1").arg(quoteIdentifier(table));
    const QString head = into + QStringLiteral(" (%1) VALUES (").arg(names.join(QStringLiteral(", ")));
    QList<DBStatement> statements;
    statements.reserve(file.records.size());
    for (const CsvRecord& record : file.records) {
        QStringList marks, kept;
        QVariantList values;
        bool dropped = false;
        for (int c = 0; c < record.fields.size(); ++c) {
            // A record longer than the header keeps its extra fields, so the insertion fails.
            const std::optional<QVariant> value =
                fieldValue(table, file.header.value(c), record.fields.at(c), source);
            if (!value) {
                dropped = true;
                continue;
            }
            marks.append(QStringLiteral("?"));
            kept.append(names.value(c));
            values.append(*value);
        }
        // With header "a;b;c" and b refused, the row names only "a" and "c" with two placeholders,
        // and b takes the table's default. With all refused, DEFAULT VALUES is needed, as SQLite
        // takes no empty column list.
        if (!dropped)
            statements.append({head + marks.join(QStringLiteral(", ")) + QStringLiteral(")"), values});
        else if (kept.isEmpty())
            statements.append({into + QStringLiteral(" DEFAULT VALUES"), {}});
        else
            statements.append(
                {into + QStringLiteral(" (%1) VALUES (%2)")
                            .arg(kept.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values});
    }
    return statements;
}

// Header "id;a;b" with record "7;x" gives UPDATE ... SET "a" = ? WHERE "id" = ?, bound to x, then
// 7. A key that matches no row changes nothing and is no error.
QList<DBStatement> CsvImport::processCSVUpdate(const QString& table, const CsvFile& file,
                                               const QString& source) {
    QList<DBStatement> statements;
    if (file.header.isEmpty()) return statements;
    const QString key = quoteIdentifier(file.header.first());
    for (const CsvRecord& record : file.records) {
        QStringList sets;
        QVariantList values;
        const int count = int(qMin(record.fields.size(), file.header.size()));
        bool dropped = false;
        // Starts at 1: the key is bound as its text and never goes through fieldValue.
        for (int c = 1; c < count; ++c) {
            const std::optional<QVariant> value =
                fieldValue(table, file.header.at(c), record.fields.at(c), source);
            if (!value) {
                dropped = true;
                continue;
            }
            sets.append(quoteIdentifier(file.header.at(c)) + QStringLiteral(" = ?"));
            values.append(*value);
        }
        // Every value refused: nothing is left to set in that row.
        if (dropped && sets.isEmpty()) continue;
        // The key goes last because its placeholder follows those of the SET list.
        values.append(record.fields.value(0));
        statements.append({QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")), key),
                           values});
    }
    return statements;
}

// A table not listed gives an empty set, which turns the JSON check in validate off for it.
QSet<QString> CsvImport::jsonColumns(const QString& table) {
    if (table == QLatin1String("nodes")) return {QStringLiteral("payload")};
    if (table == QLatin1String("themes")) return {QStringLiteral("description")};
    if (table == QLatin1String("gamelevels"))
        return {QStringLiteral("turns_max"),
                QStringLiteral("playingfield"),
                QStringLiteral("colors"),
                QStringLiteral("goals"),
                QStringLiteral("blocks"),
                QStringLiteral("extrablocks"),
                QStringLiteral("stars_pct"),
                QStringLiteral("tresor_rewards"),
                QStringLiteral("playingfield2"),
                QStringLiteral("playingfield3"),
                QStringLiteral("playingfield_current")};
    return {};
}

// Identifiers cannot be bound as parameters, so they go into the SQL text quoted, with inner
// quotes doubled: a"b becomes "a""b".
QString CsvImport::quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Read and parse failures call cb before this returns; every other outcome arrives later from the
// query's callback. If db is closed while that query waits, cb is not called.
void CsvImport::loadFile(DBConnection* db, const QString& path, const QString& name, const QString& table,
                         ImportMode mode, LoadCallback cb, const QSet<QString>& addedColumns) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString why = QStringLiteral("%1: cannot be read (%2)").arg(name, file.errorString());
        cb(std::nullopt, why);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // Shared because the query's callback outlives this call and still needs the parsed file.
    auto parsed = std::make_shared<CsvFile>();
    QString error;
    if (!parse(bytes, parsed.get(), &error)) {
        cb(std::nullopt, name + QStringLiteral(" ") + error);
        return;
    }
    // The table name is bound as a value here; only a name the schema knows goes on into SQL.
    db->query(
        QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
        [parsed, name, table, mode, cb, addedColumns](std::optional<DBRows> rows) {
            if (!rows || rows->isEmpty()) {
                cb(std::nullopt, QStringLiteral("%1: the database has no table \"%2\"").arg(name, table));
                return;
            }
            QSet<QString> columns = addedColumns;
            for (const DBRow& row : *rows)
                columns.insert(row.value(QStringLiteral("name")).toString());
            const QString problem = validate(*parsed, table, columns, mode);
            if (!problem.isEmpty()) {
                cb(std::nullopt, name + QStringLiteral(" ") + problem);
                return;
            }
            cb(mode == ImportMode::Add ? processCSVAdd(table, *parsed) : processCSVUpdate(table, *parsed),
               QString());
        });
}
