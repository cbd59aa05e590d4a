#include "data/DBConnection.h"

#include "core/Config.h"
#include "data/Network.h"
#include "data/SqliteBind.h"
#include "platform/Guard.h"
#include "platform/TaskThread.h"
#include "platform/Trace.h"
#include "platform/device/DurableFile.h"
#include "platform/device/Storage.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <queue>
#include <sqlite3.h>
#include <vector>

namespace {

// The texts of a block's JSON columns, kept as their bytes until they are parsed: one buffer
// for the block, and where in the block's values and in the buffer each text goes.
struct JsonTexts {
    struct Text {
        qsizetype index = 0; // in the block's values
        qsizetype offset = 0;
        qsizetype size = 0;
        bool blob = false;
    };
    std::vector<Text> texts;
    QByteArray bytes;
};

// A block of values as the worker hands it over while it steps a streamed query, with the
// result columns its rows share.
using BlockSink = std::function<void(DBRow::ColumnsPtr columns, QList<QVariant> block, JsonTexts texts)>;

// What one statement gave, carried from the worker back to the main thread.
struct StepResult {
    bool ok = false;
    DBRows rows;
    std::vector<QList<QVariant>> blocks; // the value lists the rows share
    // A streamed query's rows are made where its blocks went: these say how.
    DBRow::ColumnsPtr columns;
    qsizetype count = 0;
    qint64 lastId = 0;
    QString error;
    int code = 0; // SQLite's extended result code of a failure
};

// The thread that owns the sqlite3 handle. Tasks run strictly in the order posted, so the
// statements reach SQLite in the order the queue handed them over.
class DBWorker {
public:
    DBWorker() : thread_([this] { collectGarbage(); }) {}

    ~DBWorker() {
        post([](DBWorker& w) { w.shutdown(); });
    }

    void post(std::function<void(DBWorker&)> task) {
        thread_.post([this, task = std::move(task)] { task(*this); });
    }

    // --- Everything below runs on the worker thread only. ---

    // Why the file cannot be used (empty when it is open), and whether that is because of what
    // it holds (not a database, damaged, not the game's) rather than where it lies.
    struct OpenResult {
        QString why;
        bool damaged = false;
    };

