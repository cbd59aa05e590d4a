/*
 * Brings the game's database from its stored version up to VERSION, one numbered patch at a time.
 * A patch's starter only collects: SQL goes into statements_ and CSV files into fileQueue_,
 * sometimes after a look at the database through check(). run() then turns the queued files into
 * more statements, one file after another, and commits everything together with the new version
 * number in a single transaction. finishPatch() takes the result and goes back to applyPatch() for
 * the next number, until the version is reached and cb_ runs. A file that cannot be loaded or a
 * statement that fails ends the chain in stop(), with the patches committed before it still in
 * place.
 */
#include "data/DBPatcher.h"

#include "data/Network.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"

#include <QDir>

namespace {

// "?, ?, ?" for an IN list of n bound values.
QString marks(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("?"));
    // n must equal the number of values bound for the list: marks(6) stands for six placeholders,
    // and a statement with too few or too many values fails.
    return list.join(QStringLiteral(", "));
}

// The order of the numbers is the order of the placeholders they fill. Lists can be joined with +,
// as patches 11, 15 and 22 do when one statement has several groups of placeholders.
QVariantList ints(std::initializer_list<int> values) {
    QVariantList list;
    for (int v : values)
        list.append(v);
    return list;
}

// Reads a version whether it is stored as a number or as text: 44, "44" and " 44 " all give 44,
// and a fraction is cut off. NULL, empty text and text that is no number give nullopt, which the
// callers treat differently from version 0: 0 leads to patch 1, nullopt to no patch at all.
std::optional<int> asVersion(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const QString text = value.toString().trimmed();
    const double number = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return int(number);
}

} // namespace

// With options_.getSetting given, start() runs inside the constructor, so cb_ may be called before
// the caller has the pointer to the new object. Without it the settings row is read first and the
// work begins in the query's callback.
DBPatcher::DBPatcher(std::function<void()> cb, Options options, QObject* parent)
    : QObject(parent), cb_(std::move(cb)), options_(std::move(options)),
      statements_(std::make_shared<QList<DBStatement>>()) {
    db_ = options_.db ? options_.db : DBConnection::getInstance();
    if (options_.patchFolder.isEmpty())
        options_.patchFolder = device::Storage::applicationFolder() + QStringLiteral("/assets/db/csv/update");
    if (options_.getSetting) {
        start();
        return;
    }
    // The callback may arrive after the patcher is gone. The QPointer is null by then, so the
    // answer is dropped.
    QPointer<DBPatcher> self(this);
    db_->query(QStringLiteral("SELECT * FROM settings LIMIT 1"), {}, [self](std::optional<DBRows> rows) {
        if (!self) return;
        // A failed query and an empty table both leave settingsRow_ as it was. setting() then
        // finds no version in it, and applyPatch() calls cb_ without running a patch.
        if (rows && !rows->isEmpty()) self->settingsRow_ = rows->first();
        self->start();
    });
}

// The row was read once, before the first patch. Afterwards finishPatch() renews only its version,
// so other columns read here would have the values from before the patches.
QVariant DBPatcher::setting(const QString& key) const {
    return options_.getSetting ? options_.getSetting(key) : settingsRow_.value(key);
}

QString DBPatcher::patchName(int number) const {
    return QStringLiteral("patch%1").arg(number);
}

// A database that is already up to date goes straight to cb_, with neither startLoading nor
// reloadSettings called. An unset version is not taken for a current one and goes on to
// applyPatch().
void DBPatcher::start() {
    version_ = asVersion(setting(QStringLiteral("version")));
    if (version_ && *version_ >= VERSION) {
        if (cb_) platform::guarded("DBPatcher.cb", cb_);
        return;
    }
    applyPatch();
}

