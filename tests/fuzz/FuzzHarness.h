#pragma once
// What the fuzz targets share: one offscreen application a process, a scratch database in memory
// made from the shipped one, and statements run on it as the game's connection runs them.
#include "data/DBConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <sqlite3.h>

namespace fuzz {

// The application, the test clock and the shipped assets, made on the first call.
void ensureApplication();
// Aborts with the message, which libFuzzer reports as a crash with the input that caused it.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

// A copy of the shipped database held in memory: every input runs inside a savepoint that is
// rolled back, so each starts from the same content.
class ScratchDb {
public:
    ScratchDb();
    ~ScratchDb();
    sqlite3* handle() const { return db_; }
    // Runs the statements as DBConnection's transaction does (one statement a text, every value
    // bound); false at the first that fails. Always rolled back afterwards by reset().
    bool run(const QList<DBStatement>& statements);
    // Rolls the input's changes back; aborts when the database is no longer sound.
    void reset();
    // The schema's text (every table, index and trigger), to see that no data reached SQL text.
    QString schema() const;
    QStringList columnsOf(const QString& table) const;
    QStringList tables() const;
    // PRAGMA integrity_check answers "ok".
    bool intact() const;

private:
    sqlite3* db_ = nullptr;
    bool open_ = false;
};

} // namespace fuzz