    OpenResult openFile(const QString& path, bool requireSchema, int busyTimeout, bool readOnly = false) {
        sqlite3* handle = nullptr;
        const QByteArray file = QFile::encodeName(path);
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                          SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.constData(), &handle, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why =
                handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
            sqlite3_close(handle);
            return {why};
        }
        db_ = handle;
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeout);
        lastCode_ = SQLITE_OK;
        QString why;
        // A file the game cannot write is no place for a saved game.
        if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) why = QStringLiteral("the file is read-only");
        // Page size and compaction only take effect on a new file; on the shipped one they are
        // what it was built with.
        if (why.isEmpty() && !readOnly) why = control("PRAGMA page_size = 4096");
        if (why.isEmpty() && !readOnly) why = control("PRAGMA auto_vacuum = NONE");
        // sqlite3_open_v2 does not read the file: these are the first reads, and a file that is
        // no database or is damaged fails here rather than at the first model's query.
        if (why.isEmpty()) why = scalarCheck("SELECT count(*) FROM sqlite_master", nullptr);
        bool damaged = false;
        if (why.isEmpty()) {
            QString result;
            why = scalarCheck("PRAGMA quick_check", &result);
            // A page the disk failed to hand over shows as a finding too ("unable to get the
            // page. error code=266", or the pages it leads to "never used"): setting the game
            // aside for that would lose a whole game to a passing read error. A second look
            // reads the pages again; a file that is really damaged fails it as well.
            if (why.isEmpty() && result != QLatin1String("ok"))
                why = scalarCheck("PRAGMA quick_check", &result);
            if (why.isEmpty() && result != QLatin1String("ok")) {
                why = QStringLiteral("integrity check: ") + result;
                damaged = !isReadFailure(result);
            }
        }
        if (why.isEmpty() && requireSchema) {
            QString found;
            why = scalarCheck("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                              &found);
            if (why.isEmpty() && found.isEmpty()) {
                why = QStringLiteral("the file holds no game database (no settings table)");
                damaged = true;
            }
        }
        const int primary = lastCode_ & 0xff;
        damaged = damaged || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        if (!why.isEmpty()) {
            sqlite3_close(db_);
            db_ = nullptr;
            return {why, damaged};
        }
        sqlite3_set_authorizer(db_, &DBWorker::authorize, this);
        return {};
    }

    // Whether a check's finding is only SQLite's report of a page it could not read.
    static bool isReadFailure(const QString& finding) {
        const qsizetype at = finding.indexOf(QLatin1String("error code="));
        if (at < 0) return false;
        const int code = QStringView(finding).mid(at + 11).toString().section(QLatin1Char(' '), 0, 0).toInt();
        const int primary = code & 0xff;
        return primary == SQLITE_IOERR || primary == SQLITE_NOMEM || primary == SQLITE_FULL;
    }

    // Transaction control is reserved to the queue's own transactions: a BEGIN slipped through
    // exec would hold the database while the queue goes on as if none were open. ATTACH would
    // reach files outside the game's database.
    static int authorize(void* self, int action, const char* arg1, const char*, const char* database,
                         const char*) {
        auto* worker = static_cast<DBWorker*>(self);
        if (worker->contentOnly_) return worker->authorizeContent(action, arg1, database);
        switch (action) {
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            return worker->allowControl_ ? SQLITE_OK : SQLITE_DENY;
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return SQLITE_DENY;
        default:
            return SQLITE_OK;
        }
    }

    // A statement of TransactionScope::Content, judged as SQLite prepares it (a trigger's body
    // and a view's query included): it may read, and insert, update and delete rows of the
    // game's own tables in the main database; nothing else.
    int authorizeContent(int action, const char* table, const char* database) {
        const auto refuse = [this](const QString& what) {
            if (refusal_.isEmpty()) refusal_ = what;
            return SQLITE_DENY;
        };
        switch (action) {
        case SQLITE_READ:
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE: {
            const QByteArray name = QByteArray(table ? table : "").toLower();
            // A schema change is asked as a write of the schema table too, before or after its
            // own code: that one refuses it and names it. The schema table cannot be written
            // directly (it would take a pragma).
            if (name == "sqlite_master" || name == "sqlite_temp_master") return SQLITE_OK;
            if (name.startsWith("sqlite_"))
                return refuse(QStringLiteral("writes SQLite's own table %1").arg(QString::fromUtf8(name)));
            if (database && qstrcmp(database, "main") != 0)
                return refuse(QStringLiteral("writes outside the game's database"));
            return SQLITE_OK;
        }
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_TEMP_TRIGGER:
            return refuse(QStringLiteral("makes or drops a trigger"));
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_TEMP_VIEW:
            return refuse(QStringLiteral("makes or drops a view"));
        case SQLITE_PRAGMA:
            return refuse(QStringLiteral("is a pragma"));
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_ALTER_TABLE:
        case SQLITE_REINDEX:
        case SQLITE_ANALYZE:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
            return refuse(QStringLiteral("changes the schema"));
        default:
            return refuse(QStringLiteral("is not a change of rows"));
        }
    }

    // Runs one statement under TransactionScope::Content. It is prepared anew, not taken from
    // the cache: a statement cached under the ordinary rules was never judged by these.
    StepResult runContent(const DBStatement& stmt) {
        if (sqlite3_stmt* cached = cache_.take(stmt.sql.toUtf8())) sqlite3_finalize(cached);
        contentOnly_ = true;
        refusal_.clear();
        StepResult result = run(stmt, false);
        contentOnly_ = false;
        if (!result.ok && !refusal_.isEmpty())
            result.error = QStringLiteral("not allowed here: the statement ") + refusal_;
        refusal_.clear();
        return result;
    }

    // Whether the settings row is there, alone, as the game needs it; empty when it is.
    QString checkSettingsRow() {
        QString count;
        const QString why = scalarCheck("SELECT count(*) FROM settings", &count);
        if (!why.isEmpty()) return QStringLiteral("the settings table cannot be read: ") + why;
        if (count != QLatin1String("1"))
            return QStringLiteral("the settings row is missing (%1 rows where one belongs)").arg(count);
        return QString();
    }

    // Runs a statement of the queue's own (BEGIN, COMMIT, ROLLBACK, pragmas); empty on success.
    QString control(const char* sql) {
        allowControl_ = true;
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        allowControl_ = false;
        if (rc != SQLITE_OK) lastCode_ = rc;
        QString why;
        if (rc != SQLITE_OK)
            why = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        return why;
    }

    bool inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
    // The result code of the last failing control() or scalarCheck().
    int lastCode() const { return lastCode_; }

    // collectRows: keep the rows (queries). jsonColumns: result columns whose texts are handed
    // over as bytes, to be parsed; sink: where each full block goes (and the last one) instead
    // of into the result, whose rows are then made by the receiver.
    StepResult run(const DBStatement& stmt, bool collectRows, const QStringList& jsonColumns = {},
                   const BlockSink& sink = {}) {
        StepResult result;
        if (!db_) {
            result.error = QStringLiteral("database not open");
            return result;
        }
        QString why;
        sqlite3_stmt* prepared = prepare(stmt.sql, &why);
        if (!prepared) {
            result.error = why;
            result.code = sqlite3_extended_errcode(db_);
            return result;
        }
        const int expected = sqlite3_bind_parameter_count(prepared);
        if (expected != stmt.values.size()) {
            result.error =
                QStringLiteral("%1 values bound to %2 placeholders").arg(stmt.values.size()).arg(expected);
            release(prepared);
            return result;
        }
        sqlitebind::bindValues(prepared, stmt.values);
        int rc;
        RowShape shape;
        // The values of up to kBlockRows rows go into one list that those rows share. The rows
        // are made once every value is read, so no row holds a list that still grows.
        QList<QVariant> block;
        JsonTexts texts;
        qsizetype count = 0;
        const auto handOver = [&] {
            if (sink) {
                sink(shape.columns, std::move(block), std::move(texts));
                for (RowShape::Key& key : shape.keys)
                    key.texts.forget();
            } else {
                result.blocks.push_back(std::move(block));
            }
            block = QList<QVariant>();
            texts = {};
        };
        while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
            if (!collectRows) continue;
            // JSON texts are left for the sink to parse; without one they read as texts.
            if (!shape.columns) shape = RowShape(prepared, sink ? jsonColumns : QStringList());
            if (count % kBlockRows == 0) block.reserve(kBlockRows * qsizetype(shape.keys.size()));
            readValues(prepared, shape, block, texts);
            if (++count % kBlockRows == 0) handOver();
        }
        if (count % kBlockRows != 0) handOver();
        result.columns = shape.columns;
        result.count = count;
        if (!sink) result.rows = makeRows(result.columns, result.count, result.blocks);
        if (rc == SQLITE_DONE) {
            result.ok = true;
            result.lastId = sqlite3_last_insert_rowid(db_);
        } else {
            result.error = QString::fromUtf8(sqlite3_errmsg(db_));
            result.code = sqlite3_extended_errcode(db_);
            // A journal that cannot be made on a full disk fails as an open or I/O error; the
            // system's own error says what it was.
            if (sqlite3_system_errno(db_) == ENOSPC) result.code = SQLITE_FULL;
        }
        release(prepared);
        return result;
    }

    // The count rows of a result, made over its blocks of kBlockRows rows each.
    static DBRows makeRows(const DBRow::ColumnsPtr& columns, qsizetype count,
                           const std::vector<QList<QVariant>>& blocks) {
        DBRows rows;
        const qsizetype width = columns ? columns->names.size() : 0;
        rows.reserve(count);
        for (qsizetype r = 0; r < count; ++r)
            rows.append(DBRow(columns, blocks[size_t(r / kBlockRows)], (r % kBlockRows) * width));
        return rows;
    }

    // What the main thread would have parsed from the text as a QString: the very bytes,
    // unless they are no valid UTF-8, which that QString would have repaired. A document gives
    // its record or list; a text that does not parse is the value it would have been.
    static QVariant parsedJson(QByteArrayView bytes, bool blob) {
        // Read in place; only a value that keeps the text copies it.
        const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
        const QByteArray json = bytes.isValidUtf8() ? raw : QString::fromUtf8(bytes).toUtf8();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error == QJsonParseError::NoError)
            return doc.isArray() ? QVariant(doc.array()) : QVariant(doc.object());
        return blob ? QVariant(bytes.toByteArray()) : QVariant(QString::fromUtf8(bytes));
    }

    static constexpr qsizetype kBlockRows = 256;

    // A later DBConnection::setBusyTimeout on an open database.
    void setBusyTimeout(int ms) {
        if (db_) sqlite3_busy_timeout(db_, ms);
    }

    // Values made here that a result no longer needs: freed once no task waits, so a statement
    // queued behind a big load does not wait for its memory to be given back.
    void discard(std::vector<QList<QVariant>> blocks, std::vector<QByteArray> bytes) {
        for (auto& block : blocks)
            garbageBlocks_.push_back(std::move(block));
        for (auto& b : bytes)
            garbageBytes_.push_back(std::move(b));
    }

