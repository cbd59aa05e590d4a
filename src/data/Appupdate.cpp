/*
 * Applies one announced content package to the game's database, from the server's announcement to
 * a single transaction. Control runs from startUpdate through download, unzip and index reading to
 * convertNext, which turns the listed files one by one into statements and runs them together
 * after the last. Every step that fails goes through fail(), and both outcomes end in finish(),
 * which clears the package from storage and answers the caller. The steps share member state that
 * startUpdate resets, so only one update runs at a time, and each asynchronous answer is checked
 * against the run number before it touches that state.
 */
#include "data/Appupdate.h"
#include "core/hub/DeviceServices.h"

#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/CsvImport.h"
#include "data/Network.h"
#include "data/SettingBounds.h"
#include "data/SettingsModel.h"
#include "data/ZipUtil.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"
#include "platform/net/Download.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <optional>

namespace {

constexpr int POOL_SIZE = DBConnection::BULK_POOL_SIZE;
// The limit applies twice: to one entry while unpacking and again when convertNext reads a data
// file whole into memory.
constexpr qint64 MAX_FILE_BYTES = 32LL * 1024 * 1024;

// Raw statements of a "custom" file may insert, update and delete rows of the game's tables
// (that is what the server speaks); schema changes ship with the game as its patches. A line
// that does not even begin so is refused as the file is read, with its line; what the statement
// really does is judged by SQLite as it runs (TransactionScope::Content).
const QStringList CUSTOM_KEYWORDS = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                     QStringLiteral("DELETE"), QStringLiteral("REPLACE")};

// The updater lives for the whole run: an update's steps may end between two starts.
SettingsModel* store() {
    // Asked anew at each use and possibly null, so the callers test it before they read or write a
    // setting.
    return Start::activeSettings();
}

// Returns false for bytes that are not valid UTF-8; the text is written even then, so callers must
// look at the result first. A leading byte order mark is cut off, or it could end up in front of
// the first statement's keyword.
bool decodeUtf8(const QByteArray& bytes, QString* text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray data = bytes;
    // The three bytes are the UTF-8 byte order mark. Working on a copy leaves the caller's bytes
    // as they are.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    *text = decoder.decode(data);
    // Because the decoder is stateless, a character cut off at the end of the data counts as an
    // error too instead of waiting for more bytes.
    return !decoder.hasError();
}

// A key of an update row compared as a number, as SQLite compares an INTEGER column.
std::optional<QVariant> numericKey(const QString& field) {
    // Whole numbers are tried first so that large ids keep every digit, which a double would not.
    // " 7 " gives the integer 7, "7.5" the double 7.5, and "abc", an empty field, "nan" or "inf"
    // give nothing.
    bool ok = false;
    const qint64 whole = field.trimmed().toLongLong(&ok);
    if (ok) return QVariant(whole);
    const double number = field.trimmed().toDouble(&ok);
    if (ok && std::isfinite(number)) return QVariant(number);
    return std::nullopt;
}

// How a package's rows are named in the log of a refused setting.
const QString SOURCE = QStringLiteral("content update");

QString lineError(int line, const QString& what) {
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

} // namespace

Appupdate::Appupdate(QObject* parent) : QObject(parent), downloader_(new net::Downloader(this)) {}

Appupdate::~Appupdate() = default;

// Returns 0 for an id that cannot be used: missing, of another JSON type, refused by the settings
// check, or below 1. startUpdate relies on 0 never being a real id.
qint64 Appupdate::announcementId(const QJsonObject& data) {
    // The id becomes the setting appupdate_id: a number or numeric text, through the same check
    // as every numeric setting the server sends.
    const QJsonValue v = data.value(QStringLiteral("id"));
    if (!v.isDouble() && !v.isString()) return 0;
    const std::optional<qint64> id = SettingBounds::checked(QStringLiteral("appupdate_id"), v.toVariant(),
                                                            QStringLiteral("devices/saveInfo"));
    return id && *id >= 1 ? *id : 0;
}

