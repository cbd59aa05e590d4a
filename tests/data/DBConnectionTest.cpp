// The statement queue: order, callbacks on the main thread, transactions that commit and that
// roll back, failures of begin and commit, error reports, and the opening of the working copy.
#include "data/DBConnection.h"
#include "platform/time/Clock.h"
#include "support/IoFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Fixture with a fresh database file for each test. The tests queue jobs with callbacks that write
// to locals captured by reference, then call waitForIdle, so those locals must still be in scope
// when the queue runs dry.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // With a delay of 0 a transaction's begin does not wait on the clock. The one test about
        // the delay sets it back.
        db.setTransactionDelay(0);
        // Tests check the exact number of reports and read them by index, so the statements run
        // during set-up must not fail.
        db.setErrorReporter([this](const QString& sql, const QString& error) {
            reports.append({sql, error});
        });
        bool opened = false;
        db.create(dir.filePath("test.db"), [&](bool ok, const QString&) { opened = ok; });
        db.waitForIdle();
        ASSERT_TRUE(opened);
        ASSERT_TRUE(run("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"));
    }

    // Turns a queued exec into a blocking one: the job is queued, the queue is run dry, and the
    // result is read from the callback. A callback that never comes leaves false, the same as a
    // failed statement.
    bool run(const QString& sql, const QVariantList& values = {}) {
        bool ok = false;
        db.exec(sql, values, [&](std::optional<qint64> id) { ok = id.has_value(); });
        db.waitForIdle();
        return ok;
    }

    qint64 count() {
        // -1 stands for a query that failed, so a missing table cannot pass for an empty one when
        // a test expects 0.
        qint64 n = -1;
        db.query("SELECT count(*) AS n FROM t", {}, [&](std::optional<DBRows> rows) {
            if (rows) n = rows->first().value("n").toLongLong();
        });
        db.waitForIdle();
        return n;
    }

    // The values are the indices as text: inserts(3) binds "0", "1" and "2", each in its own
    // statement.
    static QList<DBStatement> inserts(int n) {
        QList<DBStatement> list;
        for (int i = 0; i < n; ++i)
            list.append({"INSERT INTO t (v) VALUES (?)", {QString::number(i)}});
        return list;
    }

    // Members are destroyed in reverse order, so the directory, declared before the connection,
    // outlives it and is removed after it.
    QTemporaryDir dir;
    DBConnection db;
    QList<QPair<QString, QString>> reports;
};

TEST_F(QueueTest, CallbacksComeBackOnTheMainThreadInQueueOrderNeverInsideTheCall) {
    QStringList order;
    bool allOnMain = true;
    // Records the order and compares the running thread with the one the application object lives
    // in, so a single callback on a worker thread turns allOnMain false for good.
    auto note = [&](const QString& what) {
        order.append(what);
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) allOnMain = false;
    };
    db.exec("INSERT INTO t (v) VALUES (?)", {"a"}, [&](std::optional<qint64>) { note("exec"); });
    db.query("SELECT v FROM t", {}, [&](std::optional<DBRows> rows) {
        // A statement sees the effect of every statement queued before it.
        note(QString("query:%1").arg(rows ? rows->size() : -1));
    });
    db.transaction(inserts(3), [&](bool ok) { note(ok ? "transaction" : "transaction failed"); });
    db.query("SELECT count(*) AS n FROM t", {}, [&](std::optional<DBRows> rows) {
        note(QString("count:%1").arg(rows->first().value("n").toInt()));
    });
    db.exec("DELETE FROM t WHERE v = ?", {"a"}, [&](std::optional<qint64>) { note("delete"); });
    // Five jobs are queued by now, but none may have called back: callbacks wait until waitForIdle
    // lets the queue run.
    EXPECT_TRUE(order.isEmpty());
    db.waitForIdle();
    // The query finds the one row "a". The transaction adds three, so the count is 1 + 3 = 4. The
    // delete was queued after the count and so does not lower it.
    EXPECT_EQ(order, QStringList({"exec", "query:1", "transaction", "count:4", "delete"}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(QueueTest, QueriesGiveRowsAnEmptyListOrNullWithoutReport) {
    std::optional<DBRows> none, failed;
    // A failed query hands over an empty optional, which is also what the variable starts as. The
    // flag tells a callback that brought nothing from one that never came.
    bool failedCalled = false;
    db.query("SELECT v FROM t WHERE v = ?", {"nothing"}, [&](std::optional<DBRows> rows) { none = rows; });
    db.query("SELECT v FROM missing_table", {}, [&](std::optional<DBRows> rows) {
        failed = rows;
        failedCalled = true;
    });
    db.waitForIdle();
    // No matching row is a success: the optional holds a list, and the list has no rows. An empty
    // optional is kept for failure.
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(failedCalled);
    EXPECT_FALSE(failed.has_value());
    // A failed query tells its caller through the callback and does not reach the error reporter,
    // unlike a failed exec.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(QueueTest, ExecGivesTheInsertedRowId) {
    std::optional<qint64> first, second;
    db.exec("INSERT INTO t (v) VALUES (?)", {"x"}, [&](std::optional<qint64> id) { first = id; });
    db.exec("INSERT INTO t (v) VALUES (?)", {"y"}, [&](std::optional<qint64> id) { second = id; });
    db.waitForIdle();
    ASSERT_TRUE(first && second);
    // The table is new and nothing else inserts in between, so AUTOINCREMENT gives neighbouring
    // ids.
    EXPECT_EQ(*second, *first + 1);
}

TEST_F(QueueTest, AFailedExecIsReportedWithItsSqlButNotItsValuesAndTheQueueGoesOn) {
    // Starts with a value so that the check below proves the callback ran and cleared it.
    std::optional<qint64> id = 7;
    bool nextRan = false;
    db.exec("INSERT INTO missing_table (v) VALUES (?)", {"secret-player-name"},
            [&](std::optional<qint64> result) { id = result; });
    db.query("SELECT 1", {}, [&](std::optional<DBRows> rows) { nextRan = rows.has_value(); });
    db.waitForIdle();
    EXPECT_FALSE(id.has_value());
    EXPECT_TRUE(nextRan);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].first, "INSERT INTO missing_table (v) VALUES (?)");
    EXPECT_TRUE(reports[0].second.contains("missing_table"));
    // Bound values can hold a player's data. The reported SQL keeps its placeholder, and the error
    // text must not quote the value either.
    EXPECT_FALSE(reports[0].first.contains("secret") || reports[0].second.contains("secret"));
}