private:
    sqlite3* db_ = nullptr;

    void collectGarbage() {
        garbageBlocks_.clear();
        garbageBytes_.clear();
    }

    void shutdown() {
        for (sqlite3_stmt* s : std::as_const(cache_))
            sqlite3_finalize(s);
        cache_.clear();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    // Prepared statements are kept by SQL text: the queue sees the same few statements over and
    // over (a table's insert, a model's update), and preparing is most of their cost.
    sqlite3_stmt* prepare(const QString& sql, QString* why) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_stmt* cached = cache_.take(text)) return cached;
        sqlite3_stmt* prepared = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &prepared, &tail);
        if (rc != SQLITE_OK) {
            *why = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(prepared);
            return nullptr;
        }
        if (!prepared) {
            *why = QStringLiteral("no statement in the SQL text");
            return nullptr;
        }
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            // Only the first statement would run, and its bound values would not match the rest.
            sqlite3_finalize(prepared);
            *why = QStringLiteral("more than one statement in the SQL text");
            return nullptr;
        }
        return prepared;
    }

    void release(sqlite3_stmt* prepared) {
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        const QByteArray key(sqlite3_sql(prepared));
        if (cache_.size() >= kCacheSize) {
            for (sqlite3_stmt* s : std::as_const(cache_))
                sqlite3_finalize(s);
            cache_.clear();
        }
        if (sqlite3_stmt* old = cache_.value(key)) sqlite3_finalize(old);
        cache_.insert(key, prepared);
    }

    // Short texts that repeat down a column (a type, a status, a time of day, a flag) are made
    // once and shared by the rows, as QStrings share; a column whose texts do not repeat soon
    // stops being looked at.
    class TextCache {
    public:
        // Appends the text to block as a value.
        void append(const char* data, int size, QList<QVariant>& block) {
            if (off_ || !data || size > kMaxBytes) {
                appendMoved(QString::fromUtf8(data, size), block);
                return;
            }
            ++lookups_;
            for (int i = 0; i < used_; ++i) {
                const Slot& slot = slots_[i];
                if (slot.bytes.size() == size &&
                    std::memcmp(slot.bytes.constData(), data, size_t(size)) == 0) {
                    ++hits_;
                    block.emplaceBack(slot.text);
                    return;
                }
            }
            QString made = QString::fromUtf8(data, size);
            if (lookups_ >= kTrial && hits_ * 2 < lookups_) {
                off_ = true;
                for (Slot& slot : slots_)
                    slot = Slot();
                appendMoved(std::move(made), block);
                return;
            }
            Slot& slot = slots_[used_ < kSlots ? used_++ : next_];
            if (used_ == kSlots) next_ = (next_ + 1) % kSlots;
            slot.bytes = QByteArray(data, size);
            slot.text = std::move(made);
            block.emplaceBack(slot.text);
        }
        // A text that no other value shares goes into its value without a copy: counting its
        // users up and down again costs more than the rest of reading a short value.
        static void appendMoved(QString text, QList<QVariant>& block) {
            QVariant& value = block.emplaceBack(QString());
            *static_cast<QString*>(value.data()) = std::move(text);
        }

        // The texts made so far stay with the rows that have them; later rows get their own. A
        // block handed to another thread calls this, so no text's count of users is changed on
        // two threads at once.
        void forget() {
            for (int i = 0; i < used_; ++i)
                slots_[i] = Slot();
            used_ = 0;
            next_ = 0;
        }

    private:
        static constexpr int kSlots = 8;
        static constexpr int kMaxBytes = 32;
        static constexpr int kTrial = 64;
        struct Slot {
            QByteArray bytes;
            QString text;
        };
        std::array<Slot, kSlots> slots_;
        int used_ = 0;
        int next_ = 0;
        int lookups_ = 0;
        int hits_ = 0;
        bool off_ = false;
    };

    // The result columns of one statement, read once: every row of it shares the same names.
    // Rows keep their values in key order, as the map rows were read.
    struct RowShape {
        struct Key {
            int column = 0; // the column read for this key
            bool json = false;
            TextCache texts;
        };

        RowShape() = default;
        RowShape(sqlite3_stmt* s, const QStringList& jsonColumns) {
            const int count = sqlite3_column_count(s);
            QList<QString> names;
            names.reserve(count);
            for (int c = 0; c < count; ++c)
                names.append(QString::fromUtf8(sqlite3_column_name(s, c)));
            // Two columns of one name give one key, holding the later column's value.
            QList<int> order;
            for (int c = 0; c < count; ++c)
                if (names.lastIndexOf(names.at(c)) == c) order.append(c);
            std::sort(order.begin(), order.end(),
                      [&names](int a, int b) { return names.at(a) < names.at(b); });
            QList<QString> sorted;
            sorted.reserve(order.size());
            keys = std::vector<Key>(size_t(order.size()));
            for (qsizetype i = 0; i < order.size(); ++i) {
                sorted.append(names.at(order.at(i)));
                keys[size_t(i)].column = order.at(i);
                keys[size_t(i)].json = jsonColumns.contains(sorted.last());
            }
            columns = DBRow::ColumnsPtr(new DBRow::Columns(std::move(sorted)));
        }

        DBRow::ColumnsPtr columns;
        std::vector<Key> keys;
    };

    // Appends the value of the key's column to block, made in place.
    static void appendValue(sqlite3_stmt* s, RowShape::Key& key, QList<QVariant>& block) {
        const int c = key.column;
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            block.emplaceBack(qint64(sqlite3_column_int64(s, c)));
            return;
        case SQLITE_FLOAT:
            block.emplaceBack(sqlite3_column_double(s, c));
            return;
        case SQLITE_TEXT: {
            // Text before bytes: sqlite3_column_text may convert, and the byte count is the
            // converted one.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            key.texts.append(text, sqlite3_column_bytes(s, c), block);
            return;
        }
        case SQLITE_BLOB: {
            const void* blob = sqlite3_column_blob(s, c);
            block.emplaceBack(QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(s, c)));
            return;
        }
        default:
            block.emplaceBack();
            return;
        }
    }

    static void readValues(sqlite3_stmt* s, RowShape& shape, QList<QVariant>& block, JsonTexts& json) {
        for (RowShape::Key& key : shape.keys) {
            const int type = key.json ? sqlite3_column_type(s, key.column) : SQLITE_NULL;
            if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                // Text before bytes, as below; a blob reads as its bytes. The value is put in once
                // the text is parsed.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, key.column));
                const qsizetype size = sqlite3_column_bytes(s, key.column);
                json.texts.push_back({block.size(), json.bytes.size(), size, type == SQLITE_BLOB});
                if (json.bytes.isEmpty()) json.bytes.reserve((size + 16) * kBlockRows);
                json.bytes.append(text, size);
                block.emplaceBack();
            } else {
                appendValue(s, key, block);
            }
        }
    }

    QString scalarCheck(const char* sql, QString* out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                if (out) *out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) lastCode_ = rc;
        const QString why = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(s);
        return why;
    }

    static constexpr int kCacheSize = 64;
    QHash<QByteArray, sqlite3_stmt*> cache_;
    bool allowControl_ = false;
    bool contentOnly_ = false; // the statement being prepared is one of TransactionScope::Content
    QString refusal_;          // why the authorizer refused it
    int lastCode_ = SQLITE_OK; // the last failing result of control() or scalarCheck()

    std::vector<QList<QVariant>> garbageBlocks_;
    std::vector<QByteArray> garbageBytes_;
    platform::TaskThread thread_; // last: destroyed first, after running what it was handed
};