// Judges the path and file name before they become part of an address or a storage path. The file
// name is required, may not start with a dot and has no slash; the path may be missing, null or
// empty. "packs/2/" passes, while "/packs/", "packs//2/" and "packs/../2/" are refused.
bool Appupdate::isSafeAnnouncement(const QJsonObject& data) {
    static const QRegularExpression fileRe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,99}$"));
    static const QRegularExpression pathRe(QStringLiteral("^[A-Za-z0-9_./-]{0,200}$"));
    const QJsonValue path = data.value(QStringLiteral("path"));
    const QJsonValue file = data.value(QStringLiteral("filename"));
    if (!file.isString() || !fileRe.match(file.toString()).hasMatch()) return false;
    if (!path.isUndefined() && !path.isNull() && !path.isString()) return false;
    // A missing or null path becomes the empty string here, which passes the remaining checks as
    // one empty segment.
    const QString p = path.toString();
    if (!pathRe.match(p).hasMatch() || p.startsWith(u'/') || p.contains(QStringLiteral("//"))) return false;
    for (const QString& segment : p.split(u'/'))
        if (segment == QLatin1String("..") || segment == QLatin1String(".")) return false;
    return true;
}

// Callers take an empty result to mean that the path cannot be used, so they must test for it
// before opening or removing something.
QString Appupdate::storagePath(const QString& relative) const {
    return device::Storage::resolveInside(device::Storage::applicationStorage(), relative);
}

// Picks the unzipper in a fixed order: the one set on this object, then the hub's, then an own one
// made at first need and kept. The hub is tested first because DeviceServices::current() stops the
// process when there is no hub.
ZipUtil* Appupdate::zip() {
    if (zip_) return zip_;
    if (Hub* app = Hub::active(); app && DeviceServices::current().zipUtility())
        return DeviceServices::current().zipUtility();
    if (!ownZip_) ownZip_ = new ZipUtil(this);
    return ownZip_;
}

// Starts an update and returns before it is done. The callback hears true only after the
// transaction has committed, and false for each kind of failure, including a call made while
// another update runs.
void Appupdate::startUpdate(const QJsonObject& data, std::function<void(bool)> cb) {
    if (running_) {
        // One update at a time; the caller still hears exactly once.
        timekeeping::Clock::instance().singleShot(
            0,
            [cb] {
                if (cb) platform::guarded("Appupdate.startUpdate", [&] { cb(false); });
            },
            this);
        return;
    }
    running_ = true;
    // Each asynchronous step captures this number and drops its answer if it has changed. An
    // answer that belongs to run 3 but arrives during run 4 would otherwise carry on with run 4's
    // files and statements.
    ++run_;
    cb_ = std::move(cb);
    id_ = 0;
    path_.clear();
    // Must be empty until the new announcement has passed its checks: a refused one still reaches
    // cleanup(), which does nothing without a name.
    filename_.clear();
    mode_.clear();
    modeReplace_ = false;
    files_.clear();
    fileIndex_ = 0;
    statements_.clear();
    lastErrorKind_.clear();
    lastError_.clear();
    AppServices::startLoading();

    // Set before the checks so that the failure report carries the id even when only the path or
    // file name is refused.
    id_ = announcementId(data);
    if (id_ == 0 || !isSafeAnnouncement(data)) {
        // Checked before the address or a storage path is made from it.
        fail(QStringLiteral("invalid_announcement"),
             QStringLiteral("the announcement's id, path or file name"));
        return;
    }
    path_ = data.value(QStringLiteral("path")).toString();
    filename_ = data.value(QStringLiteral("filename")).toString();
    if (SettingsModel* settings = store()) {
        // The same package again would be applied twice, and a package that applies cleanly
        // twice would reload the app over and over.
        if (settings->getSettingInt(QStringLiteral("appupdate_id")) == id_) {
            fail(QStringLiteral("already_applied"), QStringLiteral("the package is the one applied last"));
            return;
        }
    }

    const QString folder = storagePath(FOLDER);
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        fail(QStringLiteral("localdir_not_found"), QStringLiteral("the update folder cannot be made"));
        return;
    }
    cleanup(); // leftovers of an earlier run must not mix with this package

    const QString base = Config::getInstance()->url();
    if (base.isEmpty()) {
        fail(QStringLiteral("ioError"), QStringLiteral("no server address"));
        return;
    }
    // Path and file name are joined without a slash between them, so the path has to bring its
    // own: "packs/" and "p1" give "/packs/p1.zip" after the server address, "packs" would give
    // "/packsp1.zip".
    const QUrl url(base + QLatin1Char('/') + path_ + filename_ + QStringLiteral(".zip"), QUrl::StrictMode);
    net::DownloadOptions options;
    options.maxBytes = maxDownloadBytes_;
    const quint64 run = run_;
    QPointer<Appupdate> self(this);
    const QString target = storagePath(FOLDER + QLatin1Char('/') + filename_ + QStringLiteral(".zip"));
    // A fetch function set on this object replaces the downloader. Both ways end in
    // downloadFinished under the same run check, but only the downloader leaves a handle for
    // finish() to cancel.
    if (fetch_) {
        fetch_(url, target, [self, run](bool ok, const QString& why) {
            if (!self || self->run_ != run || !self->running_) return;
            self->downloadFinished(ok, why);
        });
        return;
    }
    download_ = downloader_->get(url, target, options, [self, run](const net::DownloadResult& result) {
        if (!self || self->run_ != run || !self->running_) return;
        self->downloadFinished(result.ok(), result.reason);
    });
}