// One turn of the loop, entered from start() and again after each commit. startLoading is called
// once for each patch, so it has to bear repeated calls: from version 40 it gets five, for patches
// 41 to 45, and the sixth turn ends at the version test.
void DBPatcher::applyPatch() {
    if (version_ && *version_ >= VERSION) {
        // Queued before anything the continuation issues, so the models see the new row.
        if (options_.reloadSettings) options_.reloadSettings();
        if (cb_) platform::guarded("DBPatcher.cb", cb_);
        return;
    }
    if (options_.startLoading) options_.startLoading();
    // Version 0 gives patch 1. An unset version gives 0, which the range test below turns away.
    const int next = version_ ? *version_ + 1 : 0;
    using Starter = void (DBPatcher::*)();
    // Indexed by patch number minus one: a database at version 44 has next = 45 and takes
    // starters[44], which is startPatch45. The order of the entries is therefore the order of the
    // patches.
    static const Starter starters[] = {
        &DBPatcher::startPatch1,  &DBPatcher::startPatch2,  &DBPatcher::startPatch3,
        &DBPatcher::startPatch4,  &DBPatcher::startPatch5,  &DBPatcher::startPatch6,
        &DBPatcher::startPatch7,  &DBPatcher::startPatch8,  &DBPatcher::startPatch9,
        &DBPatcher::startPatch10, &DBPatcher::startPatch11, &DBPatcher::startPatch12,
        &DBPatcher::startPatch13, &DBPatcher::startPatch14, &DBPatcher::startPatch15,
        &DBPatcher::startPatch16, &DBPatcher::startPatch17, &DBPatcher::startPatch18,
        &DBPatcher::startPatch19, &DBPatcher::startPatch20, &DBPatcher::startPatch21,
        &DBPatcher::startPatch22, &DBPatcher::startPatch23, &DBPatcher::startPatch24,
        &DBPatcher::startPatch25, &DBPatcher::startPatch26, &DBPatcher::startPatch27,
        &DBPatcher::startPatch28, &DBPatcher::startPatch29, &DBPatcher::startPatch30,
        &DBPatcher::startPatch31, &DBPatcher::startPatch32, &DBPatcher::startPatch33,
        &DBPatcher::startPatch34, &DBPatcher::startPatch35, &DBPatcher::startPatch36,
        &DBPatcher::startPatch37, &DBPatcher::startPatch38, &DBPatcher::startPatch39,
        &DBPatcher::startPatch40, &DBPatcher::startPatch41, &DBPatcher::startPatch42,
        &DBPatcher::startPatch43, &DBPatcher::startPatch44, &DBPatcher::startPatch45,
    };
    // A new patch needs both a higher VERSION and an entry at the end of the table. This stops the
    // build when only one of the two was changed.
    static_assert(sizeof(starters) / sizeof(starters[0]) == VERSION);
    if (next < 1 || next > VERSION) {
        // No patch has that number (a version that is no number): go on as stored.
        if (cb_) platform::guarded("DBPatcher.cb", cb_);
        return;
    }
    // Must be set before the starter is called: file() builds the patch's folder name from it, and
    // the version written at the end is this number.
    running_ = next;
    // A new list, not a cleared one, because the connection shares the old one and takes
    // statements off it while a transaction runs.
    statements_ = std::make_shared<QList<DBStatement>>();
    fileQueue_.clear();
    addedColumns_.clear();
    platform::trace(QStringLiteral("step"), QStringLiteral("startPatch%1").arg(next));
    (this->*starters[next - 1])();
}

// Each starter ends here exactly once on whichever path it takes. When a starter asks the database
// something with check(), this call belongs inside the answer; outside it, the patch would be
// committed before the answer had added its statements.
void DBPatcher::run() {
    startPatch2Finish();
}

// Serves all patches in spite of its name. It comes back to itself after each loaded file, and the
// commit follows once the queue is empty. As files are turned into statements only here, all of a
// starter's own statements run before those of its files, in whatever order the starter called
// stmt() and file(). That is why a DELETE clears ids before a CSV brings rows for them.
void DBPatcher::startPatch2Finish() {
    QPointer<DBPatcher> self(this);
    if (!fileQueue_.isEmpty()) {
        loadNextFile([self] {
            if (self) self->startPatch2Finish();
        });
        return;
    }
    // The version goes into the patch's own transaction: a patch committed without it would run
    // again on the next start and fail on its own schema change.
    stmt(QStringLiteral("UPDATE settings SET version = ?"), {running_});
    // The scope stays at its default, Any, since patches add columns and create a table, which the
    // Content scope refuses. The list is shared, so it must not be changed from here until the
    // callback.
    db_->transactionShared(
        statements_,
        [self](bool ok) {
            if (self) self->finishPatch(ok);
        },
        true, DBConnection::BULK_POOL_SIZE);
}

// The queue must not be empty; startPatch2Finish() tests that first. then runs only after a
// successful load. On failure the chain ends before any transaction was requested, so nothing of
// this patch has reached the database.
void DBPatcher::loadNextFile(std::function<void()> then) {
    const PatchFile next = fileQueue_.takeFirst();
    currentTable_ = next.table;
    currentMode_ = next.mode;
    currentFile_ = next.folder + QStringLiteral("/") + next.name;
    // currentFile_ is relative, such as patch45/texts.csv, and is also the name that error
    // messages show. An empty result means that the path does not stay inside the patch folder.
    const QString path = device::Storage::resolveInside(options_.patchFolder, currentFile_);
    if (path.isEmpty()) {
        fileFailed(currentFile_ + QStringLiteral(": not a path inside the patch folder"));
        return;
    }
    QPointer<DBPatcher> self(this);
    // The last argument names the columns this patch adds to the table. Their ALTER TABLE is still
    // waiting in statements_ at this point, so the table in the database does not have them yet.
    CsvImport::loadFile(
        db_, path, currentFile_, next.table, next.mode,
        [self, then](std::optional<QList<DBStatement>> statements, const QString& error) {
            if (!self) return;
            if (!statements) {
                self->fileFailed(error);
                return;
            }
            // Must come before then(): after the last file, then() adds the version and hands the
            // list over.
            self->processCSV(*statements);
            then();
        },
        addedColumns_.value(next.table));
}