enum class JobType { Query, Exec, Transaction };

struct Job {
    JobType type = JobType::Query;
    DBStatement stmt;
    std::shared_ptr<QList<DBStatement>> statements;
    QStringList jsonColumns;
    std::function<void(std::optional<DBRows>)> queryCb;
    // A query taken in block by block: blockCb for each, then doneCb.
    std::function<void(const DBRows&)> blockCb;
    std::function<void(bool)> doneCb;
    std::function<void(std::optional<qint64>)> execCb;
    std::function<void(bool)> transactionCb;
    bool showProgress = false;
    int poolSize = DBConnection::DEFAULT_POOL_SIZE;
    DBConnection::TransactionScope scope = DBConnection::TransactionScope::Any;
};

// A runner: carries one plain statement at a time; free again once its callback has returned.
struct DBStatementRunner {
    int index = 0; // position in the pool, in order of creation
    bool isReady = true;
};

// The running transaction job.
struct DBTransaction {
    std::shared_ptr<Job> job;
    int total = 0;
    int count = 0;
    int outstanding = 0;
    bool started = false;
    bool committed = false;
    bool failed = false;
};

} // namespace

struct DBConnection::Private {
    enum class State { Closed, Opening, Open };

    DBConnection* q = nullptr;
    State state = State::Closed;
    QString path;
    OpenFailure openFailure = OpenFailure::None;
    // The JSON texts of streamed queries are parsed here, beside the worker's reading and off
    // this thread. Made and joined with the worker, after it (the worker hands it work).
    std::unique_ptr<platform::TaskThread> parser;
    std::unique_ptr<DBWorker> worker;
    // What the parser has been handed and not yet passed on to this thread. While there is any,
    // every result goes by the parser too, so that none overtakes an earlier job's blocks.
    std::atomic<int> atParser{0};
    // Bumped by every close: results posted by an earlier session are dropped on arrival.
    quint64 session = 0;
    // Posted results and callbacks not yet delivered (waitForIdle waits for them).
    int inflight = 0;

    std::deque<std::shared_ptr<Job>> stmtQueue;
    std::shared_ptr<Job> currentStmt;
    std::vector<std::unique_ptr<DBStatementRunner>> stmtObj;
    // Indexes of the free runners, lowest first, so a burst of statements finds one at once.
    std::priority_queue<int, std::vector<int>, std::greater<int>> freeRunners;
    std::unique_ptr<DBTransaction> transaction;
    bool transactionIsRunning = false;
    QString lastTransactionError;
    int storageFailures = 0;
    bool storageFullTold = false;
    std::function<void()> storageFull;

    int transactionDelay = TRANSACTION_DELAY_MS;
    int busyTimeout = 5000;
    timekeeping::TimerId delayTimer = 0;
    qint64 delayDeadline = 0;

    ErrorReporter reporter;
    std::function<void(const QString&, double)> progress;
    std::function<void()> loadingError;

    // Runs fn on the worker, then result(...) back on the main thread, in order.
    template <typename Result>
    void onWorker(std::function<Result(DBWorker&)> work, std::function<void(Result)> done) {
        const quint64 mySession = session;
        ++inflight;
        QPointer<DBConnection> self(q);
        worker->post(
            [this, self, mySession, work = std::move(work), done = std::move(done)](DBWorker& w) mutable {
                toMainThread([self, mySession, result = work(w), done = std::move(done)]() mutable {
                    if (!self || self->d->session != mySession) return;
                    --self->d->inflight;
                    done(std::move(result));
                });
            });
    }

    // From the worker: fn on the main thread after everything the worker handed over before,
    // straight or by the parser when the parser still holds some of that.
    void toMainThread(std::function<void()> fn) {
        QPointer<DBConnection> self(q);
        if (atParser.load() == 0) {
            if (self) QMetaObject::invokeMethod(self.data(), std::move(fn), Qt::QueuedConnection);
            return;
        }
        byParser(std::move(fn));
    }
    // From the worker: work on the parser, then fn on the main thread. alsoCounted, a count of
    // the caller's that it raised for this, goes down once fn is on its way, before atParser.
    void byParser(std::function<void()> fn, std::function<void()> work = {},
                  std::atomic<int>* alsoCounted = nullptr) {
        QPointer<DBConnection> self(q);
        ++atParser;
        parser->post([this, self, work = std::move(work), fn = std::move(fn), alsoCounted]() mutable {
            if (work) work();
            if (self) QMetaObject::invokeMethod(self.data(), std::move(fn), Qt::QueuedConnection);
            if (alsoCounted) --*alsoCounted;
            --atParser;
        });
    }

