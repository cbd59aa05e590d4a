#pragma once
// What the fuzz targets share: one offscreen application a process, a scratch database in memory
// made from the shipped one, and statements run on it as the game's connection runs them.
#include "data/DBConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <sqlite3.h>

class DbFixture;

namespace fuzz {

// The application, the test clock and the shipped assets, made on the first call.
void ensureApplication();
// Aborts with the message, which libFuzzer reports as a crash with the input that caused it.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

// The game's client answered from memory instead of a server: every request gets body(address)
// with status 200 on the next turn of the event loop, as a reply would arrive. The server address
// is set to a loopback one that is never dialled.
void answerFromMemory(std::function<QByteArray(const QUrl& address)> body);
// Runs the statement queue and the event loop until done() holds, then one round more for what
// the last step started; aborts when it never holds. Leaner than a fixed number of rounds, which
// dominates the cost of a small input.
void settle(const std::function<bool()>& done);
// The fixture's file without waits on the disk: inputs run through its transactions thousands
// of times, and a crash of the harness loses nothing worth keeping.
void skipDiskSync(DbFixture& fixture);

// Where a target may write: a temporary folder that holds the application storage, "storage/",
// and nothing else. (The working directory stays libFuzzer's: it writes its corpus there.)
class Sandbox {
public:
    Sandbox();
    QString root() const { return root_.path(); }
    QString storage() const;
    // Aborts when anything lies in the folder beside the storage, or, with fixture, anything
    // beside the database and its journal in the fixture's folder.
    void check(const DbFixture* fixture = nullptr) const;
    // Every file and folder below dir, relative to it.
    static QStringList filesBelow(const QString& dir);

private:
    QTemporaryDir root_;
};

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
