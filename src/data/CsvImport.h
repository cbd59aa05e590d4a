#pragma once
// The semicolon-separated import format of the content files: the first line names columns of
// one table, every further non-empty line is one row, ";" separates the values, with no quoting
// and no escape. Rows become insertions ("add") or updates by the first column ("update"), every
// value bound as text. Table and column names are checked against the database's schema before
// any of them reaches SQL text.
#include "data/DBConnection.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class ImportMode { Add, Update };

struct CsvRecord {
    int line = 0; // 1-based line number in the file
    QStringList fields;
};

struct CsvFile {
    QStringList header;
    QList<CsvRecord> records;
};

class CsvImport {
public:
    // Splits at CR LF, LF and CR (each one line break). A line break at the end adds no line.
    static QStringList splitLines(const QString& text);
    // Reads a file's bytes: UTF-8 (a leading byte-order mark is dropped), header and records;
    // empty lines are skipped. False with *error ("line N: ...") for text that is not UTF-8 or
    // a file without a header line.
    static bool parse(const QByteArray& bytes, CsvFile* out, QString* error);

    // Checks the file against the columns of its table, before anything runs: every header
    // column exists and is named once; in "add" every record has as many fields as the header;
    // in "update" a record has at least two fields and no more than the header; values of the
    // table's JSON columns are well-formed JSON (a record cut by a line break fails here).
    // Empty when the file is sound, else "line N: ...".
    static QString validate(const CsvFile& file, const QString& table, const QSet<QString>& columns,
                            ImportMode mode);

    // One insertion per record: the header's columns, the record's fields as bound values.
    // source names where the rows come from in the log (see fieldValue).
    static QList<DBStatement> processCSVAdd(const QString& table, const CsvFile& file,
                                            const QString& source = QStringLiteral("import"));
    // One update per record: the first column is the key; the other columns, as far as the
    // record has fields, are set from its fields.
    static QList<DBStatement> processCSVUpdate(const QString& table, const CsvFile& file,
                                               const QString& source = QStringLiteral("import"));
    // A field as it is bound into column of table: a numeric setting through the checked
    // conversion of SettingBounds (none when refused, and the column is then left out of the
    // row's statement, so the stored value stays), every other field as its text.
    static std::optional<QVariant> fieldValue(const QString& table, const QString& column,
                                              const QString& field, const QString& source);

    // The columns of the table whose values hold JSON text.
    static QSet<QString> jsonColumns(const QString& table);
    static QString quoteIdentifier(const QString& name);

    // Reads the file at path, checks it against the table's schema (queried through db) and
    // converts it. cb(statements, "") on success; cb(nullopt, "<name> line N: ...") when the
    // file cannot be read or is unsound; name is how the file is named in the error.
    // addedColumns: columns that the caller's transaction adds to the table before these rows
    // run, so not yet in the schema the check reads.
    using LoadCallback =
        std::function<void(std::optional<QList<DBStatement>> statements, const QString& error)>;
    static void loadFile(DBConnection* db, const QString& path, const QString& name, const QString& table,
                         ImportMode mode, LoadCallback cb, const QSet<QString>& addedColumns = {});
};
