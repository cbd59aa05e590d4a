/*
 * Prepares a database file for a test in steps: createSchemaDatabase makes the tables, then
 * insertTheme and insertShippedTexts fill them over the same connection. Sources are read from the
 * source and assets folders fixed at build time.
 */
#include "support/SchemaDatabase.h"

#include "support/QueueFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

// The caller owns the returned handle and has to close it; on failure it is already closed here.
sqlite3* createSchemaDatabase(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        sqlite3_close(db);
        return nullptr;
    }
    QFile schema(QStringLiteral(TEST_SOURCE_DIR "/assets/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no schema at " << schema.fileName().toStdString();
        sqlite3_close(db);
        return nullptr;
    }
    rawExec(db, schema.readAll().constData());
    return db;
}

QByteArray shippedThemeDescription() {
    QFile file(QStringLiteral(TEST_SOURCE_DIR "/assets/db/content/themes.csv"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    file.readLine(); // the header
    const QByteArray row = file.readLine();
    // Cuts the braces and what lies between them out of the row: in 1;{"a":1};x the marks are at 1
    // and 8, so mid(2, 7) gives {"a":1}. Searching for the end from the right keeps an inner "};"
    // from cutting it short.
    const int start = row.indexOf(";{");
    const int end = row.lastIndexOf("};");
    return start < 0 || end < 0 ? QByteArray() : row.mid(start + 1, end - start);
}

void insertTheme(sqlite3* db, const QByteArray& description) {
    // The description as text, as the shipped rows hold it (bytes would be stored as a blob).
    rawExec(db,
            "INSERT INTO themes (name, description, code, sort, is_active, is_default, available, "
            "showinlist) VALUES ('Nacht', ?, 'nacht', 1, 1, 1, 1, 1)",
            {QString::fromUtf8(description)});
}

void insertShippedTexts(sqlite3* db, const QStringList& except) {
    rawExec(db, "ATTACH DATABASE ? AS shipped", {QStringLiteral(TEST_ASSETS_DIR "/db/VesperineDB.db")});
    // Holding the keys in a table lets one fixed statement serve a list of any length; when the
    // table is empty, NOT IN keeps every text.
    rawExec(db, "CREATE TEMP TABLE kept_out (identifier TEXT)");
    for (const QString& key : except)
        rawExec(db, "INSERT INTO kept_out (identifier) VALUES (?)", {key});
    rawExec(db, "INSERT INTO texts (identifier, language, text, gender) SELECT identifier, language, text, "
                "gender FROM shipped.texts WHERE identifier NOT IN (SELECT identifier FROM kept_out);"
                "DROP TABLE kept_out; DETACH DATABASE shipped;");
}

} // namespace testsupport
