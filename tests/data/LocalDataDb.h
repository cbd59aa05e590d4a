#pragma once
// The settings and texts tests run on a temporary copy of the shipped database (DbFixture), with
// the tables they look at emptied first, so that each test states the rows it needs. A second
// handle on the file lets a test write rows before the models load and read what they wrote.
#include "data/DBConnection.h"
#include "platform/time/Clock.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

class LocalDataDb {
public:
    LocalDataDb() {
        EXPECT_TRUE(fixture_.isOpen()) << fixture_.openError().toStdString();
        EXPECT_EQ(sqlite3_open(fixture_.path().toUtf8().constData(), &raw_), SQLITE_OK);
        run("DELETE FROM settings; DELETE FROM texts; DELETE FROM variables; DELETE FROM nodes; "
            "DELETE FROM tutorials; DELETE FROM chapters; DELETE FROM chat_types; DELETE FROM "
            "gamecategories; "
            "DELETE FROM gamelevels; DELETE FROM media; DELETE FROM phonecalls; DELETE FROM diarynotes; "
            "DELETE FROM chapter_group_dynamic; DELETE FROM gameboosts; DELETE FROM galleries;");
    }
    ~LocalDataDb() { sqlite3_close(raw_); }

    // Straight to the file, beside the game's connection.
    void run(const char* sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(raw_, sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
    }
    void run(const QByteArray& sql) { run(sql.constData()); }

    // One value of the first row of a query, as text ("<null>" for SQL NULL, "<none>" for no row).
    QString value(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw_, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        QString result = QStringLiteral("<none>");
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            result = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                         ? QStringLiteral("<null>")
                         : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // Runs every queued statement and every timer due now, until nothing moves any more.
    static void settle() {
        for (int i = 0; i < 20; ++i) {
            DBConnection::getInstance()->waitForIdle();
            timekeeping::Clock::instance().advance(0);
            QCoreApplication::processEvents();
        }
    }

    QString path() const { return fixture_.path(); }
    // The SQL text of every statement that failed.
    QStringList failedSql() const {
        QStringList sql;
        for (const auto& report : fixture_.reports)
            sql << report.first;
        return sql;
    }

private:
    DbFixture fixture_;
    sqlite3* raw_ = nullptr;
};