    // Delivers fn on the next turn of the event loop (callbacks never run inside the call that
    // queued their job).
    void later(std::function<void()> fn) {
        const quint64 mySession = session;
        ++inflight;
        QPointer<DBConnection> self(q);
        QMetaObject::invokeMethod(
            q,
            [self, mySession, fn = std::move(fn)] {
                if (!self || self->d->session != mySession) return;
                --self->d->inflight;
                fn();
            },
            Qt::QueuedConnection);
    }

    // A write (a plain statement, or a whole transaction) that failed with code. One the storage
    // refused (full, failing, read-only) is counted; the first for want of space is told.
    void writeFailed(int code) {
        const int primary = code & 0xff;
        if (primary != SQLITE_FULL && primary != SQLITE_IOERR && primary != SQLITE_READONLY &&
            primary != SQLITE_CANTOPEN)
            return;
        ++storageFailures;
        if (primary != SQLITE_FULL || storageFullTold) return;
        storageFullTold = true;
        if (storageFull) platform::guarded("DBConnection.storageFull", storageFull);
    }

    void report(const QString& sql, const QString& error) {
        platform::trace(QStringLiteral("error"), QStringLiteral("sql"),
                        QJsonObject{{QStringLiteral("sql"), sql}, {QStringLiteral("error"), error}});
        if (reporter) {
            platform::guarded("DBConnection.report", [&] { reporter(sql, error); });
            return;
        }
        Network::getInstance()->sendRequest(
            QStringLiteral("appsqlErrors/saveError"),
            QJsonObject{{QStringLiteral("payload"), sql}, {QStringLiteral("error"), error}}, nullptr, false,
            false);
    }

    DBStatementRunner* freeRunner() {
        if (!freeRunners.empty()) {
            DBStatementRunner* runner = stmtObj[freeRunners.top()].get();
            freeRunners.pop();
            return runner;
        }
        stmtObj.push_back(std::make_unique<DBStatementRunner>());
        stmtObj.back()->index = int(stmtObj.size()) - 1;
        return stmtObj.back().get();
    }

    void failJob(const std::shared_ptr<Job>& job) {
        switch (job->type) {
        case JobType::Query:
            if (job->queryCb) platform::guarded("DBConnection.query", [&] { job->queryCb(std::nullopt); });
            if (job->doneCb) platform::guarded("DBConnection.query", [&] { job->doneCb(false); });
            break;
        case JobType::Exec:
            if (job->execCb) platform::guarded("DBConnection.exec", [&] { job->execCb(std::nullopt); });
            break;
        case JobType::Transaction:
            if (job->transactionCb)
                platform::guarded("DBConnection.transaction", [&] { job->transactionCb(false); });
            break;
        }
    }

    void enqueue(std::shared_ptr<Job> job) {
        if (state == State::Closed) {
            // Nothing to run it on: the caller hears of the failure on the next turn.
            later([this, job] { failJob(job); });
            return;
        }
        stmtQueue.push_back(std::move(job));
    }

    void runPlain(const std::shared_ptr<Job>& job) {
        if (job->type == JobType::Query && (!job->jsonColumns.isEmpty() || job->blockCb)) {
            runStreamed(job);
            return;
        }
        DBStatementRunner* runner = freeRunner();
        runner->isReady = false;
        const bool isQuery = job->type == JobType::Query;
        onWorker<StepResult>(
            [stmt = job->stmt, isQuery](DBWorker& w) { return w.run(stmt, isQuery); },
            [this, job, runner](StepResult result) {
                if (job->type == JobType::Query) {
                    if (job->queryCb)
                        platform::guarded("DBConnection.query", [&] {
                            job->queryCb(result.ok ? std::optional<DBRows>(std::move(result.rows))
                                                   : std::nullopt);
                        });
                    releaseOnWorker(std::move(result.blocks));
                } else {
                    if (!result.ok) {
                        report(job->stmt.sql, result.error);
                        writeFailed(result.code);
                    }
                    if (job->execCb)
                        platform::guarded("DBConnection.exec", [&] {
                            job->execCb(result.ok ? std::optional<qint64>(result.lastId) : std::nullopt);
                        });
                }
                runner->isReady = true;
                freeRunners.push(runner->index);
                q->execNextStmt();
            });
    }

    // The values were made on the worker and go back there to be freed, after the statements
    // queued meanwhile and without this thread contending for the worker's allocator. Rows a
    // callback kept still hold their share.
    void releaseOnWorker(std::vector<QList<QVariant>> blocks, std::vector<QByteArray> bytes = {}) {
        if (!worker || (blocks.empty() && bytes.empty())) return;
        worker->post([blocks = std::move(blocks), bytes = std::move(bytes)](DBWorker& w) mutable {
            w.discard(std::move(blocks), std::move(bytes));
        });
    }

    // One block on its way from the worker to this thread, by the parser or straight.
    struct Piece {
        DBRow::ColumnsPtr columns;
        QList<QVariant> block;
        JsonTexts json;
        qsizetype seq = 0; // its place in the result
        bool parsed = false;

        void parse() {
            QVariant* values = block.data();
            for (const JsonTexts::Text& text : json.texts)
                values[text.index] = DBWorker::parsedJson(
                    QByteArrayView(json.bytes.constData() + text.offset, text.size), text.blob);
            parsed = true;
        }
    };
    struct Stream {
        // This thread's.
        std::vector<QList<QVariant>> blocks;
        std::vector<QByteArray> spent; // the buffers of the parsed texts, freed on the worker
        std::map<qsizetype, std::shared_ptr<Piece>> early; // come before an earlier block
        qsizetype next = 0;
        // The worker's.
        qsizetype handed = 0;
        // Counted up by the worker: this result's blocks at the parser, and those sent here to
        // be parsed by this thread and not yet taken in.
        std::atomic<int> atParser{0};
        std::atomic<int> atMain{0};
    };

