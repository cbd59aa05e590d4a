/*
 * Gives fuzz targets a process-wide Qt application, network replies from memory, a wait for
 * pending work, a watched folder for files and an in-memory copy of the shipped database.
 * ensureApplication comes first, because replies and events need the application object. After an
 * input, settle drains the database and the event loop, Sandbox::check looks for stray files, and
 * ScratchDb::reset takes back what run changed. A broken expectation ends in fail, whose abort
 * makes the fuzzer report the current input.
 */
#include "FuzzHarness.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/Network.h"
#include "data/SqliteBind.h"
#include "platform/device/Storage.h"
#include "platform/net/FormPost.h"
#include "platform/time/Clock.h"
#include "support/DbFixture.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void ensureApplication() {
    // Later calls return here, so a target may call this for each input.
    if (QCoreApplication::instance()) return;
    // Has to be set before the application is constructed, which is when Qt picks its platform
    // plugin. A value from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings about the broken inputs would drown libFuzzer's report.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false;*.info=false");
    QStandardPaths::setTestModeEnabled(true);
    // Qt keeps references to argc and argv for the application's whole life, so they cannot be
    // ordinary locals.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives as long as the process
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
    device::Storage::setApplicationFolder(QStringLiteral(TEST_ASSETS_DIR "/.."));
    timekeeping::Clock::instance().useReal();
}

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void answerFromMemory(std::function<QByteArray(const QUrl& address)> body) {
    Config::getInstance()->setUrl(QStringLiteral("http://127.0.0.1:9"));
    Network::getInstance()->setExchange(
        [body = std::move(body)](const QUrl& address, const QList<net::FormField>&,
                                 std::function<void(const net::PostResult&)> finished) {
            net::PostResult reply;
            reply.outcome = net::PostResult::Outcome::Answered;
            reply.httpStatus = 200;
            reply.body = body(address);
            // The body is computed during the request, but the callback is queued and runs from
            // the event loop. The caller has thus returned before its reply arrives, and settle is
            // what delivers it.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [finished = std::move(finished), reply] { finished(reply); },
                Qt::QueuedConnection);
        });
}

// Database work and events can each give the other more to do, so they alternate until done()
// holds. One last pass follows even if it held at once, and 10000 rounds without an end count as a
// failure.
void settle(const std::function<bool()>& done) {
    DBConnection* db = DBConnection::getInstance();
    for (int round = 0; !done(); ++round) {
        if (round == 10000) fail("the input never came to an end");
        db->waitForIdle();
        QCoreApplication::processEvents();
    }
    db->waitForIdle();
    QCoreApplication::processEvents();
}

void skipDiskSync(DbFixture& fixture) {
    fixture.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    fixture.query(QStringLiteral("PRAGMA journal_mode = MEMORY"));
}

Sandbox::Sandbox() {
    if (!root_.isValid() || !QDir().mkpath(storage())) fail("the sandbox cannot be made");
    device::Storage::setApplicationStorage(storage());
}

QString Sandbox::storage() const {
    return root_.filePath(QStringLiteral("storage"));
}

// Paths are compared relative to the root: "storage/a" passes, "storage2" fails. Beside the
// fixture's database only its parent folders and its "-journal" file may exist; with "a/b.db", the
// folder "a" passes and "a/b.db-wal" fails.
void Sandbox::check(const DbFixture* fixture) const {
    for (const QString& f : filesBelow(root_.path()))
        if (f != QLatin1String("storage") && !f.startsWith(QLatin1String("storage/")))
            fail("a file written outside the storage", f);
    if (!fixture) return;
    const QString db = QDir(fixture->dir()).relativeFilePath(fixture->path());
    for (const QString& f : filesBelow(fixture->dir()))
        if (!db.startsWith(f + u'/') && f != db && f != db + QLatin1String("-journal"))
            fail("a file written beside the database", f);
}

QStringList Sandbox::filesBelow(const QString& dir) {
    QStringList files;
    // Folders and hidden files are listed too, so even an empty stray folder is noticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    return files;
}

ScratchDb::ScratchDb() {
    sqlite3* file = nullptr;
    if (sqlite3_open_v2(TEST_ASSETS_DIR "/db/VesperineDB.db", &file, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        fail("the shipped database cannot be read");
    sqlite3_open(":memory:", &db_);
    sqlite3_backup* copy = sqlite3_backup_init(db_, "main", file, "main");
    if (!copy || sqlite3_backup_step(copy, -1) != SQLITE_DONE) fail("the shipped database cannot be copied");
    sqlite3_backup_finish(copy);
    sqlite3_close(file);
    // Marks the state that reset() returns to. It stays open for the life of the connection, so
    // the inputs run inside its transaction.
    sqlite3_exec(db_, "SAVEPOINT input", nullptr, nullptr, nullptr);
    open_ = true;
}

ScratchDb::~ScratchDb() {
    sqlite3_close(db_);
}

// Stops at the first failing statement and leaves the earlier ones applied until reset(). Blank
// statements are skipped.
bool ScratchDb::run(const QList<DBStatement>& statements) {
    for (const DBStatement& statement : statements) {
        const QByteArray text = statement.sql.toUtf8();
        if (text.trimmed().isEmpty()) continue;
        sqlite3_stmt* prepared = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &prepared, &tail) != SQLITE_OK)
            return false;
        // SQLite compiles only the first statement and points tail at the rest. "SELECT 1; "
        // counts as single, while "SELECT 1; SELECT 2" is refused without running either.
        const bool single = !tail || QByteArray(tail).trimmed().isEmpty();
        if (prepared && single) {
            sqlitebind::bindValues(prepared, statement.values);
            while (sqlite3_step(prepared) == SQLITE_ROW) {
            }
        }
        // Reset returns the error of the last step, so a failure while stepping is caught here.
        // Text holding only a comment compiles to no statement and counts as success.
        const int rc = prepared ? sqlite3_reset(prepared) : SQLITE_OK;
        sqlite3_finalize(prepared);
        if (!single || rc != SQLITE_OK) return false;
    }
    return true;
}

void ScratchDb::reset() {
    // ROLLBACK TO keeps the savepoint, so this works again after the next input. An input that
    // ended the savepoint, for instance with COMMIT, makes it fail.
    if (sqlite3_exec(db_, "ROLLBACK TO input", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("the input's changes cannot be rolled back", QString::fromUtf8(sqlite3_errmsg(db_)));
}

namespace {
// Collects the first column of every row; SQL that cannot be prepared gives an empty list. Only a
// null string means no parameter, so an empty table name is still bound.
QStringList column(sqlite3* db, const QByteArray& sql, const QString& bound = QString()) {
    QStringList out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) return out;
    if (!bound.isNull()) sqlitebind::bindValue(s, 1, bound);
    while (sqlite3_step(s) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}
} // namespace

QString ScratchDb::schema() const {
    // Automatic indexes have no SQL text, so their name stands in for it. The fixed order makes
    // two schemas comparable as strings.
    return column(db_, "SELECT coalesce(sql, name) FROM sqlite_master ORDER BY name").join(u'\n');
}

QStringList ScratchDb::columnsOf(const QString& table) const {
    return column(db_, "SELECT name FROM pragma_table_info(?)", table);
}

QStringList ScratchDb::tables() const {
    return column(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "ORDER BY name");
}

bool ScratchDb::intact() const {
    // A sound database gives exactly one row, "ok". Problem rows, or an empty list from a check
    // that could not be prepared, count as not intact.
    return column(db_, "PRAGMA integrity_check") == QStringList{QStringLiteral("ok")};
}

} // namespace fuzz