TEST_F(QueueTest, ValuesAreBoundAsTheyAreNeverPastedIntoTheSql) {
    // Each value would show a different shortcut. The first would end the statement early if
    // pasted into the SQL. The integer is 2^53 + 1, which a double cannot hold, so a detour
    // through floating point would turn its last digit into 2. The byte array starts with a zero
    // byte, so its length is passed explicitly and has to survive binding and reading.
    const QVariantList values = {
        QString("x'); DROP TABLE t; --"), qint64(9007199254740993LL),           2.5, QVariant(),
        QByteArray("\x00\x01", 2),        QString("J’ai un conseil pour toi !")};
    // A column without declared type keeps each value as it was bound.
    ASSERT_TRUE(run("CREATE TABLE loose (id INTEGER PRIMARY KEY, v)"));
    for (const QVariant& value : values)
        ASSERT_TRUE(run("INSERT INTO loose (v) VALUES (?)", {value}));
    // Besides finding no rows, this shows that table t still exists: had the DROP in the first
    // value run, count() would give -1.
    ASSERT_EQ(count(), 0);
    DBRows rows;
    // The ids rise in insertion order, so sorting by id makes rows[i] the counterpart of
    // values[i]. The typeof column shows how SQLite stored the value, which the converted result
    // alone would hide.
    db.query("SELECT v, typeof(v) AS type FROM loose ORDER BY id", {}, [&](std::optional<DBRows> r) {
        if (r) rows = *r;
    });
    db.waitForIdle();
    ASSERT_EQ(rows.size(), values.size());
    EXPECT_EQ(rows[0].value("v").toString(), values[0].toString());
    EXPECT_EQ(rows[1].value("v").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(rows[1].value("type").toString(), "integer");
    EXPECT_EQ(rows[2].value("v").toDouble(), 2.5);
    EXPECT_TRUE(rows[3].value("v").isNull());
    EXPECT_EQ(rows[3].value("type").toString(), "null");
    EXPECT_EQ(rows[4].value("v").toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(rows[5].value("v").toString(), values[5].toString());
}

TEST_F(QueueTest, AStatementWithTheWrongNumberOfValuesFails) {
    // One placeholder is given two values, then none. SQLite treats an unbound placeholder as
    // NULL, so without a check of the number the second statement would quietly insert a row with
    // no text.
    EXPECT_FALSE(run("INSERT INTO t (v) VALUES (?)", {"a", "b"}));
    EXPECT_FALSE(run("INSERT INTO t (v) VALUES (?)", {}));
    EXPECT_EQ(count(), 0);
}

TEST_F(QueueTest, TransactionControlCannotBeSentAsAPlainStatement) {
    // A BEGIN through exec would leave the database in a transaction the queue knows nothing of.
    EXPECT_FALSE(run("BEGIN"));
    // ATTACH is refused on the same path, even with its file name bound as a value.
    EXPECT_FALSE(run("ATTACH DATABASE ? AS other", {dir.filePath("other.db")}));
    bool ok = false;
    // SQLite does not nest transactions, so this one could not begin if the BEGIN above had taken
    // effect.
    db.transaction(inserts(2), [&](bool result) { ok = result; });
    db.waitForIdle();
    EXPECT_TRUE(ok);
    EXPECT_EQ(count(), 2);
}

TEST_F(QueueTest, ATransactionCommitsAndEmptiesTheSharedList) {
    // The list is shared, not copied: the queue takes statements out of it as it hands them over,
    // and the caller watches the same list run empty.
    auto list = std::make_shared<QList<DBStatement>>(inserts(5));
    std::optional<bool> result;
    db.transactionShared(
        list, [&](bool ok) { result = ok; }, false, DBConnection::BULK_POOL_SIZE);
    db.waitForIdle();
    EXPECT_EQ(result, true);
    EXPECT_TRUE(list->isEmpty());
    EXPECT_EQ(count(), 5);
}

TEST_F(QueueTest, AFailingStatementRollsBackTheWholeTransaction) {
    auto list = std::make_shared<QList<DBStatement>>(QList<DBStatement>{
        {"INSERT INTO t (v) VALUES (?)", {"first"}},
        {"INSERT INTO nowhere (v) VALUES (?)", {"second"}},
        {"INSERT INTO t (v) VALUES (?)", {"third"}},
        {"INSERT INTO t (v) VALUES (?)", {"fourth"}},
    });
    std::optional<bool> result;
    // Without a pool size the statements go one at a time, so the second fails before the third is
    // taken from the list.
    db.transactionShared(list, [&](bool ok) { result = ok; });
    db.waitForIdle();
    EXPECT_EQ(result, false);
    // The insert of "first" had already succeeded, so zero rows shows that it was undone with the
    // rest.
    EXPECT_EQ(count(), 0);
    // Pool size 1: the third and fourth were never handed over and stay with the caller.
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).values.first().toString(), "third");
    // The one report is for the statement that failed. The rollback that follows adds none.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].first, "INSERT INTO nowhere (v) VALUES (?)");
}

