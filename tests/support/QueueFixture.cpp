#include "support/QueueFixture.h"

#include "data/SqliteBind.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace testsupport {

bool openGameConnection(const QString& path, DBConnection::ErrorReporter reporter) {
    DBConnection* db = DBConnection::getInstance();
    db->setTransactionDelay(0);
    db->setErrorReporter(reporter ? std::move(reporter) : [](const QString&, const QString&) {});
    bool opened = false;
    db->open(path, path, [&](bool ok, const QString&) { opened = ok; });
    settleQueue();
    return opened;
}

void settleQueue() {
    for (int i = 0; i < 20; ++i) {
        DBConnection::getInstance()->waitForIdle();
        timekeeping::Clock::instance().advance(0);
        QCoreApplication::processEvents();
    }
}

void rawExec(sqlite3* db, const char* statements) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statements, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << statements;
    sqlite3_free(error);
}

void rawExec(sqlite3* db, const char* statement, const QVariantList& values) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, statement, -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << " in " << statement;
    sqlitebind::bindValues(stmt, values);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db) << " in " << statement;
    sqlite3_finalize(stmt);
}

QString rawValue(sqlite3* db, const char* query) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &stmt, nullptr), SQLITE_OK) << query;
    QString result = QStringLiteral("<none>");
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return result;
}

} // namespace testsupport