void Appupdate::downloadFinished(bool ok, const QString& why) {
    if (!ok) {
        fail(QStringLiteral("ioError"), QStringLiteral("download: ") + why);
        return;
    }
    // The unpacking is bounded by these rules: the package's own folder, csv files and the index,
    // and limits on the total size, the single entry and the number of entries.
    ZipRules rules;
    rules.folder = filename_;
    rules.suffixes = {QStringLiteral("csv")};
    rules.names = {INDEX};
    rules.maxTotalBytes = MAX_UNPACKED_BYTES;
    rules.maxEntryBytes = MAX_FILE_BYTES;
    rules.maxEntries = 500;
    const quint64 run = run_;
    QPointer<Appupdate> self(this);
    ZipUtil* z = zip();
    z->unzip(
        FOLDER + QLatin1Char('/') + filename_ + QStringLiteral(".zip"), FOLDER,
        [self, run, z](bool done) {
            if (!self || self->run_ != run || !self->running_) return;
            // Kept before the next step, because unzipFinished takes its failure text from
            // lastError_.
            if (!done) self->lastError_ = z->lastError();
            self->unzipFinished(done);
        },
        rules);
}

void Appupdate::unzipFinished(bool ok) {
    if (!ok) {
        fail(QStringLiteral("unzip_error"), lastError_);
        return;
    }
    readIndex();
}

// Reads the mode and the list of data files from the package's index, then starts the conversion.
// Nothing reaches the database here; the statements are only collected.
void Appupdate::readIndex() {
    const QString indexPath = storagePath(FOLDER + QLatin1Char('/') + filename_ + QLatin1Char('/') + INDEX);
    if (indexPath.isEmpty() || !QFileInfo(indexPath).isFile()) {
        fail(QStringLiteral("index_not_found"), INDEX + QStringLiteral(" is not in the package folder"));
        return;
    }
    QFile file(indexPath);
    QJsonObject index;
    // Stays false when the file cannot be opened, is too large, is malformed JSON or holds
    // something other than an object, so all of these end in the same error below.
    bool loaded = false;
    if (file.open(QIODevice::ReadOnly) && file.size() <= MAX_INDEX_BYTES) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        loaded = error.error == QJsonParseError::NoError && doc.isObject();
        index = doc.object();
    }
    if (!loaded) {
        fail(QStringLiteral("index_not_loaded"), INDEX + QStringLiteral(" is no readable JSON object"));
        return;
    }
    // The id is written in the same transaction as the content, so a rollback takes it back too
    // and the package does not count as applied.
    statements_.append({QStringLiteral("UPDATE settings SET appupdate_id = ?"), {id_}});
    mode_ = index.value(QStringLiteral("mode")).toString();
    // Has to be set before the mode check: an index with "replace" is refused there as unknown,
    // and finish() then reads this flag to reset two settings.
    modeReplace_ = mode_ == QLatin1String("replace");
    if (mode_ != QLatin1String("add") && mode_ != QLatin1String("update") &&
        mode_ != QLatin1String("remove")) {
        fail(QStringLiteral("unknown_mode"), QStringLiteral("mode \"%1\"").arg(mode_.left(40)));
        return;
    }
    // Without a list of files there is nothing sound to apply.
    const QJsonValue csv = index.value(QStringLiteral("csv"));
    if (!csv.isArray()) {
        fail(QStringLiteral("index_not_loaded"), INDEX + QStringLiteral(" has no csv list"));
        return;
    }
    // The order of the list is the order in which the statements run. An empty list is accepted;
    // the transaction then holds just the id.
    for (const QJsonValue& name : csv.toArray()) {
        if (!name.isString()) {
            fail(QStringLiteral("index_not_loaded"),
                 INDEX + QStringLiteral(" lists a file name that is no text"));
            return;
        }
        files_.append(name.toString());
    }
    convertNext();
}