// Statements from outside (a content package) may change rows and nothing else; the settings
// row must outlast them.
class ContentScopeTest : public QueueTest {
protected:
    // The base set-up has to run first, since it opens the database and creates t. The row 'kept'
    // gets id 1, which the expected texts below rely on.
    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_TRUE(run("CREATE TABLE settings (id INTEGER PRIMARY KEY, appupdate_id INTEGER)"));
        ASSERT_TRUE(run("INSERT INTO settings (id, appupdate_id) VALUES (1, 3)"));
        ASSERT_TRUE(run("INSERT INTO t (v) VALUES ('kept')"));
    }
    // The whole schema and every row, to show a refused transaction left nothing behind.
    QString snapshot() {
        QString text;
        // Gives four lines in a fixed order: schema, rows of t, settings, and the AUTOINCREMENT
        // counters. The order holds because callbacks come back in queue order.
        for (const char* sql :
             {"SELECT group_concat(type || ' ' || name || ' ' || ifnull(sql, ''), '|') AS x "
              "FROM sqlite_master",
              "SELECT group_concat(id || '=' || v, ',') AS x FROM t",
              "SELECT group_concat(id || '=' || ifnull(appupdate_id, ''), ',') AS x FROM settings",
              "SELECT group_concat(name || '=' || seq, ',') AS x FROM sqlite_sequence"})
            db.query(sql, {}, [&](std::optional<DBRows> rows) {
                // group_concat over no rows gives NULL, which becomes an empty line. A query that
                // fails gives "?", so a lost table looks different from an emptied one.
                text += (rows && !rows->isEmpty() ? rows->first().value("x").toString() : "?") + "\n";
            });
        db.waitForIdle();
        return text;
    }
    // Runs the statements under the content rules. The optional stays empty if the callback never
    // comes, so the tests can tell a refusal from silence.
    std::optional<bool> content(const QList<DBStatement>& statements) {
        std::optional<bool> result;
        db.transaction(
            statements, [&](bool ok) { result = ok; }, false, DBConnection::BULK_POOL_SIZE,
            DBConnection::TransactionScope::Content);
        db.waitForIdle();
        return result;
    }
};

TEST_F(ContentScopeTest, RowsOfTheGamesTablesMayBeInsertedUpdatedAndDeleted) {
    // The new row gets id 2 and is deleted again. Row 1 turns from 'kept' into 'changed', and the
    // last statement copies it with a 2 appended. AUTOINCREMENT does not reuse id 2, so the copy
    // gets id 3.
    const auto ok = content({{"INSERT INTO t (v) VALUES (?)", {"new"}},
                             {"UPDATE t SET v = 'changed' WHERE v = ?", {"kept"}},
                             {"REPLACE INTO settings (id, appupdate_id) VALUES (1, 9)", {}},
                             {"DELETE FROM t WHERE v = ?", {"new"}},
                             {"INSERT INTO t (v) SELECT v || '2' FROM t WHERE id = 1", {}}});
    EXPECT_EQ(ok, true) << db.lastTransactionError().toStdString();
    EXPECT_TRUE(db.lastTransactionError().isEmpty());
    // Sections 1 and 2, counted from 0, are the second and third lines of the snapshot: the rows
    // of t and the settings.
    EXPECT_EQ(snapshot().section('\n', 1, 2), "1=changed,3=changed2\n1=9");
}