void DBPatcher::processCSV(const QList<DBStatement>& statements) {
    statements_->append(statements);
}

// Two numbers are in play here: the report carries the last completed version, the error passed to
// stop() the patch that was running. A bad file in patch 12 is reported as [DBPatch:11], while
// stop() gets a text beginning with patch12.
void DBPatcher::fileFailed(const QString& error) {
    // Reported without any row values: the message names the file, line and column only.
    const int completed = version_.value_or(0);
    // The error text is put in last, so a percent sign followed by a digit inside it is not taken
    // for a place marker.
    const QJsonObject data{
        {QStringLiteral("payload"), QStringLiteral("[DBPatch:%1] %2").arg(completed).arg(error)}};
    if (options_.sendErrorReport)
        options_.sendErrorReport(data);
    else
        Network::getInstance()->sendRequest(QStringLiteral("appsqlErrors/saveError"), data, nullptr, false,
                                            false);
    if (options_.showLoadingError) options_.showLoadingError();
    stop(QStringLiteral("%1: %2").arg(patchName(running_), error));
}

// Runs in the transaction's callback. running_ is kept in a local first, because the state of the
// patch is cleared on success and failure alike.
void DBPatcher::finishPatch(bool success) {
    const int patch = running_;
    running_ = 0;
    // After a failure the old list still holds the statements that were never handed over; with a
    // new one they cannot get into a later patch.
    statements_ = std::make_shared<QList<DBStatement>>();
    fileQueue_.clear();
    addedColumns_.clear();
    currentFile_.clear();
    currentTable_.clear();
    // version_ keeps the last committed number, and so does the database, because the version
    // update was rolled back with the rest. The next start therefore tries the same patch again
    // from its beginning.
    if (!success) {
        // The connection has reported the statement and SQLite's error; nothing of the patch stays.
        stop(QStringLiteral("%1: a statement failed and the patch was rolled back").arg(patchName(patch)));
        return;
    }
    version_ = patch;
    // The caller's settings and the row kept here both take the new number, so setting() gives the
    // same answer from either source without another query.
    if (options_.setSetting) options_.setSetting(QStringLiteral("version"), patch);
    settingsRow_.insert(QStringLiteral("version"), patch);
    applyPatch();
}

// The end of a run that failed. cb_ is not called, so a caller learns of the outcome through
// options_.failed, or through error_ when no such handler was given.
void DBPatcher::stop(const QString& error) {
    error_ = error;
    platform::trace(QStringLiteral("error"), QStringLiteral("DBPatcher"),
                    QJsonObject{{QStringLiteral("error"), error}});
    if (options_.failed) platform::guarded("DBPatcher.failed", [&] { options_.failed(error); });
}

// Only collects; nothing runs until the transaction. A check() made later in the same patch
// therefore does not see the effect.
void DBPatcher::stmt(const QString& sql, const QVariantList& values) {
    statements_->append({sql, values});
}

// Names cannot be bound to placeholders, so they are joined into the text. SQLite refuses a column
// that already exists, and that would roll back the whole patch. The name is also noted in
// addedColumns_ for the import of the table's files.
void DBPatcher::addColumn(const QString& table, const QString& column, const QString& declaration) {
    // Our own constant names only: the catalogue below is the one caller.
    stmt(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, declaration));
    addedColumns_[table].insert(column);
}

// Takes the folder from running_, so in patch 45 texts.csv becomes patch45/texts.csv. This also
// holds inside a check() callback, as running_ does not change before the patch is finished.
void DBPatcher::file(const QString& name, const QString& table, ImportMode mode) {
    fileFrom(patchName(running_), name, table, mode);
}

// The order of the calls is the order in which the files are loaded and their statements run.
// Where a file with new rows and a file with updates go to the same table, this order decides
// whether the updates can reach the new rows.
void DBPatcher::fileFrom(const QString& folder, const QString& name, const QString& table, ImportMode mode) {
    fileQueue_.append({folder, name, table, mode});
}

// Replaces the node's whole payload; only the children differ between callers. children is pasted
// between the brackets of a JSON array, so it has to be numbers separated by commas, such as
// 66492,66493. Without a node 64933 the UPDATE changes no row, which is no failure.
void DBPatcher::setNode64933Payload(const QString& children) {
    // Written as one text, so the keys keep this order.
    const QString payload =
        QStringLiteral("{\"text_busy_id\":62067,\"delay_busy\":\"0\",\"online_status_list\":\"-1\","
                       "\"online_status\":\"-1\",\"offline_text\":\"\",\"is_stop\":null,"
                       "\"show_push\":\"0\",\"status_icon\":\"\",\"chat_type_id\":\"0\","
                       "\"is_chapterstart\":1,\"is_start\":0,\"children\":[%1]}")
            .arg(children);
    stmt(QStringLiteral("UPDATE nodes SET payload = ? WHERE id = ?"), {payload, 64933});
}