// Handles the file at fileIndex_ and calls itself for the next, directly for "custom" and from the
// query's answer for a table. The database is not changed until every file has been converted, so
// an error in the last file leaves no trace of the earlier ones.
void Appupdate::convertNext() {
    if (fileIndex_ >= files_.size()) {
        const quint64 run = run_;
        QPointer<Appupdate> self(this);
        DBConnection::getInstance()->transaction(
            statements_,
            [self, run](bool committed) {
                if (!self || self->run_ != run || !self->running_) return;
                self->transactionFinished(committed);
            },
            true, POOL_SIZE, DBConnection::TransactionScope::Content);
        return;
    }
    const QString name = files_.at(fileIndex_);
    ZipRules rules;
    rules.folder = filename_;
    rules.suffixes = {QStringLiteral("csv")};
    const QString relative = filename_ + QLatin1Char('/') + name;
    const QString path = storagePath(FOLDER + QLatin1Char('/') + relative);
    // The names come from the index, not from the unpacked archive, so each has to pass the entry
    // rules again before it is opened. An empty reason from checkEntryName means the name is
    // accepted.
    if (!ZipUtil::checkEntryName(relative, false, rules).isEmpty() || path.isEmpty()) {
        fail(QStringLiteral("csv_load_error"),
             QStringLiteral("\"%1\": not a data file of the package").arg(name));
        return;
    }
    static const QRegularExpression tableRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    // The table is the part before the first dot, so "story.csv" and "story.part2.csv" both go
    // into "story". A name in a subfolder, such as "sub/story.csv", gives "sub/story" and fails
    // the pattern below.
    const QString table = name.section(u'.', 0, 0);
    // SQLite keeps the prefix "sqlite_" for its internal tables, hence the refusal in either case
    // of letters.
    if (!tableRe.match(table).hasMatch() || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
        fail(QStringLiteral("csv_load_error"), QStringLiteral("\"%1\": no table of the game").arg(name));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FILE_BYTES) {
        fail(QStringLiteral("csv_load_error"), QStringLiteral("\"%1\": cannot be read").arg(name));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    // "custom" stands for raw statements rather than a table, so it skips the column lookup and
    // passes an empty set.
    if (table == QLatin1String("custom")) {
        QString why = convertFile(bytes, table, mode_, {}, &statements_);
        if (!why.isEmpty()) {
            fail(QStringLiteral("csv_load_error"), name + QLatin1Char(' ') + why);
            return;
        }
        ++fileIndex_;
        convertNext();
        return;
    }
    // The table name is bound as a value here; only a name the schema knows goes on into SQL.
    const quint64 run = run_;
    QPointer<Appupdate> self(this);
    DBConnection::getInstance()->query(
        QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
        [self, run, bytes, name, table](std::optional<DBRows> rows) {
            if (!self || self->run_ != run || !self->running_) return;
            // SQLite answers with no rows, not with an error, for a table it does not know, so an
            // empty result has to be treated as a failure as well.
            if (!rows || rows->isEmpty()) {
                self->fail(QStringLiteral("csv_load_error"),
                           QStringLiteral("\"%1\": the database has no table \"%2\"").arg(name, table));
                return;
            }
            QSet<QString> columns;
            for (const DBRow& row : *rows)
                columns.insert(row.value(QStringLiteral("name")).toString());
            const QString why = convertFile(bytes, table, self->mode_, columns, &self->statements_);
            if (!why.isEmpty()) {
                self->fail(QStringLiteral("csv_load_error"), name + QLatin1Char(' ') + why);
                return;
            }
            ++self->fileIndex_;
            self->convertNext();
        });
}

// Turns one file into statements without running them. Returns an empty string on success or the
// reason for the refusal; statements are collected locally and appended to out only at the end, so
// a refused file adds none.
QString Appupdate::convertFile(const QByteArray& bytes, const QString& table, const QString& mode,
                               const QSet<QString>& columns, QList<DBStatement>* out) {
    QList<DBStatement> statements;
    if (table == QLatin1String("custom")) {
        QString text;
        if (!decodeUtf8(bytes, &text)) return QStringLiteral("not UTF-8 text");
        const QStringList lines = CsvImport::splitLines(text);
        static const QRegularExpression firstWord(QStringLiteral("^\\s*([A-Za-z]+)"));
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            if (!line.trimmed().isEmpty()) {
                // Each line counts as one whole statement, and the keyword may be in any case:
                // "update ..." passes, "DROP ..." is refused. A line starting with "--" gives no
                // keyword at all and is refused too.
                const QString keyword = firstWord.match(line).captured(1).toUpper();
                if (!CUSTOM_KEYWORDS.contains(keyword))
                    return lineError(i + 1, QStringLiteral("a statement of a kind a package may not run"));
            }
            // An empty line is an empty statement, which the transaction skips.
            statements.append({line, {}});
        }
        out->append(statements);
        return QString();
    }

    CsvFile file;
    QString error;
    if (!CsvImport::parse(bytes, &file, &error)) return error;
    const int width = int(file.header.size());
    // Rows shorter than the header are skipped; for "remove" fields past the header are ignored.
    QList<CsvRecord> kept;
    // Iterates over copies so that fields can be cut without touching the parsed file. With three
    // header names, a record of two fields is skipped; one of four is cut to three for "remove"
    // and fails the file in the other modes.
    for (CsvRecord record : file.records) {
        if (record.fields.size() < width) continue;
        if (mode == QLatin1String("remove"))
            record.fields = record.fields.mid(0, width);
        else if (record.fields.size() > width)
            return lineError(record.line, QStringLiteral("%1 fields where the header names %2 columns")
                                              .arg(record.fields.size())
                                              .arg(width));
        kept.append(record);
    }
    file.records = kept;
    const bool update = mode == QLatin1String("update");
    // Columns, names twice, field counts and JSON values, before anything runs.
    error = CsvImport::validate(file, table, columns, update ? ImportMode::Update : ImportMode::Add);
    if (!error.isEmpty()) return error;

    if (mode == QLatin1String("add")) {
        statements = CsvImport::processCSVAdd(table, file, SOURCE);
    } else if (update) {
        if (!columns.contains(QStringLiteral("id"))) return QStringLiteral("the table has no column \"id\"");
        // The key is the column "id" wherever it stands in the header, or else the first column,
        // whose value is then compared with "id". With the header "title,id" key is 1, and the
        // record "Intro,7" sets title to Intro where id is 7.
        const int key =
            file.header.contains(QStringLiteral("id")) ? int(file.header.indexOf(QStringLiteral("id"))) : 0;
        for (const CsvRecord& record : file.records) {
            const std::optional<QVariant> keyValue = numericKey(record.fields.at(key));
            if (!keyValue) return lineError(record.line, QStringLiteral("the key is not a number"));
            QStringList sets;
            QVariantList values;
            bool dropped = false;
            for (int c = 0; c < width; ++c) {
                if (c == key) continue;
                const std::optional<QVariant> value =
                    CsvImport::fieldValue(table, file.header.at(c), record.fields.at(c), SOURCE);
                // A refused value costs only its own column; the row's other columns are still
                // updated.
                if (!value) {
                    dropped = true;
                    continue;
                }
                sets.append(CsvImport::quoteIdentifier(file.header.at(c)) + QStringLiteral(" = ?"));
                values.append(*value);
            }
            // Every value refused: the row stays as it is.
            if (dropped && sets.isEmpty()) continue;
            // The key goes last because its placeholder in the WHERE clause follows all those of
            // the SET list; values are bound by position.
            values.append(*keyValue);
            statements.append({QStringLiteral("UPDATE %1 SET %2 WHERE \"id\" = ?")
                                   .arg(CsvImport::quoteIdentifier(table), sets.join(QStringLiteral(", "))),
                               values});
        }
    } else if (mode == QLatin1String("remove")) {
        // A row is deleted only if it matches every column the header names, so a shorter header
        // can remove more rows. All records share one SQL text and differ in their bound values. A
        // NULL in the table matches no field, as "=" does not hold for NULL.
        QStringList conditions;
        for (const QString& column : file.header)
            conditions.append(CsvImport::quoteIdentifier(column) + QStringLiteral(" = ?"));
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE %2")
                .arg(CsvImport::quoteIdentifier(table), conditions.join(QStringLiteral(" AND ")));
        for (const CsvRecord& record : file.records) {
            QVariantList values;
            for (const QString& field : record.fields)
                values.append(field);
            statements.append({sql, values});
        }
    } else {
        return QStringLiteral("mode \"%1\" is unknown").arg(mode.left(40));
    }
    out->append(statements);
    return QString();
}