TEST_F(ContentScopeTest, AnythingElseIsRefusedWithItsReasonAndTheDatabaseIsAsBefore) {
    const struct {
        const char* sql;
        const char* reason;
    } cases[] = {
        {"DROP TABLE settings", "changes the schema"},
        {"ALTER TABLE t ADD COLUMN evil TEXT", "changes the schema"},
        {"CREATE TABLE more (x)", "changes the schema"},
        {"CREATE INDEX i ON t (v)", "changes the schema"},
        {"CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM t; END", "trigger"},
        {"CREATE TEMP TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM t; END", "trigger"},
        {"CREATE VIEW v AS SELECT * FROM t", "view"},
        {"PRAGMA writable_schema = 1", "pragma"},
        {"PRAGMA user_version = 7", "pragma"},
        {"UPDATE sqlite_sequence SET seq = 0", "SQLite's own table"},
        {"DELETE FROM sqlite_sequence", "SQLite's own table"},
        {"DELETE FROM sqlite_master WHERE name = 't'", ""},
        {"INSERT INTO t (v) VALUES ('a'); DROP TABLE settings", "more than one statement"},
        {"ATTACH DATABASE ':memory:' AS other", "not a change of rows"},
        {"VACUUM", ""},
        // The settings row taken away, or joined by a second, is rolled back at the end.
        {"DELETE FROM settings", "settings row is missing"},
        {"INSERT INTO settings (id, appupdate_id) VALUES (2, 5)", "settings row is missing"},
    };
    // Taken once for all cases, so a trace left by one of them also fails those after it.
    const QString before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // A change of rows before it is undone with it.
        EXPECT_EQ(content({{"INSERT INTO t (v) VALUES ('before')", {}}, {c.sql, {}}}), false);
        EXPECT_TRUE(db.lastTransactionError().contains(c.reason)) << db.lastTransactionError().toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(ContentScopeTest, AStatementTheGameRanBeforeIsJudgedAnewNotTakenFromTheCache) {
    // The game's own statements run under the ordinary rules and are kept prepared.
    ASSERT_TRUE(run("UPDATE sqlite_sequence SET seq = seq"));
    // The text is the same, character for character, as the statement just run, so a cache looked
    // up by SQL alone would find it already prepared and skip the content rules.
    EXPECT_EQ(content({{"UPDATE sqlite_sequence SET seq = seq", {}}}), false);
    EXPECT_TRUE(db.lastTransactionError().contains("SQLite's own table"))
        << db.lastTransactionError().toStdString();
    // And the ordinary rules are back for the game's own statements afterwards.
    EXPECT_TRUE(run("UPDATE sqlite_sequence SET seq = seq"));
}

// Stands apart from the queue fixture because the fault layer has to be in place before the
// connection opens, and that fixture opens its own in set-up.
TEST(StorageFull, TheFirstWriteAFullDiskRefusesIsToldOnceAndEveryOneIsCounted) {
    using testsupport::IoFaults;
    IoFaults::instance(); // its file layer under every connection opened from now on
    QTemporaryDir dir;
    DBConnection db;
    db.setTransactionDelay(0);
    db.setErrorReporter([](const QString&, const QString&) {});
    int told = 0;
    db.setStorageFullHandler([&] { ++told; });
    bool opened = false;
    db.create(dir.filePath("full.db"), [&](bool ok, const QString&) { opened = ok; });
    db.waitForIdle();
    ASSERT_TRUE(opened);
    const auto exec = [&](const QString& sql) {
        std::optional<qint64> id;
        db.exec(sql, {}, [&](std::optional<qint64> got) { id = got; });
        db.waitForIdle();
        return id.has_value();
    };
    ASSERT_TRUE(exec("CREATE TABLE t (v TEXT)"));
    // The counter is compared with this starting value, so failures counted before this point do
    // not matter.
    const int before = db.storageWriteFailures();

    // The nth change of a write is the first to write a page ("database or disk is full");
    // those before it open and grow the journal, and fail as a failing disk does.
    int failed = 0, full = 0;
    // Each round lets a fault hit the nth file change of one insert, with n rising from 1. Three
    // faults on page writes are enough to show that the handler is not called again.
    for (int n = 1; n <= 12 && full < 3; ++n) {
        IoFaults::instance().arm(dir.path(), n, IoFaults::Kind::DiskFull);
        const bool written = exec(QStringLiteral("INSERT INTO t (v) VALUES ('%1')").arg(n));
        // Fired and its place are read before disarming, while the fault is still set up.
        const bool fired = IoFaults::instance().fired();
        const QString where = IoFaults::instance().firedAt();
        IoFaults::instance().disarm();
        // The insert made fewer than n file changes, so it met no fault and says nothing about
        // failures.
        if (!fired) continue;
        EXPECT_FALSE(written) << where.toStdString();
        ++failed;
        if (where.startsWith("write")) ++full;
        // The handler stays silent while faults hit other steps than a write. It is called at the
        // first refused write, and told remains 1 when full reaches 2 and 3.
        EXPECT_EQ(told, full > 0 ? 1 : 0) << where.toStdString();
    }
    // Without a single refused write the checks below would prove nothing about a full disk.
    ASSERT_GT(full, 0);
    // A transaction on a full disk fails as well, and is counted once.
    for (int n = 1; n <= 12; ++n) {
        IoFaults::instance().arm(dir.path(), n, IoFaults::Kind::DiskFull);
        std::optional<bool> committed;
        db.transaction({{"INSERT INTO t (v) VALUES ('x')", {}}, {"INSERT INTO t (v) VALUES ('y')", {}}},
                       [&](bool ok) { committed = ok; });
        db.waitForIdle();
        const bool fired = IoFaults::instance().fired();
        const QString where = IoFaults::instance().firedAt();
        IoFaults::instance().disarm();
        if (!fired) continue;
        // A fault that fired is counted here just when the transaction reported failure, and then
        // once, although it holds two inserts.
        if (committed == false) ++failed;
        // Faults before the first page write lead to another round. The first one on a write must
        // fail the transaction and ends the loop.
        if (!where.startsWith("write")) continue;
        EXPECT_EQ(committed, false);
        break;
    }
    EXPECT_EQ(told, 1) << "the player hears of it once";
    EXPECT_EQ(db.storageWriteFailures() - before, failed);

    // A failure of another kind is none of the storage's.
    EXPECT_FALSE(exec("INSERT INTO nowhere (v) VALUES (1)"));
    // A missing table is an SQL error, so the storage counter stays where it was.
    EXPECT_EQ(db.storageWriteFailures() - before, failed);
    // Space again: the writes go through.
    EXPECT_TRUE(exec("INSERT INTO t (v) VALUES ('after')"));
    db.close();
}

TEST_F(QueueTest, EmptyTransactionsCommitAtOnce) {
    // Covers a list without statements and a list of nothing but blank ones. Both must still call
    // back, and with success.
    const QList<QList<DBStatement>> cases = {{}, {{"", {}}, {"  ", {}}}};
    for (const auto& statements : cases) {
        std::optional<bool> result;
        db.transaction(statements, [&](bool ok) { result = ok; });
        db.waitForIdle();
        EXPECT_EQ(result, true) << statements.size();
    }
}

TEST_F(QueueTest, ProgressCountsTheStatementsHandedOverEmptyOnesStayInTheTotal) {
    struct Case {
        int statements;
        int empties;
        QList<double> expected;
    };
    QList<double> tenths;
    // The expected fraction is statements handed over divided by the length of the list. Ten
    // statements give 1/10 up to 10/10.
    for (int i = 1; i <= 10; ++i)
        tenths.append(i / 10.0);
    QList<double> twelfths;
    // With two empty statements the total is 12 but there are still ten calls, so the progress
    // ends at 10/12 and does not reach 1.
    for (int i = 1; i <= 10; ++i)
        twelfths.append(i / 12.0);
    for (const Case& c : {Case{10, 0, tenths}, Case{10, 2, twelfths}}) {
        QList<double> seen;
        QStringList labels;
        db.setProgressHandler([&](const QString& label, double fraction) {
            labels.append(label);
            seen.append(fraction);
        });
        QList<DBStatement> list = inserts(c.statements);
        // Puts the empty statements at positions 3 and 7, in the middle of the list, where they
        // must neither cause a call nor shift the fractions.
        for (int i = 0; i < c.empties; ++i)
            list.insert(3 + i * 4, {"", {}});
        db.transaction(
            list, [](bool) {}, true);
        db.waitForIdle();
        ASSERT_EQ(seen.size(), c.expected.size());
        for (int i = 0; i < seen.size(); ++i)
            EXPECT_DOUBLE_EQ(seen[i], c.expected[i]);
        // The pattern matches a label with at least one character, so this says that each label
        // was empty.
        EXPECT_EQ(labels.filter(QRegularExpression(".+")).size(), 0);
    }
    // The handler refers to locals of the loop body, which are gone by now, while the connection
    // lives on until the fixture is destroyed.
    db.setProgressHandler(nullptr);
}

TEST_F(QueueTest, AFailedTransactionWithProgressShowsTheLoadingErrorOnce) {
    int errors = 0;
    db.setLoadingErrorHandler([&] { ++errors; });
    QList<DBStatement> list = inserts(20);
    // Two statements fail, at positions 5 and 9. With the bulk pool size several can be under way
    // together, so the second may fail as well, and the error must still be shown once.
    list.insert(5, {"INSERT INTO nowhere VALUES (?)", {1}});
    list.insert(9, {"INSERT INTO nowhere VALUES (?)", {2}});
    std::optional<bool> result;
    db.transaction(
        list, [&](bool ok) { result = ok; }, true, DBConnection::BULK_POOL_SIZE);
    db.waitForIdle();
    EXPECT_EQ(result, false);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(count(), 0);
    // The handler refers to the local counter, so it is taken out before that goes out of scope.
    db.setLoadingErrorHandler(nullptr);
}

TEST_F(QueueTest, NothingQueuedDuringATransactionStartsBeforeItsCallbackHasReturned) {
    QStringList order;
    db.transaction(inserts(3), [&](bool) {
        order.append("tx1");
        // Queued from the callback: comes after everything queued while the transaction ran.
        db.query("SELECT 1", {}, [&](std::optional<DBRows>) { order.append("from callback"); });
        order.append("tx1 returns");
    });
    db.query("SELECT count(*) AS n FROM t", {}, [&](std::optional<DBRows> rows) {
        order.append(QString("query sees %1").arg(rows->first().value("n").toInt()));
    });
    db.transaction(inserts(1), [&](bool) { order.append("tx2"); });
    db.waitForIdle();
    // The query and the second transaction were queued before the first had run, so they precede
    // the query that the callback adds. The count of 3 shows that the first transaction had
    // committed by then.
    EXPECT_EQ(order, QStringList({"tx1", "tx1 returns", "query sees 3", "tx2", "from callback"}));
}

TEST_F(QueueTest, ATransactionQueuedWhileAnotherRunsStartsAfterTheFirstsCallback) {
    QStringList order;
    db.transaction(inserts(2),
                   [&](bool) { order.append(QString("first, running %1").arg(db.transactionIsRunning())); });
    db.transaction(inserts(2), [&](bool) { order.append("second"); });
    db.waitForIdle();
    EXPECT_EQ(order, QStringList({"first, running 1", "second"}));
    EXPECT_FALSE(db.transactionIsRunning());
}

TEST_F(QueueTest, PlainStatementsQueuedInOneTurnRunOnRunnersOfOnePoolThatNeverShrinks) {
    QStringList order;
    db.query("SELECT 1", {}, [&](std::optional<DBRows>) { order.append("a"); });
    db.query("SELECT 2", {}, [&](std::optional<DBRows>) { order.append("b"); });
    db.waitForIdle();
    EXPECT_EQ(order, QStringList({"a", "b"}));
    // Two queries waiting in the same turn get a runner each. The single query below needs one,
    // yet the pool stays at two.
    EXPECT_EQ(db.poolSize(), 2);
    db.query("SELECT 3", {}, [&](std::optional<DBRows>) { order.append("c"); });
    db.waitForIdle();
    EXPECT_EQ(db.poolSize(), 2);
}

// Another connection to the same file, holding a lock, makes the begin or the commit fail.
class LockHolder {
public:
    // Uses a SQLite handle of its own, outside the queue. The SQL begins a transaction and leaves
    // it open, so its lock lasts as long as this object.
    LockHolder(const QString& path, const char* sql) {
        sqlite3_open(path.toUtf8().constData(), &handle_);
        sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr);
    }
    ~LockHolder() {
        // Ending the transaction releases the lock, so the queue can write again once the object
        // is gone.
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(handle_);
    }

private:
    sqlite3* handle_ = nullptr;
};

