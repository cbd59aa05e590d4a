/*
 * Lets tests move game time and reach the database file with plain SQLite calls, apart from the
 * game's connection. The writing helpers report failures to GoogleTest, while readRows stays
 * silent and returns what it could read.
 */
#include "support/QueueFixture.h"

#include "data/SqliteBind.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace testsupport {

// 40 ms become frames of 16, 16 and 8. The last step always runs, even for 0, and the queue
// settles only once, after all of them.
void advanceInFrames(qint64 ms) {
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    while (ms > 16) {
        clock.advance(16);
        ms -= 16;
    }
    clock.advance(ms);
    settleQueue();
}

void rawExec(sqlite3* db, const char* statements) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statements, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << statements;
    sqlite3_free(error);
}

void rawExec(sqlite3* db, const char* statement, const QVariantList& values) {
    sqlite3_stmt* stmt = nullptr;
    // A failed ASSERT leaves only this function; the calling test runs on. Only the first
    // statement of the text is compiled, so several statements need the overload without values.
    ASSERT_EQ(sqlite3_prepare_v2(db, statement, -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << " in " << statement;
    sqlitebind::bindValues(stmt, values);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db) << " in " << statement;
    sqlite3_finalize(stmt);
}

QString rawValue(sqlite3* db, const char* query) {
    return rawValue(db, query, {});
}

QString rawValue(sqlite3* db, const char* query, const QVariantList& values) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &stmt, nullptr), SQLITE_OK) << query;
    if (stmt) sqlitebind::bindValues(stmt, values);
    QString result = QStringLiteral("<none>");
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return result;
}

QList<QStringList> readRows(const QString& file, const char* sql) {
    QList<QStringList> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QStringList row;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
                rows << row;
            }
        sqlite3_finalize(stmt);
    }
    // Also reached when opening failed, since the handle may exist even then.
    sqlite3_close(db);
    return rows;
}

} // namespace testsupport
