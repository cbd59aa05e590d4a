#pragma once
// The one connection to the game's SQLite database. Every statement of every subsystem goes
// through one first-in-first-out queue that runs on a worker thread owning the sqlite3 handle;
// every callback is posted back to the main thread, in queue order. Values are always bound to
// positional placeholders, never joined into the SQL text.
#include "data/DBRow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// A row (data/DBRow.h): column name, as the statement names its result columns, to value. SQL
// NULL is a null QVariant; integers are qint64, reals double, texts QString, blobs QByteArray.

struct DBStatement {
    QString sql;
    QVariantList values;
};

class DBConnection : public QObject {
public:
    // A transaction hands this many statements to the database at once unless told otherwise;
    // bulk writers (patches, content updates, restores) use BULK_POOL_SIZE.
    static constexpr int DEFAULT_POOL_SIZE = 1;
    static constexpr int BULK_POOL_SIZE = 15;
    // A started transaction waits this long before its begin (see setTransactionDelay).
    static constexpr int TRANSACTION_DELAY_MS = 100;

    static DBConnection* getInstance();

    // The working copy, <storage>/assets/db/VesperineDB.db, and the shipped file beside the
    // game, <application folder>/assets/db/VesperineDB.db: what the start-up passes to open().
    static QString workingCopyPath();
    static QString shippedFilePath();

    // Tests and tools may make connections of their own; the game uses getInstance().
    explicit DBConnection(QObject* parent = nullptr);
    ~DBConnection() override;

    // Opens the working copy in storage, copying the shipped file there first when none exists.
    // cb(true) once open; cb(false, why) when the file is damaged or cannot be opened. A damaged
    // working copy is kept as it is, never replaced by the shipped file; openFailure() says
    // what kind of failure it was.
    using OpenCallback = std::function<void(bool ok, const QString& error)>;
    void open(const QString& workingPath, const QString& shippedPath, OpenCallback cb);
    // Opens a database for reading only (the shipped file, when the working copy cannot be used).
    void openReadOnly(const QString& path, OpenCallback cb);
    enum class OpenFailure {
        None,
        Storage, // where it lies: the file or its folder cannot be made, written or opened
        Damaged, // what it holds: no database, damaged, or not the game's
        Missing, // the shipped file is not there
    };
    // Why the last open failed, until the connection is closed or opened again.
    OpenFailure openFailure() const;
    // Moves a damaged database file (and its journal, whose pages belong to it) out of the way
    // under a name of its own beside it, so the next start begins anew while nothing is lost.
    // The new path of the file, or empty with why set when it cannot be moved.
    static QString setAside(const QString& path, QString* why);
    // Creates a new, empty database file (the database builder); fails when the file exists.
    void create(const QString& path, OpenCallback cb);
    bool isOpen() const;
    QString path() const;

    // Rows of a query (empty list when none), nullopt when the statement fails.
    void query(const QString& sql, const QVariantList& values, std::function<void(std::optional<DBRows>)> cb);
    // The same, with the named result columns parsed as JSON while the statement is still being
    // read (a big load's payloads), not after it: a text (or blob) of such a column that
    // QJsonDocument::fromJson reads without error arrives as the document's QJsonObject or
    // QJsonArray; any other value (NULL, a number, text that does not parse) arrives as it
    // would without jsonColumns.
    void query(const QString& sql, const QVariantList& values, const QStringList& jsonColumns,
               std::function<void(std::optional<DBRows>)> cb);
    // A big load taken in as it is read: rows(block) for each run of the result's rows in their
    // order (jsonColumns parsed as above), then done(ok) once; ok is false when the statement
    // failed, and the rows handed over before the failure were then only a part of the result.
    // Both on this thread, in the job's turn of the queue, like the callback of query().
    void queryInBlocks(const QString& sql, const QVariantList& values, const QStringList& jsonColumns,
                       std::function<void(const DBRows& rows)> rows, std::function<void(bool ok)> done);
    // The inserted row id, nullopt on failure.
    void exec(const QString& sql, const QVariantList& values, std::function<void(std::optional<qint64>)> cb);
    // What the statements of a transaction may do.
    enum class TransactionScope {
        Any,     // the game's own statements: patches, restores, models
        Content, // what came from outside (a content package): read, and insert, update and
                 // delete rows of the game's tables, nothing else (no schema change, trigger,
                 // view, pragma, nor SQLite's own tables), judged by SQLite's authorizer as each
                 // statement is prepared; and the settings row must still be there, alone, at
                 // the end, or the whole transaction is rolled back
    };
    // All statements in one immediate transaction: true after the commit, false after the rollback.
    void transaction(const QList<DBStatement>& statements, std::function<void(bool)> cb,
                     bool showProgress = false, int pool_size = 0,
                     TransactionScope scope = TransactionScope::Any);
    // The same on a list shared with the caller: statements are taken off its front as they are
    // handed to the database, so after a failure it still holds those never handed over.
    void transactionShared(std::shared_ptr<QList<DBStatement>> statements, std::function<void(bool)> cb,
                           bool showProgress = false, int pool_size = 0,
                           TransactionScope scope = TransactionScope::Any);
    // Why the last transaction failed (a statement's error, a refusal of its scope, a failed
    // commit), for its callback to read; empty after one that committed.
    QString lastTransactionError() const;

    // One start attempt of the queue. Called by the queue itself; public for symmetry with the
    // runners and transactions that call it when they finish.
    void execNextStmt();
    // True from the start of a transaction job until its callback has returned.
    bool transactionIsRunning() const;
    // Runners made so far: the largest number of plain statements outstanding at once.
    int poolSize() const;

    // Failed writes are reported with their SQL text and SQLite's error text, never the bound
    // values. Default: the server path appsqlErrors/saveError. Empty restores the default.
    using ErrorReporter = std::function<void(const QString& sql, const QString& error)>;
    void setErrorReporter(ErrorReporter reporter);
    // Progress of transactions run with showProgress: (empty label, fraction handed over), and
    // the update error when one of their statements fails. The app wires its loading view here.
    void setProgressHandler(std::function<void(const QString& text, double fraction)> handler);
    void setLoadingErrorHandler(std::function<void()> handler);
    // Called once for each database opened, the first time a write fails because the storage is
    // full ("database or disk is full"): the game goes on, but nothing it writes is kept.
    void setStorageFullHandler(std::function<void()> handler);
    // Writes (plain statements, and transactions as a whole) that failed because the storage
    // did not take them (full, failing or read-only), over the whole run.
    int storageWriteFailures() const;
    // The wait before a transaction begins (TRANSACTION_DELAY_MS); tools and tests may set 0.
    void setTransactionDelay(int ms);
    // How long a statement waits for a lock held by another process (default 5000 ms).
    void setBusyTimeout(int ms);

    // Tests and tools: blocks until every queued job has run and its callback has been delivered.
    // Never call it from a callback of this connection. With the manual clock it advances the
    // clock over a pending transaction delay.
    void waitForIdle();
    // Closes the connection (tests, tools and the restore of a savegame). Jobs not yet run are
    // dropped without their callbacks.
    void close();

private:
    void openOnWorker(const QString& path, bool requireSchema, bool readOnly, OpenCallback cb);
    struct Private;
    std::unique_ptr<Private> d;
};