TEST_F(QueueTest, ABeginOrCommitThatFailsEndsTheTransactionAsFailed) {
    // A short wait for locks, in milliseconds, so that each blocked step gives up quickly.
    db.setBusyTimeout(20);
    struct Case {
        const char* lock;
        const char* failed;
    };
    // A writer elsewhere blocks the begin; a reader elsewhere blocks the commit.
    for (const Case& c :
         {Case{"BEGIN IMMEDIATE", "BEGIN IMMEDIATE"}, Case{"BEGIN; SELECT count(*) FROM t;", "COMMIT"}}) {
        reports.clear();
        std::optional<bool> result;
        {
            // The block around the holder limits the lock to this one transaction. In the second
            // case the open SELECT keeps a shared lock: with a rollback journal another connection
            // can still begin and insert, but its commit needs the file to itself and fails.
            LockHolder holder(dir.filePath("test.db"), c.lock);
            db.transaction(inserts(3), [&](bool ok) { result = ok; });
            db.waitForIdle();
        }
        EXPECT_EQ(result, false) << c.failed;
        ASSERT_FALSE(reports.isEmpty()) << c.failed;
        // The failed control statement is reported under its own SQL, ahead of anything else.
        EXPECT_EQ(reports.first().first, c.failed);
        EXPECT_EQ(count(), 0) << c.failed;
        // Nothing was left open: the next transaction begins and commits.
        db.transaction(inserts(1), [&](bool ok) { result = ok; });
        db.waitForIdle();
        EXPECT_EQ(result, true) << c.failed;
        // Removes the row just committed, so that the next case can expect a count of 0 again.
        ASSERT_TRUE(run("DELETE FROM t"));
    }
}

