#pragma once
// What the floors share for reading a database with the sqlite3 C API alone: one statement
// stepped to its end, every column of every row read into a sink so that nothing is skipped.
#include "data/SqliteBind.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace floorsql {

// The rows the statement gave; a statement that does not prepare ends the program (a floor over
// a broken fixture means nothing).
inline int stepAll(sqlite3* db, const QString& sql, const QVariantList& values, std::uint64_t& sink) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    sqlitebind::bindValues(stmt, values);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sink += std::uint64_t(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                sink += std::uint64_t(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                sink += sqlite3_column_text(stmt, c)[0] + std::uint64_t(sqlite3_column_bytes(stmt, c));
                break;
            case SQLITE_BLOB:
                sink += std::uint64_t(sqlite3_column_bytes(stmt, c));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}

} // namespace floorsql