    // A query with JSON columns, or one taken in by blocks: the worker hands its values over a
    // block at a time while it steps, the parser parses each block's texts as it comes and hands
    // the block on to this thread, so the parsing overlaps the reading and stays off this thread.
    // The callback of query() still gets every row at once, in its turn; the block callback of
    // queryInBlocks() gets each block as it arrives, while the worker still reads.
    void runStreamed(const std::shared_ptr<Job>& job) {
        DBStatementRunner* runner = freeRunner();
        runner->isReady = false;
        auto stream = std::make_shared<Stream>();
        // Blocks are posted before the result and so arrive before it; they need no count of
        // their own in inflight, and a close drops them by the session like the result.
        const quint64 mySession = session;
        QPointer<DBConnection> self(q);
        // This thread takes the blocks in in their order, whichever way each came.
        auto takeIn = [self, mySession, stream, job](std::shared_ptr<Piece> piece) {
            if (!self || self->d->session != mySession) return;
            if (!piece->parsed) piece->parse();
            stream->early.emplace(piece->seq, std::move(piece));
            for (auto it = stream->early.find(stream->next); it != stream->early.end();
                 it = stream->early.find(stream->next)) {
                const std::shared_ptr<Piece> ready = std::move(it->second);
                stream->early.erase(it);
                ++stream->next;
                if (!ready->json.bytes.isNull()) stream->spent.push_back(std::move(ready->json.bytes));
                stream->blocks.push_back(std::move(ready->block));
                if (job->blockCb && ready->columns && !ready->columns->names.isEmpty()) {
                    const qsizetype count = stream->blocks.back().size() / ready->columns->names.size();
                    const DBRows rows = DBWorker::makeRows(ready->columns, count, {stream->blocks.back()});
                    platform::guarded("DBConnection.query", [&] { job->blockCb(rows); });
                }
            }
        };
        BlockSink sink = [this, self, stream, takeIn](DBRow::ColumnsPtr columns, QList<QVariant> block,
                                                      JsonTexts json) {
            auto piece =
                std::make_shared<Piece>(Piece{std::move(columns), std::move(block), std::move(json)});
            piece->seq = stream->handed++;
            piece->parsed = piece->json.texts.empty();
            // The parser parses the texts. When it falls behind and holds nothing but this
            // result's blocks, this thread parses the next block itself, so that the two share
            // the work while the worker reads on, and nothing of another job is overtaken. A
            // block without texts goes straight when the parser holds nothing.
            const int parserHolds = atParser.load();
            if ((piece->parsed && parserHolds == 0) ||
                (!piece->parsed && parserHolds > 0 && parserHolds == stream->atParser.load() &&
                 stream->atMain.load() < parserHolds)) {
                ++stream->atMain;
                if (self)
                    QMetaObject::invokeMethod(
                        self.data(),
                        [stream, takeIn, piece] {
                            --stream->atMain;
                            takeIn(piece);
                        },
                        Qt::QueuedConnection);
                return;
            }
            ++stream->atParser;
            byParser([takeIn, piece] { takeIn(piece); },
                     [piece, stream] { // holds the stream until its count is down
                         if (!piece->parsed) piece->parse();
                     },
                     &stream->atParser);
        };
        onWorker<StepResult>(
            [stmt = job->stmt, json = job->jsonColumns, sink = std::move(sink)](DBWorker& w) {
                return w.run(stmt, true, json, sink);
            },
            [this, job, runner, stream](StepResult result) {
                if (job->blockCb) {
                    if (job->doneCb) platform::guarded("DBConnection.query", [&] { job->doneCb(result.ok); });
                } else if (job->queryCb) {
                    std::optional<DBRows> rows;
                    if (result.ok) rows = DBWorker::makeRows(result.columns, result.count, stream->blocks);
                    platform::guarded("DBConnection.query", [&] { job->queryCb(std::move(rows)); });
                }
                // The lists and the texts were made on the worker; rows a callback kept keep
                // their share of the parsed records.
                releaseOnWorker(std::move(stream->blocks), std::move(stream->spent));
                runner->isReady = true;
                freeRunners.push(runner->index);
                q->execNextStmt();
            });
    }

    // --- Transactions ---

    void startTransaction(const std::shared_ptr<Job>& job) {
        transactionIsRunning = true;
        transaction = std::make_unique<DBTransaction>();
        transaction->job = job;
        lastTransactionError.clear();
        transaction->total = int(job->statements->size());
        if (transactionDelay <= 0) {
            begin();
            return;
        }
        delayDeadline = timekeeping::Clock::instance().elapsed() + transactionDelay;
        delayTimer = timekeeping::Clock::instance().singleShot(
            transactionDelay,
            [this] {
                delayTimer = 0;
                begin();
            },
            q);
    }

    void begin() {
        onWorker<QString>([](DBWorker& w) { return w.control("BEGIN IMMEDIATE"); },
                          [this](QString error) {
                              if (!error.isEmpty()) {
                                  // Nothing is open: the transaction ends as failed, no rollback.
                                  report(QStringLiteral("BEGIN IMMEDIATE"), error);
                                  lastTransactionError = error;
                                  if (transaction->job->showProgress && loadingError) loadingError();
                                  finish(false);
                                  return;
                              }
                              transaction->started = true;
                              handOver();
                          });
    }

    void handOver() {
        DBTransaction& t = *transaction;
        QList<DBStatement>& list = *t.job->statements;
        while (!list.isEmpty() && t.outstanding < t.job->poolSize) {
            DBStatement stmt = list.takeFirst();
            if (stmt.sql.trimmed().isEmpty()) continue; // skipped, yet it stays in the total
            ++t.outstanding;
            ++t.count;
            const bool contentOnly = t.job->scope == TransactionScope::Content;
            onWorker<StepResult>(
                [stmt, contentOnly](DBWorker& w) {
                    // A full disk or an I/O error makes SQLite roll the whole transaction back
                    // by itself; the statements already handed over must not then run one by
                    // one outside it, each committing on its own.
                    if (!w.inTransaction()) {
                        StepResult refused;
                        refused.error = QStringLiteral("the transaction was rolled back");
                        return refused;
                    }
                    return contentOnly ? w.runContent(stmt) : w.run(stmt, false);
                },
                [this, sql = stmt.sql](StepResult result) { statementFinished(sql, result); });
            if (t.job->showProgress && progress)
                platform::guarded("DBConnection.progress", [&] {
                    progress(QString(), t.total > 0 ? double(t.count) / t.total : 1.0);
                });
        }
        if (list.isEmpty() && t.outstanding == 0) commit();
    }

    void statementFinished(const QString& sql, const StepResult& result) {
        DBTransaction& t = *transaction;
        --t.outstanding;
        if (!result.ok) report(sql, result.error);
        if (t.failed) return;
        if (!result.ok) {
            t.failed = true;
            lastTransactionError = result.error;
            writeFailed(result.code);
            if (t.job->showProgress && loadingError)
                platform::guarded("DBConnection.loadingError", loadingError);
            rollback();
            return;
        }
        handOver();
    }