TEST_F(QueueTest, TheBeginWaitsItsDelayOnTheGamesClock) {
    auto& clock = timekeeping::Clock::instance();
    // On the manual clock the delay does not run out by itself, which makes the check below
    // independent of the machine's speed.
    clock.useManual();
    db.setTransactionDelay(DBConnection::TRANSACTION_DELAY_MS);
    std::optional<bool> result;
    db.transaction(inserts(1), [&](bool ok) { result = ok; });
    // Twenty turns of the event loop give the begin every chance to come too early.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(result.has_value());
    // A transaction waiting out its delay already counts as running.
    EXPECT_TRUE(db.transactionIsRunning());
    db.waitForIdle();
    EXPECT_EQ(result, true);
    // waitForIdle finished the job on the manual clock, so the clock must have moved on by at
    // least the delay.
    EXPECT_GE(clock.elapsed(), DBConnection::TRANSACTION_DELAY_MS);
    // The clock is shared by the whole process, so later tests need it back on real time.
    clock.useReal();
}

TEST_F(QueueTest, JobsOfAClosedConnectionFailOnTheNextTurn) {
    db.close();
    // Starts with an empty list, which counts as a success, so that the failure has to clear it.
    std::optional<DBRows> rows = DBRows{};
    bool called = false;
    db.query("SELECT 1", {}, [&](std::optional<DBRows> r) {
        rows = r;
        called = true;
    });
    // Even a job that is bound to fail does not call back from inside the call.
    EXPECT_FALSE(called);
    db.waitForIdle();
    EXPECT_TRUE(called);
    EXPECT_FALSE(rows.has_value());
}

