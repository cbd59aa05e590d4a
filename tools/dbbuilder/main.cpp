// Builds the shipped database from the sources under assets/db/: the schema, then every content
// file, through the game's own connection and import code, at the newest version, so that a
// normal start runs no patch. Writes to a temporary name and renames at the end, so a failed
// build leaves no half-built database behind.
#include "core/Config.h"
#include "data/CsvImport.h"
#include "data/DBConnection.h"
#include "data/DBPatcher.h"
#include "data/SqlScript.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace {

// Runs the build as a chain of callbacks: start creates the database, schema sets it up, nextFile
// takes the content files one at a time, then come checkVersion and finish. Each success callback
// starts the next step, and fail ends the chain. The callbacks capture this, so the builder has to
// live until the event loop in main has ended.
class Builder {
public:
    Builder(QString source, QString out) : source_(std::move(source)), out_(std::move(out)) {}

    void start() {
        temp_ = out_ + QStringLiteral(".building");
        removeTemp();
        db_.setTransactionDelay(0);
        db_.setErrorReporter([](const QString& sql, const QString& error) {
            std::fprintf(stderr, "dbbuilder: SQL failed: %s\n  %s\n", qPrintable(error), qPrintable(sql));
        });
        db_.create(temp_, [this](bool ok, const QString& error) {
            if (!ok) return fail(QStringLiteral("cannot create %1: %2").arg(temp_, error));
            schema();
        });
    }

    int exitCode() const { return exitCode_; }

private:
    void schema() {
        QFile file(source_ + QStringLiteral("/schema.sql"));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(file.fileName()));
        QList<DBStatement> statements;
        for (const QString& sql : SqlScript::splitStatements(QString::fromUtf8(file.readAll())))
            statements.append({sql, {}});
        db_.transaction(
            statements,
            [this](bool ok) {
                if (!ok) return fail(QStringLiteral("the schema failed"));
                const QDir content(source_ + QStringLiteral("/content"));
                // Sorted by name, so every build inserts the files in the same order; with no
                // files the chain goes straight on to the version check.
                files_ = content.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
                nextFile();
            },
            false, DBConnection::BULK_POOL_SIZE);
    }

    // Content files are named <table>.csv or <table>.<part>.csv and are inserted whole.
    void nextFile() {
        if (files_.isEmpty()) return checkVersion();
        const QString name = files_.takeFirst();
        // Cuts at the first dot: both items.csv and items.2.csv give the table items.
        const QString table = name.section(u'.', 0, 0);
        const QString path = source_ + QStringLiteral("/content/") + name;
        CsvImport::loadFile(&db_, path, QStringLiteral("content/") + name, table, ImportMode::Add,
                            [this, name](std::optional<QList<DBStatement>> statements, const QString& error) {
                                // Only an absent list counts as a failure; an empty one is still
                                // passed to the transaction.
                                if (!statements) return fail(error);
                                db_.transaction(
                                    *statements,
                                    [this, name](bool ok) {
                                        if (!ok) return fail(QStringLiteral("content/%1 failed").arg(name));
                                        nextFile();
                                    },
                                    false, DBConnection::BULK_POOL_SIZE);
                            });
    }

    // The game's own patcher must find nothing to do on what we ship.
    void checkVersion() {
        DBPatcher::Options options;
        options.db = &db_;
        options.patchFolder = source_ + QStringLiteral("/csv/update");
        options.startLoading = [this] { patchWanted_ = true; };
        options.failed = [this](const QString& error) { fail(error); };
        // The completion callback reads patcher_, which is assigned only when make_unique returns,
        // so it must not run inside the constructor.
        patcher_ = std::make_unique<DBPatcher>(
            [this] {
                // A patch that brought the row up to VERSION would pass the version test alone, so
                // a request for patches fails the build as well.
                if (patchWanted_ || patcher_->version() != DBPatcher::VERSION)
                    return fail(
                        QStringLiteral("the settings row is not at version %1").arg(DBPatcher::VERSION));
                finish();
            },
            options);
    }

    void finish() {
        // Queued, so the database is closed from the event loop, after the callback that led here
        // has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                db_.close();
                // QFile::rename does not overwrite, so the old output has to go first; a build
                // that fails before this point leaves it untouched.
                QFile::remove(out_);
                if (!QFile::rename(temp_, out_)) return fail(QStringLiteral("cannot write %1").arg(out_));
                std::printf("dbbuilder: wrote %s\n", qPrintable(out_));
                QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    }

    void fail(const QString& why) {
        std::fprintf(stderr, "dbbuilder: %s\n", qPrintable(why));
        exitCode_ = 1;
        // Queued as in finish, and also because exit has no effect before exec runs: a failure
        // during start is delivered once the loop begins.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                db_.close();
                removeTemp();
                QCoreApplication::exit(1);
            },
            Qt::QueuedConnection);
    }

    void removeTemp() {
        QFile::remove(temp_);
        // SQLite keeps its rollback journal under this suffix; a stale one could be taken for that
        // of the next database with the same name.
        QFile::remove(temp_ + QStringLiteral("-journal"));
    }

    QString source_;
    QString out_;
    QString temp_;
    QStringList files_;
    DBConnection db_;
    // Declared after db_ so that it is destroyed first, as it was given a pointer to db_.
    std::unique_ptr<DBPatcher> patcher_;
    bool patchWanted_ = false;
    int exitCode_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the shipped database from assets/db/."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("source"), QStringLiteral("The assets/db folder."), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("The database file to write."), QStringLiteral("file")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("source")) || !parser.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "dbbuilder: --source and --out are required\n");
        return 2;
    }
    const QString out = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    QDir().mkpath(QFileInfo(out).absolutePath());
    Builder builder(QFileInfo(parser.value(QStringLiteral("source"))).absoluteFilePath(), out);
    builder.start();
    const int code = app.exec();
    // finish ends the loop with 0 and fail with 1; exitCode_ still reports a recorded failure if
    // the loop returned 0.
    return code != 0 ? code : builder.exitCode();
}