// Asks the database as the patches before this one left it. A query that fails counts as not
// found, the same as one without rows. The starters' callbacks capture a plain this, which works
// because self is tested before then is called.
void DBPatcher::check(const QString& sql, const QVariantList& values, std::function<void(bool found)> then) {
    QPointer<DBPatcher> self(this);
    db_->query(sql, values, [self, then](std::optional<DBRows> rows) {
        if (self) then(rows && !rows->isEmpty());
    });
}

// --- The catalogue ---

void DBPatcher::startPatch1() {
    addColumn(QStringLiteral("chat_types"), QStringLiteral("avatar_default"),
              QStringLiteral("TEXT DEFAULT ''"));
    run();
}

void DBPatcher::startPatch2() {
    // The column comes from patch 1. Chat types that are not listed keep its default, the empty
    // text.
    static const QList<QPair<int, const char*>> avatars = {
        {1, "mika"},      {2, "jarek"},   {4, "ina"},         {5, "leon"},       {6, "sandy"},
        {8, "tamtam"},    {9, "samu"},    {27, "moerder"},    {28, "vesperine"}, {31, "tagebuch"},
        {97, "nico"},     {98, "anni"},   {99, "mikam"},      {100, "mikaw"},    {101, "henry"},
        {102, "amber"},   {103, "samu"},  {104, "rudavo"},    {105, "ruravev"},  {106, "vaz"},
        {107, "autoren"}, {108, "notiz"}, {109, "tallowick"}, {110, "zud"},
    };
    for (const auto& [id, avatar] : avatars)
        stmt(QStringLiteral("UPDATE chat_types SET avatar_default = ? WHERE id = ?"),
             {QString::fromLatin1(avatar), id});
    run();
}

void DBPatcher::startPatch3() {
    // Removes ids above 26 and ids 7 to 17, both ends included: 27, 7 and 17 go, while 6, 18 and
    // 26 stay. The levels below follow the same limits through their category.
    stmt(QStringLiteral("DELETE FROM gamecategories WHERE id > ? OR (id >= ? AND id <= ?)"),
         ints({26, 7, 17}));
    stmt(QStringLiteral(
             "DELETE FROM gamelevels WHERE category_id > ? OR (category_id >= ? AND category_id <= ?)"),
         ints({26, 7, 17}));
    // The same limit serves chapters.sort and nodes.chapter_id, because a node refers to its
    // chapter by the chapter's sort. Different limits would leave nodes without a chapter or
    // chapters without nodes.
    stmt(QStringLiteral("DELETE FROM chapters WHERE sort >= ?"), {54700});
    stmt(QStringLiteral("DELETE FROM nodes WHERE chapter_id >= ?"), {54700});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ?"), {2});
    stmt(QStringLiteral("DELETE FROM chat_types WHERE id >= ?"), {111});
    // themes_add.csv and themes_update.csv are both read while this column is still to be added,
    // so they depend on the note addColumn() makes of it.
    addColumn(QStringLiteral("themes"), QStringLiteral("showinlist"), QStringLiteral("INTEGER DEFAULT 0"));
    file(QStringLiteral("themes_add.csv"), QStringLiteral("themes"));
    file(QStringLiteral("themes_update.csv"), QStringLiteral("themes"), ImportMode::Update);
    for (const char* table : {"notes", "galleries", "variables", "nodes", "gamelevels", "gamecategories",
                              "chat_types", "chapters", "backgroundloads"})
        file(QString::fromLatin1(table) + QStringLiteral(".csv"), QString::fromLatin1(table));
    run();
}

// A patch without changes of its own still has to exist and call run(): the version number goes up
// through it, and the table of starters has no gaps.
void DBPatcher::startPatch4() {
    run();
}

void DBPatcher::startPatch5() {
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("de")});
    run();
}

void DBPatcher::startPatch6() {
    run();
}

void DBPatcher::startPatch7() {
    file(QStringLiteral("themes.csv"), QStringLiteral("themes"), ImportMode::Update);
    run();
}

void DBPatcher::startPatch8() {
    // Rows that are already there read the default, 0, so no UPDATE has to follow.
    addColumn(QStringLiteral("chat_types"), QStringLiteral("show_immediately"),
              QStringLiteral("INTEGER DEFAULT 0"));
    run();
}

void DBPatcher::startPatch9() {
    addColumn(QStringLiteral("gamelevels"), QStringLiteral("bonusturns_count"),
              QStringLiteral("INTEGER DEFAULT 0"));
    addColumn(QStringLiteral("settings"), QStringLiteral("win_doublerewards_new"),
              QStringLiteral("INTEGER DEFAULT 0"));
    run();
}

void DBPatcher::startPatch10() {
    // The placeholders are filled from left to right, so the new text comes before the two values
    // that find the row. A row that is not there is no failure.
    stmt(QStringLiteral("UPDATE texts SET text = ? WHERE identifier = ? AND language = ?"),
         {QStringLiteral("Hackvorgang sofort abschließen"), QStringLiteral("minigame_videohint"),
          QStringLiteral("de")});
    stmt(QStringLiteral("INSERT INTO texts (identifier, language, text) VALUES (?, ?, ?)"),
         {QStringLiteral("win_doublerewards_new_popup"), QStringLiteral("de"),
          QStringLiteral("Hole dir jetzt 1 DuzE Belohnung per Werbung")});
    run();
}