// --- Opening the working copy ---

class OpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        shipped = dir.filePath("app/assets/db/VesperineDB.db");
        working = dir.filePath("storage/assets/db/VesperineDB.db");
        // A minimal shipped database: what opening needs is a settings table.
        DBConnection maker;
        maker.setTransactionDelay(0);
        maker.create(shipped, [](bool, const QString&) {});
        // No callbacks are needed here: the jobs run in the order they were queued, so the table
        // exists before its row is inserted.
        maker.exec("CREATE TABLE settings (id INTEGER PRIMARY KEY, version INTEGER)", {}, nullptr);
        maker.exec("INSERT INTO settings (id, version) VALUES (0, 44)", {}, nullptr);
        maker.waitForIdle();
        // Closed before a test copies, changes or removes the file.
        maker.close();
    }

    // Gives an empty string for success and the reason otherwise. The starting text makes a
    // callback that never came look like a failure.
    QString openWorking() {
        QString error = "not called";
        db.open(working, shipped, [&](bool ok, const QString& why) { error = ok ? QString() : why; });
        db.waitForIdle();
        return error;
    }

    static void write(const QString& path, const QByteArray& bytes) {
        // The folders of the working copy do not exist until something creates them, and QFile
        // does not do so.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir dir;
    QString shipped;
    QString working;
    DBConnection db;
};

TEST_F(OpenTest, TheFirstStartCopiesTheShippedFileAndLaterStartsKeepTheWorkingCopy) {
    // Copying a file with Qt carries its permissions over, so a copy of this read-only file could
    // not be written to unless opening it makes it writable.
    QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(openWorking(), QString());
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(QFile::permissions(working) & QFileDevice::WriteOwner);
    bool written = false;
    // 43 is lower than the shipped 44, so a reopening that preferred the higher version would
    // replace the copy and be noticed below.
    db.exec("UPDATE settings SET version = ?", {43},
            [&](std::optional<qint64> id) { written = id.has_value(); });
    db.waitForIdle();
    EXPECT_TRUE(written);
    db.close();

    // The player's copy is kept, whatever the shipped file holds now.
    EXPECT_EQ(openWorking(), QString());
    QVariant version;
    db.query("SELECT version FROM settings", {},
             [&](std::optional<DBRows> rows) { version = rows->first().value("version"); });
    db.waitForIdle();
    EXPECT_EQ(version.toInt(), 43);
}

TEST_F(OpenTest, AnUnusableWorkingCopyIsReportedAndKeptNeverReplaced) {
    QByteArray damaged = read(shipped);
    // The damage covers bytes 4096 to 8191, so the file must hold at least two blocks of that
    // size.
    ASSERT_GE(damaged.size(), 4096 * 2);
    // The first 4096 bytes, with SQLite's header, stay intact, so a look at the header would not
    // be enough to find this damage.
    damaged.replace(4096, 4096, QByteArray(4096, '\x5a')); // the second page, a table's b-tree
    // SQLite opens a file of no length as a new, empty database, so that case has to be recognised
    // by something other than a failed open.
    const QList<QPair<const char*, QByteArray>> cases = {
        {"not a database", QByteArray("id;name\n1;not a database at all\n").repeated(200)},
        {"damaged page", damaged},
        {"empty file", QByteArray()},
    };
    for (const auto& [name, bytes] : cases) {
        // Clears what the case before left behind, as each case puts its own bytes in the same
        // place.
        QFile::remove(working);
        write(working, bytes);
        const QString error = openWorking();
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_TRUE(error.contains(working)) << name << " " << error.toStdString();
        EXPECT_FALSE(db.isOpen()) << name;
        EXPECT_EQ(db.openFailure(), DBConnection::OpenFailure::Damaged) << name;
        // The file must keep its exact bytes: a failed opening neither repairs it nor copies the
        // shipped file over it.
        EXPECT_EQ(read(working), bytes) << name;
    }
}

