#pragma once
// Brings a stored database up to the newest schema and content version by running the numbered
// patches after the stored version, one after another. A patch is a list of statements and a
// queue of import files (assets/db/csv/update/patch<N>/). Each patch runs whole or not at all:
// its statements, every file and its new version commit as one transaction. Committed in parts,
// a patch cut short by a failure or a crash could never run again (its schema change or its
// rows would collide with themselves). A failure stops the chain at the last completed patch,
// which the next cold start runs again from its beginning.
#include "core/Config.h"
#include "data/CsvImport.h"
#include "data/DBConnection.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// What the patcher uses of the rest of the game; every member may stay empty.
struct DBPatcherOptions {
    DBConnection* db = nullptr; // default: DBConnection::getInstance()
    // The folder that holds patch3 ... patch43; default: the application folder's
    // assets/db/csv/update.
    QString patchFolder;
    // The settings store's in-memory row. Without it the patcher reads the settings row
    // from the database itself before it starts.
    std::function<QVariant(const QString& key)> getSetting;
    std::function<void(const QString& key, const QVariant& value)> setSetting;
    std::function<void()> reloadSettings;
    // The loading view: shown when a patch is about to run; its error display when a file
    // cannot be read or is unsound (a failing transaction shows it through the connection).
    std::function<void()> startLoading;
    std::function<void()> showLoadingError;
    // Default: Network, path appsqlErrors/saveError, no loader, no popup, no callback.
    std::function<void(const QJsonObject& data)> sendErrorReport;
    // The chain stopped on a failure (the continuation is not called); the text names the
    // patch and, for a file, the file and its line.
    std::function<void(const QString& error)> failed;
};

class DBPatcher : public QObject {
public:
    static constexpr int VERSION = Config::VERSION;

    using Options = DBPatcherOptions;

    // Starts checking at once; cb is called without arguments when the chain ends well or when
    // there is nothing to do.
    explicit DBPatcher(std::function<void()> cb, Options options = {}, QObject* parent = nullptr);

    // The last completed patch; nullopt while the stored version is not a number.
    std::optional<int> version() const { return version_; }
    bool hasFailed() const { return !error_.isEmpty(); }
    QString error() const { return error_; }

    // Runs the next patch, or ends the chain when the newest version is reached.
    void applyPatch();
    // Ends the running patch: with success (its transaction stored the new version) it goes on.
    void finishPatch(bool success);
    // Loads and converts every file of the patch, then runs the statement list, the files' rows
    // and the version as one transaction.
    void startPatch2Finish();
    // Appends a converted file's statements to the patch's statement list.
    void processCSV(const QList<DBStatement>& statements);

private:
    struct PatchFile {
        QString folder;
        QString name;
        QString table;
        ImportMode mode;
    };

    void start();
    void run();
    void stmt(const QString& sql, const QVariantList& values = {});
    // ALTER TABLE table ADD COLUMN column declaration; the patch's files may name the column,
    // although it only exists once the patch's transaction runs.
    void addColumn(const QString& table, const QString& column, const QString& declaration);
    void file(const QString& name, const QString& table, ImportMode mode = ImportMode::Add);
    void fileFrom(const QString& folder, const QString& name, const QString& table, ImportMode mode);
    void setNode64933Payload(const QString& children);
    void checkMissingNodes(QList<int> ids, QList<int> missing);
    // Queues a check query; then(found) builds the rest of the patch. A failed query finds nothing.
    void check(const QString& sql, const QVariantList& values, std::function<void(bool found)> then);
    // Loads, checks and converts the next file of the queue; then(true) once its statements
    // are in the list, and the chain stops on a file that cannot be read or is unsound.
    void loadNextFile(std::function<void()> then);
    void fileFailed(const QString& error);
    void stop(const QString& error);
    QVariant setting(const QString& key) const;
    QString patchName(int number) const;

    void startPatch1();
    void startPatch2();
    void startPatch3();
    void startPatch4();
    void startPatch5();
    void startPatch6();
    void startPatch7();
    void startPatch8();
    void startPatch9();
    void startPatch10();
    void startPatch11();
    void startPatch12();
    void startPatch13();
    void startPatch14();
    void startPatch15();
    void startPatch16();
    void startPatch17();
    void startPatch18();
    void startPatch19();
    void startPatch20();
    void startPatch21();
    void startPatch22();
    void startPatch23();
    void startPatch24();
    void startPatch25();
    void startPatch26();
    void startPatch27();
    void startPatch28();
    void startPatch29();
    void startPatch30();
    void startPatch31();
    void startPatch32();
    void startPatch33();
    void startPatch34();
    void startPatch35();
    void startPatch36();
    void startPatch37();
    void startPatch38();
    void startPatch39();
    void startPatch40();
    void startPatch41();
    void startPatch42();
    void startPatch43();
    void startPatch44();
    void startPatch45();

    std::function<void()> cb_;
    Options options_;
    DBConnection* db_ = nullptr;
    QVariantMap settingsRow_; // used when no settings store is given
    std::optional<int> version_;
    int running_ = 0; // the patch being run, 0 for none
    std::shared_ptr<QList<DBStatement>> statements_;
    QList<PatchFile> fileQueue_;
    QHash<QString, QSet<QString>> addedColumns_; // by table, for the running patch
    QString currentFile_;
    QString currentTable_;
    ImportMode currentMode_ = ImportMode::Add;
    QString error_;
};