void DBPatcher::startPatch11() {
    // Used twice, so a category and its levels go together. The second statement has 6 + 4
    // placeholders, filled by the six categories and then the four level ids.
    const QVariantList categories = ints({12, 13, 15, 16, 44, 45});
    stmt(QStringLiteral("DELETE FROM gamecategories WHERE id IN (%1)").arg(marks(6)), categories);
    stmt(QStringLiteral("DELETE FROM gamelevels WHERE category_id IN (%1) OR id IN (%2)")
             .arg(marks(6), marks(4)),
         categories + ints({80, 85, 86, 87}));
    // Greater than, not greater or equal as in patch 3: the chapter with sort 62700 stays, and so
    // do its nodes.
    stmt(QStringLiteral("DELETE FROM chapters WHERE sort > ?"), {62700});
    stmt(QStringLiteral("DELETE FROM nodes WHERE chapter_id > ?"), {62700});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ?"), {3});
    stmt(QStringLiteral("DELETE FROM chat_types WHERE id > ?"), {120});
    stmt(QStringLiteral("DELETE FROM links WHERE id >= ?"), {17});
    stmt(QStringLiteral("DELETE FROM variables WHERE id > ?"), {362});
    stmt(QStringLiteral("DELETE FROM galleries WHERE gallery_group_id >= ?"), {69});
    for (const char* table : {"links", "galleries", "variables", "nodes", "gamelevels", "gamecategories",
                              "chat_types", "chapters", "backgroundloads"})
        file(QString::fromLatin1(table) + QStringLiteral(".csv"), QString::fromLatin1(table));
    run();
}

void DBPatcher::startPatch12() {
    run();
}

void DBPatcher::startPatch13() {
    // Without a default, the column is NULL in the rows already there.
    addColumn(QStringLiteral("chat_types"), QStringLiteral("beobachtung_type"), QStringLiteral("TEXT"));
    run();
}

void DBPatcher::startPatch14() {
    // A database that already has the table gets only the version. Should the query itself fail,
    // found is false too, and IF NOT EXISTS then keeps a table that is there from failing the
    // patch.
    check(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
          {QStringLiteral("usernamesounds")}, [this](bool found) {
              if (!found)
                  stmt(QStringLiteral(
                      "CREATE TABLE IF NOT EXISTS \"usernamesounds\" (\"id\" INTEGER PRIMARY KEY "
                      "AUTOINCREMENT, \"filename\" TEXT, \"usernames\" TEXT)"));
              run();
          });
}

void DBPatcher::startPatch15() {
    // All four new columns are noted for gamelevels, whose file is loaded further down in this
    // same patch.
    addColumn(QStringLiteral("gamelevels"), QStringLiteral("wildcard_turnlimit"),
              QStringLiteral("INTEGER DEFAULT 0"));
    addColumn(QStringLiteral("gamelevels"), QStringLiteral("wildcard_spawnlimit"),
              QStringLiteral("INTEGER DEFAULT 0"));
    addColumn(QStringLiteral("gamelevels"), QStringLiteral("wildcard_startrng"),
              QStringLiteral("INTEGER DEFAULT 0"));
    addColumn(QStringLiteral("gamelevels"), QStringLiteral("anker_collimit"), QStringLiteral("TEXT"));
    const QVariantList categories = ints({28, 32, 34});
    const QVariantList levels = ints({81, 82, 83, 84, 88, 89, 91, 92, 97, 98, 99, 104, 105, 106, 107});
    stmt(QStringLiteral("DELETE FROM gamecategories WHERE id IN (%1)").arg(marks(3)), categories);
    // 3 + 15 placeholders, filled by categories and then levels. The second count comes from the
    // list itself, so the list can grow without a change to the SQL.
    stmt(QStringLiteral("DELETE FROM gamelevels WHERE category_id IN (%1) OR id IN (%2)")
             .arg(marks(3), marks(int(levels.size()))),
         categories + levels);
    stmt(QStringLiteral("DELETE FROM chapters WHERE sort > ?"), {72600});
    stmt(QStringLiteral("DELETE FROM nodes WHERE chapter_id > ?"), {72600});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ?"), {4});
    stmt(QStringLiteral("DELETE FROM chat_types WHERE id > ?"), {131});
    stmt(QStringLiteral("DELETE FROM variables WHERE id > ?"), {397});
    stmt(QStringLiteral("DELETE FROM notes WHERE id > ?"), {15});
    stmt(QStringLiteral("DELETE FROM galleries WHERE gallery_group_id >= ?"), {71});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("de")});
    // Empties the table before its file fills it. The table is certain to exist, as patch 14 has
    // been committed by now.
    stmt(QStringLiteral("DELETE FROM usernamesounds"));
    // This patch reads its files from the folder of patch 14.
    const QString folder = patchName(14);
    // file() would look in the folder patch15, so the folder is named explicitly for each file
    // here.
    fileFrom(folder, QStringLiteral("themes.csv"), QStringLiteral("themes"), ImportMode::Update);
    for (const char* table : {"usernamesounds", "notes", "galleries", "variables", "nodes", "gamelevels",
                              "gamecategories", "chat_types", "chapters", "backgroundloads"})
        fileFrom(folder, QString::fromLatin1(table) + QStringLiteral(".csv"), QString::fromLatin1(table),
                 ImportMode::Add);
    run();
}

