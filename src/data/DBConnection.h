#pragma once
// The one connection to the game's SQLite database. Every statement of every subsystem goes
// through one first-in-first-out queue that runs on a worker thread owning the sqlite3 handle;
// every callback is posted back to the main thread, in queue order. Values are always bound to
// positional placeholders, never joined into the SQL text.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

using DBRow = QVariantMap;
using DBRows = QList<QVariantMap>;

struct DBStatement {
    QString sql;
    QVariantList values;
};

class DBConnection : public QObject {
public:
    static DBConnection* getInstance();

    // Opens the working copy in storage, copying the shipped file there first when none exists.
    // cb(true) once open; cb(false, why) when the file is damaged or cannot be opened.
    using OpenCallback = std::function<void(bool ok, const QString& error)>;
    void open(const QString& workingPath, const QString& shippedPath, OpenCallback cb);
    bool isOpen() const;
    QString path() const;

    // Rows of a query (empty list when none), nullopt when the statement fails.
    void query(const QString& sql, const QVariantList& values, std::function<void(std::optional<DBRows>)> cb);
    // The inserted row id, nullopt on failure.
    void exec(const QString& sql, const QVariantList& values, std::function<void(std::optional<qint64>)> cb);
    // All statements in one immediate transaction: true after the commit, false after the rollback.
    void transaction(const QList<DBStatement>& statements, std::function<void(bool)> cb, bool showProgress = false,
                     int pool_size = 0);

    // Tests and tools: blocks until every queued job has run and its callback has been delivered.
    void waitForIdle();
    // Closes the connection (tests, tools and the restore of a savegame).
    void close();
};