    void commit() {
        struct Outcome {
            QString refused; // the settings row is not as the game needs it: rolled back
            QString commitError;
            QString rollbackError;
            int commitCode = 0;
        };
        const bool contentOnly = transaction->job->scope == TransactionScope::Content;
        onWorker<Outcome>(
            [contentOnly](DBWorker& w) {
                Outcome o;
                // Inside the transaction still, so a package that took the settings row away
                // (or added a second) is undone whole.
                if (contentOnly && w.inTransaction()) o.refused = w.checkSettingsRow();
                if (!o.refused.isEmpty()) {
                    o.rollbackError = w.control("ROLLBACK");
                    return o;
                }
                o.commitError = w.control("COMMIT");
                if (!o.commitError.isEmpty()) o.commitCode = w.lastCode();
                // A commit that fails may leave the transaction open (a busy or full disk):
                // undo it, so the failure is a rollback and the next begin finds none open.
                if (!o.commitError.isEmpty() && w.inTransaction()) o.rollbackError = w.control("ROLLBACK");
                return o;
            },
            [this](Outcome o) {
                if (!o.refused.isEmpty()) {
                    report(QStringLiteral("COMMIT"), o.refused);
                    if (!o.rollbackError.isEmpty()) report(QStringLiteral("ROLLBACK"), o.rollbackError);
                    lastTransactionError = o.refused;
                    if (transaction->job->showProgress && loadingError)
                        platform::guarded("DBConnection.loadingError", loadingError);
                    finish(false);
                    return;
                }
                if (o.commitError.isEmpty()) {
                    transaction->committed = true;
                    finish(true);
                    return;
                }
                report(QStringLiteral("COMMIT"), o.commitError);
                if (!o.rollbackError.isEmpty()) report(QStringLiteral("ROLLBACK"), o.rollbackError);
                lastTransactionError = o.commitError;
                writeFailed(o.commitCode);
                if (transaction->job->showProgress && loadingError)
                    platform::guarded("DBConnection.loadingError", loadingError);
                finish(false);
            });
    }

    void rollback() {
        onWorker<QString>(
            [](DBWorker& w) {
                // SQLite rolls some failures back by itself; then there is nothing left to undo.
                return w.inTransaction() ? w.control("ROLLBACK") : QString();
            },
            [this](QString error) {
                if (!error.isEmpty()) report(QStringLiteral("ROLLBACK"), error);
                finish(false);
            });
    }

    void finish(bool ok) {
        std::shared_ptr<Job> job = transaction->job;
        if (job->transactionCb)
            platform::guarded("DBConnection.transaction", [&] { job->transactionCb(ok); });
        transaction.reset();
        transactionIsRunning = false;
        q->execNextStmt();
    }

    bool idle() const {
        return state != State::Opening && stmtQueue.empty() && inflight == 0 && !transactionIsRunning;
    }
};

DBConnection* DBConnection::getInstance() {
    static DBConnection* instance = new DBConnection();
    return instance;
}

QString DBConnection::workingCopyPath() {
    return device::Storage::applicationStorage() + QStringLiteral("/assets/db/") + Config::DB_NAME;
}

QString DBConnection::shippedFilePath() {
    return device::Storage::applicationFolder() + QStringLiteral("/assets/db/") + Config::DB_NAME;
}

DBConnection::DBConnection(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    d->q = this;
}

DBConnection::~DBConnection() {
    close();
}

void DBConnection::open(const QString& workingPath, const QString& shippedPath, OpenCallback cb) {
    close();
    d->path = workingPath;
    d->state = Private::State::Opening;
    QString error;
    if (!QFileInfo::exists(workingPath)) {
        // First start: the shipped file becomes the working copy, put in place whole so an
        // interrupted copy never looks like a database (and writable, whatever the shipped
        // file's permissions).
        QDir().mkpath(QFileInfo(workingPath).absolutePath());
        if (!QFileInfo::exists(shippedPath)) {
            error = QStringLiteral("The shipped database %1 is missing.").arg(shippedPath);
            d->openFailure = OpenFailure::Missing;
        } else if (const QString why = device::DurableFile::copyWhole(shippedPath, workingPath);
                   !why.isEmpty()) {
            error =
                QStringLiteral("The shipped database could not be copied to %1: %2.").arg(workingPath, why);
        }
        if (!error.isEmpty() && d->openFailure == OpenFailure::None) d->openFailure = OpenFailure::Storage;
    }
    if (!error.isEmpty()) {
        d->state = Private::State::Closed;
        d->later([cb, error] {
            if (cb) platform::guarded("DBConnection.open", [&] { cb(false, error); });
        });
        return;
    }
    openOnWorker(workingPath, true, false, [cb, workingPath](bool ok, const QString& why) {
        if (cb)
            cb(ok,
               ok ? QString() : QStringLiteral("The database %1 cannot be used: %2").arg(workingPath, why));
    });
}

void DBConnection::openReadOnly(const QString& path, OpenCallback cb) {
    close();
    d->path = path;
    if (!QFileInfo::exists(path)) {
        d->openFailure = OpenFailure::Missing;
        d->later([cb, path] {
            if (cb) cb(false, QStringLiteral("%1 is missing.").arg(path));
        });
        return;
    }
    openOnWorker(path, false, true, std::move(cb));
}