void DBPatcher::startPatch16() {
    run();
}

void DBPatcher::startPatch17() {
    addColumn(QStringLiteral("texts"), QStringLiteral("gender"), QStringLiteral("TEXT"));
    run();
}

void DBPatcher::startPatch18() {
    // Makes 67219 the node's only child. Patch 20 looks whether that node exists and otherwise
    // puts other children in its place.
    setNode64933Payload(QStringLiteral("67219"));
    stmt(QStringLiteral("UPDATE chat_types SET chatlist_show = ? WHERE id = ?"), ints({1, 138}));
    stmt(QStringLiteral("UPDATE settings SET bgsound = ?"), {QStringLiteral("bg_track07")});
    run();
}

void DBPatcher::startPatch19() {
    addColumn(QStringLiteral("settings"), QStringLiteral("stats_backgroundloads"),
              QStringLiteral("INTEGER DEFAULT 0"));
    run();
}

void DBPatcher::startPatch20() {
    // Patch 18 pointed node 64933 to node 67219. Where that node is missing, the payload is
    // written again with 66492 and 66493 as children; where it exists, only the version changes.
    check(QStringLiteral("SELECT id FROM nodes WHERE id = ?"), {67219}, [this](bool found) {
        if (!found) setNode64933Payload(QStringLiteral("66492,66493"));
        run();
    });
}

void DBPatcher::startPatch21() {
    run();
}

void DBPatcher::startPatch22() {
    const QVariantList categories = ints({35, 36, 37, 38});
    stmt(QStringLiteral("DELETE FROM gamecategories WHERE id IN (%1)").arg(marks(4)), categories);
    // Levels 109 to 125 go, except 112. That exception covers only the range: level 112 still goes
    // if its category is one of 35 to 38. The values follow the placeholders: four categories,
    // then 109, 125 and 112.
    stmt(QStringLiteral(
             "DELETE FROM gamelevels WHERE category_id IN (%1) OR (id >= ? AND id <= ? AND id <> ?)")
             .arg(marks(4)),
         categories + ints({109, 125, 112}));
    stmt(QStringLiteral("DELETE FROM chapters WHERE sort >= ?"), {84450});
    stmt(QStringLiteral("DELETE FROM nodes WHERE chapter_id >= ?"), {84450});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ?"), {5});
    stmt(QStringLiteral("DELETE FROM chat_types WHERE id >= ?"), {141});
    stmt(QStringLiteral("DELETE FROM variables WHERE id >= ?"), {418});
    stmt(QStringLiteral("DELETE FROM galleries WHERE gallery_group_id IN (?, ?)"), ints({72, 73}));
    stmt(QStringLiteral("DELETE FROM links WHERE id IN (?, ?, ?)"), ints({19, 21, 22}));
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("de")});
    // The id comes last in the list because its placeholder does: chat type 140 gets gallery group
    // 72 and 50 for both relationship columns.
    stmt(QStringLiteral(
             "UPDATE chat_types SET gallery_group_id = ?, relationship = ?, relationship_default = ? "
             "WHERE id = ?"),
         ints({72, 50, 50, 140}));
    stmt(QStringLiteral("UPDATE chat_types SET groupchat_title = ? WHERE id = ?"),
         {QStringLiteral("104,105,106,118"), 107});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("en")});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day = ? AND lang = ?"), {3, QStringLiteral("en")});
    // Both ends are included, so this is four nodes: 74881, 74882, 74883 and 74884.
    stmt(QStringLiteral("DELETE FROM nodes WHERE id >= ? AND id <= ?"), ints({74881, 74884}));
    for (const char* table : {"galleries", "links", "variables", "nodes", "gamelevels", "gamecategories",
                              "chat_types", "chapters", "backgroundloads"})
        file(QString::fromLatin1(table) + QStringLiteral(".csv"), QString::fromLatin1(table));
    file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
    // Queued after nodes.csv and nodes_add.csv, so its updates can also reach rows that those two
    // bring.
    file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
    run();
}

void DBPatcher::startPatch23() {
    run();
}

void DBPatcher::startPatch24() {
    // The file is queued only where chat type 139 is missing; elsewhere the patch writes nothing
    // but its version. Patches 25, 29, 30, 42 and 43 work in the same way with other rows.
    check(QStringLiteral("SELECT id FROM chat_types WHERE id = ?"), {139}, [this](bool found) {
        if (!found) file(QStringLiteral("chat_types.csv"), QStringLiteral("chat_types"));
        run();
    });
}