// The commit is the point from which the update counts as done; before it, the setting in memory
// still has its earlier id.
void Appupdate::transactionFinished(bool committed) {
    if (!committed) {
        const QString why = DBConnection::getInstance()->lastTransactionError();
        fail(QStringLiteral("transaction_error"),
             QStringLiteral("a statement failed; everything was rolled back") +
                 (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return;
    }
    finish(true);
}

// The common end of every failure. The detailed message stays in lastError_ and the trace; the
// server is sent the kind and the id with a null payload. The request has no callback, so the
// update ends without waiting for an answer.
void Appupdate::fail(const QString& kind, const QString& why) {
    lastErrorKind_ = kind;
    lastError_ = why;
    platform::trace(QStringLiteral("error"), QStringLiteral("appupdate"), {{"kind", kind}, {"message", why}});
    const QJsonObject report{{"kind", kind}, {"payload", QJsonValue::Null}, {"appupdate_id", id_}};
    Network::getInstance()->sendRequest(ERROR_PATH, report, nullptr);
    finish(false);
}

// Ends a run in either outcome and must be reached once per accepted start, since it releases
// running_ and hands the callback over.
void Appupdate::finish(bool success) {
    if (download_) download_->cancel();
    cleanup();
    if (SettingsModel* settings = store()) {
        if (success) {
            // The transaction wrote the id; the row in memory follows, so no later write of the
            // whole row puts the old id back.
            settings->setSetting(QStringLiteral("appupdate_id"), id_, false);
        } else if (modeReplace_) {
            // Reached only after an index with the mode "replace" has failed. With the id back at
            // 0, the same package is no longer turned away as already applied.
            settings->setSetting(QStringLiteral("appupdate_id"), 0);
            settings->setSetting(QStringLiteral("abtest_id"), 0);
        }
    }
    // Released, and the callback taken out of cb_, before the caller hears, so the callback may
    // itself start the next update without being refused or having its own callback overwritten.
    running_ = false;
    std::function<void(bool)> cb = std::move(cb_);
    cb_ = nullptr;
    // Never inside startUpdate itself: the caller hears on a later turn.
    timekeeping::Clock::instance().singleShot(
        0,
        [cb, success] {
            if (cb) platform::guarded("Appupdate finished", [&] { cb(success); });
        },
        this);
}

// Removes the current package's archive and unpacked folder, before a download and again at the
// end of a run. The check for an empty name matters: without it the folder path would be the
// update folder itself, and all of it would be deleted.
void Appupdate::cleanup() {
    if (filename_.isEmpty()) return;
    const QString archive = storagePath(FOLDER + QLatin1Char('/') + filename_ + QStringLiteral(".zip"));
    const QString folder = storagePath(FOLDER + QLatin1Char('/') + filename_);
    if (!archive.isEmpty()) QFile::remove(archive);
    // Never through a link: removeRecursively would follow it out of storage.
    if (!folder.isEmpty() && !QFileInfo(folder).isSymLink())
        QDir(folder).removeRecursively();
    else if (!folder.isEmpty())
        QFile::remove(folder);
}