void DBConnection::create(const QString& path, OpenCallback cb) {
    close();
    d->path = path;
    if (QFileInfo::exists(path)) {
        d->later([cb, path] {
            if (cb) cb(false, QStringLiteral("%1 exists already.").arg(path));
        });
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    openOnWorker(path, false, false, std::move(cb));
}

void DBConnection::openOnWorker(const QString& path, bool requireSchema, bool readOnly, OpenCallback cb) {
    d->state = Private::State::Opening;
    // A database opened anew (the next game, or the one a savegame restored) is told of again.
    d->storageFullTold = false;
    // The parser is made with the worker: the worker hands it the JSON texts of a big load.
    d->parser = std::make_unique<platform::TaskThread>();
    d->worker = std::make_unique<DBWorker>();
    d->onWorker<DBWorker::OpenResult>(
        [path, requireSchema, readOnly, busy = d->busyTimeout](DBWorker& w) {
            return w.openFile(path, requireSchema, busy, readOnly);
        },
        [this, cb](DBWorker::OpenResult result) {
            const bool ok = result.why.isEmpty();
            d->state = ok ? Private::State::Open : Private::State::Closed;
            if (!ok) d->openFailure = result.damaged ? OpenFailure::Damaged : OpenFailure::Storage;
            if (cb) platform::guarded("DBConnection.open", [&] { cb(ok, result.why); });
            if (d->state == Private::State::Open) {
                execNextStmt();
            } else {
                auto queued = std::move(d->stmtQueue);
                d->stmtQueue.clear();
                for (auto& job : queued)
                    d->failJob(job);
            }
        });
}

bool DBConnection::isOpen() const {
    return d->state == Private::State::Open;
}

QString DBConnection::path() const {
    return d->path;
}

void DBConnection::query(const QString& sql, const QVariantList& values,
                         std::function<void(std::optional<DBRows>)> cb) {
    query(sql, values, QStringList(), std::move(cb));
}

void DBConnection::query(const QString& sql, const QVariantList& values, const QStringList& jsonColumns,
                         std::function<void(std::optional<DBRows>)> cb) {
    auto job = std::make_shared<Job>();
    job->type = JobType::Query;
    job->stmt = {sql, values};
    job->jsonColumns = jsonColumns;
    job->queryCb = std::move(cb);
    d->enqueue(std::move(job));
    execNextStmt();
}

void DBConnection::queryInBlocks(const QString& sql, const QVariantList& values,
                                 const QStringList& jsonColumns, std::function<void(const DBRows&)> rows,
                                 std::function<void(bool)> done) {
    auto job = std::make_shared<Job>();
    job->type = JobType::Query;
    job->stmt = {sql, values};
    job->jsonColumns = jsonColumns;
    job->blockCb = rows ? std::move(rows) : [](const DBRows&) {};
    job->doneCb = std::move(done);
    d->enqueue(std::move(job));
    execNextStmt();
}

void DBConnection::exec(const QString& sql, const QVariantList& values,
                        std::function<void(std::optional<qint64>)> cb) {
    auto job = std::make_shared<Job>();
    job->type = JobType::Exec;
    job->stmt = {sql, values};
    job->execCb = std::move(cb);
    d->enqueue(std::move(job));
    execNextStmt();
}

void DBConnection::transaction(const QList<DBStatement>& statements, std::function<void(bool)> cb,
                               bool showProgress, int pool_size, TransactionScope scope) {
    transactionShared(std::make_shared<QList<DBStatement>>(statements), std::move(cb), showProgress,
                      pool_size, scope);
}

void DBConnection::transactionShared(std::shared_ptr<QList<DBStatement>> statements,
                                     std::function<void(bool)> cb, bool showProgress, int pool_size,
                                     TransactionScope scope) {
    auto job = std::make_shared<Job>();
    job->type = JobType::Transaction;
    job->statements = statements ? std::move(statements) : std::make_shared<QList<DBStatement>>();
    job->transactionCb = std::move(cb);
    job->showProgress = showProgress;
    job->poolSize = pool_size > 0 ? pool_size : DEFAULT_POOL_SIZE;
    job->scope = scope;
    d->enqueue(std::move(job));
    if (!d->currentStmt) execNextStmt();
}

void DBConnection::execNextStmt() {
    if (d->state != Private::State::Open || d->stmtQueue.empty() || d->transactionIsRunning) {
        d->currentStmt.reset();
        return;
    }
    std::shared_ptr<Job> job = d->stmtQueue.front();
    d->stmtQueue.pop_front();
    d->currentStmt = job;
    if (job->type == JobType::Transaction)
        d->startTransaction(job);
    else
        d->runPlain(job);
}

void DBConnection::setStorageFullHandler(std::function<void()> handler) {
    d->storageFull = std::move(handler);
}

int DBConnection::storageWriteFailures() const {
    return d->storageFailures;
}

QString DBConnection::lastTransactionError() const {
    return d->lastTransactionError;
}

bool DBConnection::transactionIsRunning() const {
    return d->transactionIsRunning;
}

int DBConnection::poolSize() const {
    return int(d->stmtObj.size());
}

void DBConnection::setErrorReporter(ErrorReporter reporter) {
    d->reporter = std::move(reporter);
}

void DBConnection::setProgressHandler(std::function<void(const QString&, double)> handler) {
    d->progress = std::move(handler);
}

void DBConnection::setLoadingErrorHandler(std::function<void()> handler) {
    d->loadingError = std::move(handler);
}

void DBConnection::setTransactionDelay(int ms) {
    d->transactionDelay = qMax(0, ms);
}

void DBConnection::setBusyTimeout(int ms) {
    d->busyTimeout = qMax(0, ms);
    if (d->worker) d->worker->post([ms = d->busyTimeout](DBWorker& w) { w.setBusyTimeout(ms); });
}

void DBConnection::waitForIdle() {
    auto& clock = timekeeping::Clock::instance();
    while (!d->idle()) {
        if (d->delayTimer && clock.isManual()) {
            // Manual time never moves by itself: move it over the begin's wait.
            clock.advance(qMax<qint64>(0, d->delayDeadline - clock.elapsed()));
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void DBConnection::close() {
    ++d->session;
    d->inflight = 0;
    if (d->delayTimer) timekeeping::Clock::instance().cancel(d->delayTimer);
    d->delayTimer = 0;
    d->stmtQueue.clear();
    d->currentStmt.reset();
    d->transaction.reset();
    d->transactionIsRunning = false;
    d->freeRunners = {};
    for (auto& runner : d->stmtObj) {
        runner->isReady = true;
        d->freeRunners.push(runner->index);
    }
    d->worker.reset(); // runs what it was handed, closes the handle and joins
    d->parser.reset(); // then the same for what the worker handed on
    d->state = Private::State::Closed;
    d->openFailure = OpenFailure::None;
}

DBConnection::OpenFailure DBConnection::openFailure() const {
    return d->openFailure;
}

QString DBConnection::setAside(const QString& path, QString* why) {
    QString target = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + QString::number(n);
    QFile file(path);
    if (!file.rename(target)) {
        if (why) *why = QStringLiteral("%1 cannot be moved to %2: %3").arg(path, target, file.errorString());
        return QString();
    }
    // A journal left beside the file would be played into the fresh copy the next start makes.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, target + suffix))
            QFile::remove(path + suffix);
    return target;
}