void DBPatcher::startPatch25() {
    check(QStringLiteral("SELECT id FROM chat_types WHERE id = ?"), {140}, [this](bool found) {
        if (!found) file(QStringLiteral("chat_types.csv"), QStringLiteral("chat_types"));
        run();
    });
}

void DBPatcher::startPatch26() {
    file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
    file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
    run();
}

void DBPatcher::startPatch27() {
    // Limited to one language: French rows of days 0 to 2 stay, and so do the rows of other
    // languages for any day.
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ? AND lang = ?"),
         {3, QStringLiteral("fr")});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("fr")});
    stmt(QStringLiteral("DELETE FROM nodes WHERE id IN (?, ?, ?)"), ints({75973, 75974, 75975}));
    // The updates run before the new rows are added, the reverse of patch 26, so they act only on
    // nodes that were there already. Patch 31 uses this order too.
    file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
    file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
    file(QStringLiteral("backgroundloads.csv"), QStringLiteral("backgroundloads"));
    run();
}

void DBPatcher::startPatch28() {
    run();
}

void DBPatcher::startPatch29() {
    check(QStringLiteral("SELECT id FROM nodes WHERE id = ?"), {60128}, [this](bool found) {
        if (!found) file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
        run();
    });
}

void DBPatcher::startPatch30() {
    check(QStringLiteral("SELECT id FROM nodes WHERE id = ?"), {60124}, [this](bool found) {
        if (!found) file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
        run();
    });
}

void DBPatcher::startPatch31() {
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ? AND lang = ?"),
         {4, QStringLiteral("fr")});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ? AND lang = ?"),
         {4, QStringLiteral("en")});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("fr")});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("en")});
    stmt(QStringLiteral("DELETE FROM nodes WHERE id >= ? AND id <= ?"), ints({87976, 87980}));
    file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
    file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
    file(QStringLiteral("texts.csv"), QStringLiteral("texts"));
    // Two files for one table: the table is given separately, so a file's name does not have to
    // match it.
    file(QStringLiteral("backgroundloads_en.csv"), QStringLiteral("backgroundloads"));
    file(QStringLiteral("backgroundloads_fr.csv"), QStringLiteral("backgroundloads"));
    run();
}

void DBPatcher::startPatch32() {
    run();
}

void DBPatcher::startPatch33() {
    stmt(QStringLiteral("DELETE FROM gamecategories WHERE id >= ? AND id <= ?"), ints({46, 51}));
    // Level 152 and levels 158 to 182 go whatever their category, as do all levels of categories
    // 46 to 51. Levels 153 to 157 stay unless they belong to one of those categories.
    stmt(QStringLiteral("DELETE FROM gamelevels WHERE (category_id >= ? AND category_id <= ?) OR id = ? "
                        "OR (id >= ? AND id <= ?)"),
         ints({46, 51, 152, 158, 182}));
    stmt(QStringLiteral("DELETE FROM chapters WHERE sort >= ?"), {100700});
    stmt(QStringLiteral("DELETE FROM nodes WHERE chapter_id >= ?"), {100700});
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ?"), {6});
    stmt(QStringLiteral("DELETE FROM chat_types WHERE id >= ?"), {151});
    stmt(QStringLiteral("DELETE FROM variables WHERE id >= ?"), {429});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("de")});
    for (const char* table : {"variables", "texts", "nodes", "gamelevels", "gamecategories", "chat_types",
                              "chapters", "backgroundloads"})
        file(QString::fromLatin1(table) + QStringLiteral(".csv"), QString::fromLatin1(table));
    run();
}

void DBPatcher::startPatch34() {
    run();
}

void DBPatcher::startPatch35() {
    checkMissingNodes({60126, 67219, 67234}, {});
}

// Calls itself with one id fewer each time and gathers the absent ones in missing. If of 60126,
// 67219 and 67234 only 67219 is absent, the fourth call has no ids left and missing = {67219}; it
// queues nodes_add_67219.csv, then nodes_update.csv, and runs the patch.
void DBPatcher::checkMissingNodes(QList<int> ids, QList<int> missing) {
    // Each node that is missing brings its own file, in this order; the checks run one by one.
    if (ids.isEmpty()) {
        for (int id : missing)
            file(QStringLiteral("nodes_add_%1.csv").arg(id), QStringLiteral("nodes"));
        // Queued even when no node was missing, and after the added nodes so that it can reach
        // them.
        file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
        run();
        return;
    }
    const int id = ids.takeFirst();
    // The answer comes after this call has returned, so the lambda holds copies of both lists. It
    // is mutable because it appends to its own copy of missing.
    check(QStringLiteral("SELECT id FROM nodes WHERE id = ?"), {id},
          [this, ids, missing, id](bool found) mutable {
              if (!found) missing.append(id);
              checkMissingNodes(ids, missing);
          });
}