TEST_F(OpenTest, WhereTheFileCannotBeMadeOrOpenedIsAStorageFailureNotADamagedGame) {
    // A folder where the working copy belongs: nothing in it is damaged, it just cannot be opened.
    QDir().mkpath(working);
    EXPECT_FALSE(openWorking().isEmpty());
    EXPECT_EQ(db.openFailure(), DBConnection::OpenFailure::Storage);
    // Clears the folder away so that the next case can put a file in its place.
    QDir(dir.filePath("storage")).removeRecursively();

    // A file where the folder of the working copy belongs: the copy cannot be made.
    write(dir.filePath("storage/assets"), "not a folder");
    EXPECT_TRUE(openWorking().contains("could not be copied"));
    EXPECT_EQ(db.openFailure(), DBConnection::OpenFailure::Storage);
    QFile::remove(dir.filePath("storage/assets"));

    QFile::remove(shipped);
    // Now there is neither a working copy nor a file to make one from, and this has its own kind
    // of failure.
    openWorking();
    EXPECT_EQ(db.openFailure(), DBConnection::OpenFailure::Missing);
    db.close();
    // Closing clears the failure, so the state does not carry over to the next opening.
    EXPECT_EQ(db.openFailure(), DBConnection::OpenFailure::None);
}

TEST_F(OpenTest, ADamagedFileIsSetAsideWithItsJournalUnderANameOfItsOwn) {
    write(working, "damaged");
    // SQLite looks for a journal under exactly this name beside the database and would roll its
    // pages back into whatever file lies there.
    write(working + "-journal", "pages of it");
    QString why;
    const QString first = DBConnection::setAside(working, &why);
    EXPECT_EQ(first, working + ".damaged") << why.toStdString();
    EXPECT_FALSE(QFile::exists(working));
    EXPECT_FALSE(QFile::exists(working + "-journal")) << "a fresh copy must not replay it";
    EXPECT_EQ(read(first), "damaged");
    // The journal moves under the new name of its database, so the two still belong together.
    EXPECT_EQ(read(first + "-journal"), "pages of it");
    // A second damaged file never overwrites the first one.
    write(working, "damaged again");
    // The plain name is taken, so the next one gets a number, starting with 2.
    EXPECT_EQ(DBConnection::setAside(working, &why), working + ".damaged-2");
    EXPECT_EQ(read(first), "damaged");
    // The next start begins anew from the shipped file.
    EXPECT_EQ(openWorking(), QString());
    // With no file to move the returned name is empty and the reason is filled in.
    EXPECT_TRUE(DBConnection::setAside(dir.filePath("nothing-here.db"), &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(OpenTest, AReadOnlyConnectionReadsTheShippedFileAndWritesNothing) {
    QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = read(shipped);
    bool opened = false;
    // The query and the update are queued without waiting for the opening, and run after it.
    db.openReadOnly(shipped, [&](bool ok, const QString&) { opened = ok; });
    QVariant version;
    // Starts with a value, so the refused update is seen by its clearing.
    std::optional<qint64> written = 1;
    db.query("SELECT version FROM settings", {}, [&](std::optional<DBRows> rows) {
        if (rows && !rows->isEmpty()) version = rows->first().value("version");
    });
    db.exec("UPDATE settings SET version = 1", {}, [&](std::optional<qint64> id) { written = id; });
    db.waitForIdle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(version.toInt(), 44);
    EXPECT_FALSE(written.has_value());
    EXPECT_EQ(read(shipped), before);
    db.close();
    // SQLite can create a missing file when it opens one. Read-only opening must fail instead and
    // leave no file behind. The variable is still true from the first opening, so this callback
    // has to set it to false.
    db.openReadOnly(dir.filePath("none.db"), [&](bool ok, const QString&) { opened = ok; });
    db.waitForIdle();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db")));
}

TEST_F(OpenTest, AMissingShippedFileIsAnError) {
    QFile::remove(shipped);
    const QString error = openWorking();
    EXPECT_TRUE(error.contains("missing")) << error.toStdString();
    // A file left here by the failed attempt would be taken for the player's own copy at the next
    // start.
    EXPECT_FALSE(QFile::exists(working));
}

} // namespace