void DBPatcher::startPatch36() {
    // variables_add.csv goes into this same table, so the new column has to be known to its
    // import.
    addColumn(QStringLiteral("variables"), QStringLiteral("keep_on_restart"),
              QStringLiteral("INTEGER DEFAULT 0"));
    file(QStringLiteral("variables_add.csv"), QStringLiteral("variables"));
    file(QStringLiteral("texts.csv"), QStringLiteral("texts"));
    file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
    file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
    run();
}

void DBPatcher::startPatch37() {
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ? AND lang = ?"),
         {5, QStringLiteral("en")});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("en")});
    stmt(QStringLiteral("DELETE FROM nodes WHERE id IN (?, ?)"), ints({91863, 91864}));
    file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
    file(QStringLiteral("nodes_update.csv"), QStringLiteral("nodes"), ImportMode::Update);
    file(QStringLiteral("texts.csv"), QStringLiteral("texts"));
    file(QStringLiteral("backgroundloads.csv"), QStringLiteral("backgroundloads"));
    run();
}

void DBPatcher::startPatch38() {
    run();
}

void DBPatcher::startPatch39() {
    // No WHERE is needed, as the settings table has a single row.
    stmt(QStringLiteral("UPDATE settings SET language_choices = ?"), {QStringLiteral("de,en,fr")});
    run();
}

void DBPatcher::startPatch40() {
    stmt(QStringLiteral("DELETE FROM backgroundloads WHERE day >= ? AND lang = ?"),
         {5, QStringLiteral("fr")});
    stmt(QStringLiteral("DELETE FROM texts WHERE language = ?"), {QStringLiteral("fr")});
    file(QStringLiteral("texts.csv"), QStringLiteral("texts"));
    file(QStringLiteral("backgroundloads.csv"), QStringLiteral("backgroundloads"));
    run();
}

void DBPatcher::startPatch41() {
    run();
}

void DBPatcher::startPatch42() {
    // found is true when at least one of the two nodes exists, so the file is loaded only where
    // both are missing.
    check(QStringLiteral("SELECT id FROM nodes WHERE id IN (?, ?)"), ints({91862, 91865}),
          [this](bool found) {
              if (!found) file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
              run();
          });
}

void DBPatcher::startPatch43() {
    check(QStringLiteral("SELECT id FROM nodes WHERE id = ?"), {75002}, [this](bool found) {
        if (!found) file(QStringLiteral("nodes_add.csv"), QStringLiteral("nodes"));
        run();
    });
}

void DBPatcher::startPatch44() {
    run();
}

void DBPatcher::startPatch45() {
    // The turns on sale in a level, as our server sets them, for a game whose server has set
    // none yet: without them the buy-turns question offered nothing for nothing. An offer the
    // server has made stays.
    stmt(QStringLiteral("UPDATE settings SET turns_buy_amount = ?, turns_buy_price = ? "
                        "WHERE coalesce(turns_buy_amount, 0) <= 0 OR coalesce(turns_buy_price, 0) <= 0"),
         ints({5, 5}));
    // The words for a shortfall that no currency offer can mend now.
    stmt(QStringLiteral("DELETE FROM texts WHERE identifier IN (?, ?)"),
         {QStringLiteral("duze_missing_nooffer"), QStringLiteral("duze_nooffer")});
    // Its rows are written after all the statements of this patch, those further down included, so
    // the two identifiers deleted above are free by then.
    file(QStringLiteral("texts.csv"), QStringLiteral("texts"));
    // The second episode begins with the second day: its chapters move to the sorts from 54700
    // on, where the episode's intro page opens, and their nodes follow them. Last chapter
    // first, so that no two chapters ever share a sort; each only where it still stands.
    static const struct {
        // chapterId is matched with chapters.chapter_id. from and to are sorts, the values that
        // nodes hold in their own chapter_id column.
        int chapterId, from, to;
    } moves[] = {{21, 54700, 54720}, {16, 50500, 54710}, {15, 50400, 54700}};
    // Chapter 21 has to leave 54700 before chapter 15 arrives there. The other way round, the
    // nodes of both would share chapter_id 54700, and the move to 54720 would take them all.
    for (const auto& m : moves) {
        // The nodes go before their chapter, because EXISTS looks for the chapter at its old sort.
        // With the chapter moved first, the condition would be false and its nodes would stay
        // behind. A chapter that is not at its from sort is left alone by both statements.
        stmt(QStringLiteral("UPDATE nodes SET chapter_id = ? WHERE chapter_id = ? AND EXISTS "
                            "(SELECT 1 FROM chapters WHERE chapter_id = ? AND sort = ?)"),
             ints({m.to, m.from, m.chapterId, m.from}));
        stmt(QStringLiteral("UPDATE chapters SET sort = ? WHERE chapter_id = ? AND sort = ?"),
             ints({m.to, m.chapterId, m.from}));
    }
    // A chapter's contact is online while it plays (until a delay node says otherwise).
    stmt(QStringLiteral("UPDATE chapters SET online_status = ?"), {1});
    run();
}
