// Query rows: they read as the column-name maps they replace, the names and value lists a
// statement's rows share never leak a change from one row into another, and JSON columns parsed
// while the statement is read give what parsing their text afterwards would.
#include "data/DBConnection.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The connection answers through callbacks, so query and run queue a statement, wait until the
// queue is idle and hand back the result as a plain value. Each test opens its own database file.
// db is declared after dir and so is destroyed first, before the folder is removed.
class DBRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        bool opened = false;
        db.create(dir.filePath("rows.db"), [&](bool ok, const QString&) { opened = ok; });
        // The result of opening arrives in the callback, so opened means nothing until the queue
        // is idle.
        db.waitForIdle();
        ASSERT_TRUE(opened);
    }

    DBRows query(const QString& sql, const QStringList& jsonColumns = {}) {
        DBRows rows;
        bool ok = false;
        // The callback writes to locals of this function, which is sound because waitForIdle
        // returns only after it has run. A failed statement arrives as an empty optional; the
        // helper then records a failure and returns an empty list.
        db.query(sql, {}, jsonColumns, [&](std::optional<DBRows> r) {
            ok = r.has_value();
            if (r) rows = std::move(*r);
        });
        db.waitForIdle();
        EXPECT_TRUE(ok) << sql.toStdString();
        return rows;
    }

    bool run(const QString& sql, const QVariantList& values = {}) {
        bool ok = false;
        // Only success is passed on. An id that is present means the statement ran, whatever its
        // number.
        db.exec(sql, values, [&](std::optional<qint64> id) { ok = id.has_value(); });
        db.waitForIdle();
        return ok;
    }

    QTemporaryDir dir;
    DBConnection db;
};

TEST_F(DBRowTest, ReadsAsTheMapOfItsColumns) {
    struct Case {
        const char* sql;
        QVariantMap expected;
    };
    // The expected maps are sorted by key, as QVariantMap always is. The blob begins with a zero
    // byte and so is given its length of 2; from the bare literal the QByteArray would stop at
    // that byte and be empty.
    const QList<Case> cases = {
        // Keys in sorted order whatever the column order; each type as the row always gave it.
        {"SELECT 'b' AS zeta, 7 AS alpha, 2.5 AS mid, NULL AS none, x'0001' AS blob",
         {{"zeta", "b"},
          {"alpha", qint64(7)},
          {"mid", 2.5},
          {"none", QVariant()},
          {"blob", QByteArray("\x00\x01", 2)}}},
        // Two columns of one name are one key with the later column's value.
        {"SELECT 1 AS id, 'x' AS v, 2 AS id", {{"id", qint64(2)}, {"v", "x"}}},
        // Names as the statement gives them, upper case and expressions included.
        {"SELECT 3 AS Id, 1 + 1", {{"Id", qint64(3)}, {"1 + 1", qint64(2)}}},
        {"SELECT 'Grüße' AS ä", {{"ä", QStringLiteral("Grüße")}}},
    };
    for (const Case& c : cases) {
        const DBRows rows = query(c.sql);
        ASSERT_EQ(rows.size(), 1) << c.sql;
        const DBRow& row = rows.first();
        EXPECT_EQ(row.toMap(), c.expected) << c.sql;
        EXPECT_EQ(QVariantMap(row), c.expected) << c.sql;
        EXPECT_EQ(row.keys(), c.expected.keys()) << c.sql;
        EXPECT_EQ(row.values(), c.expected.values()) << c.sql;
        EXPECT_EQ(row.size(), c.expected.size()) << c.sql;
        // The right-hand row is built from a map and not by a statement, so equality has to go by
        // names and values and not by where they are kept.
        EXPECT_TRUE(row == DBRow(c.expected)) << c.sql;
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            EXPECT_TRUE(row.contains(it.key())) << c.sql;
            EXPECT_EQ(row.value(it.key()), it.value()) << c.sql;
            EXPECT_EQ(row[it.key()], it.value()) << c.sql;
        }
        // Collects the keys as the iterator gives them, to show that a walk follows the same
        // sorted order as keys().
        QStringList walked;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            walked.append(it.key());
            EXPECT_EQ(*it, c.expected.value(it.key())) << c.sql;
        }
        EXPECT_EQ(walked, c.expected.keys()) << c.sql;
        // A missing name gives an invalid value, or the fallback if one is passed, and asking for
        // it adds nothing to the row.
        EXPECT_FALSE(row.contains("missing"));
        EXPECT_FALSE(row.value("missing").isValid());
        EXPECT_EQ(row.value("missing", 42).toInt(), 42);
    }
}

TEST_F(DBRowTest, AChangedRowLeavesTheOtherRowsOfItsStatementAlone) {
    // In a UNION ALL the first SELECT names the columns, so all three rows have id and v.
    DBRows rows = query("SELECT 1 AS id, 'a' AS v UNION ALL SELECT 2, 'b' UNION ALL SELECT 3, 'c'");
    ASSERT_EQ(rows.size(), 3);
    // Copied before the changes, so it must keep the old values of row 1 and later change without
    // touching that row.
    DBRow copy = rows[1];

    rows[0].insert("extra", "e"); // a key the statement has not
    rows[0].insert("v", "A");
    // The name goes from this row alone; rows 0 and 1 still have their v.
    rows[2].remove("v");
    copy.insert("id", 20);

    EXPECT_EQ(rows[0].toMap(), (QVariantMap{{"id", qint64(1)}, {"v", "A"}, {"extra", "e"}}));
    EXPECT_EQ(rows[0].keys(), (QStringList{"extra", "id", "v"}));
    EXPECT_EQ(rows[1].toMap(), (QVariantMap{{"id", qint64(2)}, {"v", "b"}}));
    // A new name that went into a list shared by the statement's rows would turn up here.
    EXPECT_FALSE(rows[1].contains("extra"));
    EXPECT_EQ(rows[2].toMap(), (QVariantMap{{"id", qint64(3)}}));
    // A second removal finds nothing and says so by returning false.
    EXPECT_FALSE(rows[2].remove("v"));
    EXPECT_EQ(copy.toMap(), (QVariantMap{{"id", 20}, {"v", "b"}}));

    // With its last value gone, a row equals one that never had any, and it can be filled again.
    rows[2].remove("id");
    EXPECT_TRUE(rows[2].isEmpty());
    EXPECT_TRUE(rows[2] == DBRow());
    rows[2].insert("id", 9);
    EXPECT_EQ(rows[2].toMap(), (QVariantMap{{"id", 9}}));
    EXPECT_FALSE(rows[0] == rows[1]);
}

TEST_F(DBRowTest, AQueryWithoutRowsGivesAnEmptyListAndARowNeedsNoQuery) {
    // The helper also expects success, so this tells an empty result from a failed query.
    EXPECT_TRUE(query("SELECT 1 AS id WHERE 0").isEmpty());
    DBRow row;
    EXPECT_TRUE(row.isEmpty());
    EXPECT_TRUE(row.keys().isEmpty());
    EXPECT_EQ(row.begin(), row.end());
    // Inserted in the order b, a but read in the order of the names: first() gives the 1 of a, and
    // lastKey() is b.
    row.insert("b", 2);
    row.insert("a", 1);
    EXPECT_EQ(row.toMap(), (QVariantMap{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(row.first().toInt(), 1);
    EXPECT_EQ(row.lastKey(), "b");
}

TEST_F(DBRowTest, AMapViewLastsAsLongAsItsRowAndSeesItsChanges) {
    DBRows rows = query("SELECT 1 AS id, 'a' AS v UNION ALL SELECT 2, 'b'");
    ASSERT_EQ(rows.size(), 2);
    // The way views keep a record they found: a pointer to the map of a row they walked over.
    const QVariantMap* found = nullptr;
    // The reference binds to a map that belongs to the row. If the conversion made a temporary map
    // instead, found would point at something gone after its pass of the loop. std::as_const keeps
    // the loop from detaching the list.
    for (const QVariantMap& row : std::as_const(rows))
        if (row.value("id").toInt() == 2) found = &row;
    ASSERT_NE(found, nullptr);
    // Both a changed value and a new name must show through the pointer taken before, without
    // asking the row for its map again.
    rows[1].insert("v", "changed");
    rows[1].insert("new", 3);
    EXPECT_EQ(*found, (QVariantMap{{"id", qint64(2)}, {"v", "changed"}, {"new", 3}}));
    // The first row gets its map only now, after its neighbour has changed, and must know nothing
    // of the name "new".
    EXPECT_EQ(QVariantMap(rows[0]), (QVariantMap{{"id", qint64(1)}, {"v", "a"}}));
    rows[1].remove("new");
    EXPECT_FALSE(found->contains("new"));
}

TEST_F(DBRowTest, ManyRowsKeepEachTheirOwnValues) {
    // Enough rows for several shared value lists, and texts that repeat (more kinds than are
    // kept), never repeat, run long, or change type down the column.
    ASSERT_TRUE(run("CREATE TABLE m (id INTEGER PRIMARY KEY, kind TEXT, code TEXT, body TEXT, mixed)"));
    const int n = 1200;
    // Eleven texts that take turns: row 299 has kind2, row 300 has kind3 and row 301 has kind4, so
    // a value taken from a neighbouring row is noticed.
    const auto kind = [](int i) { return QString("kind%1").arg(i % 11); };
    const auto code = [](int i) { return QString::number(100000 + i); };
    const auto body = [](int i) { return QString("a longer text than any kept, number %1 of them").arg(i); };
    // The tests run in this order: 35 gives NULL although 5 divides it, 10 gives a number, 9 an
    // empty text and 8 the text ä. The column mixed is declared without a type, so SQLite stores
    // each value in the type it was given.
    const auto mixed = [](int i) -> QVariant {
        if (i % 7 == 0) return QVariant();
        if (i % 5 == 0) return qint64(i);
        return i % 2 ? QString("") : QString("ä");
    };
    QList<DBStatement> inserts;
    for (int i = 0; i < n; ++i)
        inserts.append({"INSERT INTO m (id, kind, code, body, mixed) VALUES (?, ?, ?, ?, ?)",
                        {i, kind(i), code(i), body(i), mixed(i)}});
    bool ok = false;
    db.setTransactionDelay(0);
    // All rows go in as one transaction, which spares a commit for each of the 1200.
    db.transaction(
        inserts, [&](bool r) { ok = r; }, false, DBConnection::BULK_POOL_SIZE);
    db.waitForIdle();
    ASSERT_TRUE(ok);

    DBRows rows = query("SELECT * FROM m ORDER BY id");
    ASSERT_EQ(rows.size(), n);
    for (int i = 0; i < n; ++i) {
        const DBRow& row = rows.at(i);
        ASSERT_EQ(row.value("id").toInt(), i);
        ASSERT_EQ(row.value("kind"), QVariant(kind(i))) << i;
        ASSERT_EQ(row.value("code"), QVariant(code(i))) << i;
        ASSERT_EQ(row.value("body"), QVariant(body(i))) << i;
        ASSERT_EQ(row.value("mixed"), mixed(i)) << i;
        // QVariant compares numbers by value across number types, so an int would pass the line
        // above where a qint64 is expected. The type is therefore compared too.
        ASSERT_EQ(row.value("mixed").typeId(), mixed(i).typeId()) << i;
    }
    // A row changed in the middle of a shared list leaves its neighbours as they were.
    rows[300].insert("kind", "other");
    // Removes a column from one row, while the row behind it must still have its own.
    rows[301].remove("body");
    EXPECT_EQ(rows[300].value("kind").toString(), "other");
    EXPECT_EQ(rows[299].value("kind"), QVariant(kind(299)));
    EXPECT_EQ(rows[301].value("kind"), QVariant(kind(301)));
    EXPECT_FALSE(rows[301].contains("body"));
    EXPECT_EQ(rows[302].value("body"), QVariant(body(302)));
    // Setting a name that the row already has replaces the value, so the count stays at the five
    // columns.
    EXPECT_EQ(rows[300].values().size(), 5);
}

TEST_F(DBRowTest, JsonColumnsGiveWhatParsingTheirTextWould) {
    // payload has no declared type, so texts, blobs and the number come back in the type they were
    // stored in.
    ASSERT_TRUE(run("CREATE TABLE p (id INTEGER PRIMARY KEY, payload, other TEXT)"));
    // The position in this list becomes the row's id, and the last two checks of the test read
    // rows 0 and 10 by number. New payloads therefore belong at the end.
    const QList<QVariant> payloads = {
        QString(R"({"children":[2,3],"text_id":"10001","b":{"c":true}})"),
        QString(R"([1,"two"])"),
        QString("-1"),             // valid JSON, but no document
        QString(R"({"broken": )"), // does not parse
        QString(""),
        QVariant(),
        qint64(7),
        QByteArray(R"({"from":"a blob"})"),
        QByteArray("\x00\x01", 2),
        QByteArray("{\"bad\":\"\xff\xfe\"}"), // no valid UTF-8: read as a QString, it is repaired
        QString(R"({"dup":1,"dup":2,"é":"ü"})"),
    };
    for (int i = 0; i < payloads.size(); ++i)
        ASSERT_TRUE(run("INSERT INTO p (id, payload, other) VALUES (?, ?, ?)", {i, payloads[i], "{}"}));
    // A text, not a blob, of bytes that are no valid UTF-8.
    const int badText = int(payloads.size());
    // The bytes are turned into a text inside SQL, because a QString is always stored as valid
    // UTF-8. The cast changes the type and leaves the bytes as they are.
    ASSERT_TRUE(
        run("INSERT INTO p (id, payload, other) VALUES (?, CAST(x'7b2262223a22fffe227d' AS TEXT), 'x')",
            {badText}));

    // The same rows are read twice, without and with payload named as JSON. The first reading,
    // parsed here, gives the expected result for the second.
    const DBRows plain = query("SELECT id, payload, other FROM p ORDER BY id");
    const DBRows parsed = query("SELECT id, payload, other FROM p ORDER BY id", {"payload"});
    ASSERT_EQ(plain.size(), badText + 1);
    ASSERT_EQ(parsed.size(), badText + 1);
    // Makes sure that the cast gave a text; as a blob, the row would only repeat a case from the
    // list.
    ASSERT_EQ(plain[badText].value("payload").typeId(), QMetaType::QString);
    for (int i = 0; i <= badText; ++i) {
        const QVariant before = plain[i].value("payload");
        const QVariant after = parsed[i].value("payload");
        // What a model did with the plain value on the main thread.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(before.toString().toUtf8(), &error);
        // Only texts and blobs are candidates. The number 7 has to stay a number, whatever its
        // digits would parse to.
        const bool text = before.typeId() == QMetaType::QString || before.typeId() == QMetaType::QByteArray;
        if (text && error.error == QJsonParseError::NoError) {
            if (doc.isArray()) {
                ASSERT_EQ(after.typeId(), QMetaType::QJsonArray) << i;
                EXPECT_EQ(after.toJsonArray(), doc.array()) << i;
            } else {
                ASSERT_EQ(after.typeId(), QMetaType::QJsonObject) << i;
                EXPECT_EQ(after.toJsonObject(), doc.object()) << i;
            }
        } else {
            // What does not parse comes back as it was, type included: broken text, an empty text,
            // NULL and a blob that is no JSON.
            EXPECT_EQ(after.typeId(), before.typeId()) << i;
            EXPECT_EQ(after, before) << i;
        }
        // The first eleven rows hold {} here, which is valid JSON, but this column was not named
        // for parsing and must stay as it is.
        EXPECT_EQ(parsed[i].value("other"), plain[i].value("other")) << i;
    }
    EXPECT_EQ(parsed[0].value("payload").toJsonObject().value("children").toArray().at(1).toInt(), 3);
    // When a key occurs twice in an object, the later value wins, here 2.
    EXPECT_EQ(parsed[10].value("payload").toJsonObject().value("dup").toInt(), 2);
}

TEST_F(DBRowTest, ManyJsonTextsAreParsedEachIntoItsOwnRowAndTheQueueKeepsItsOrder) {
    // Many blocks of rows; every few texts are broken and stay text.
    const int n = 5000;
    // The recursive query makes the rows without a table. It counts from 0 and stops at the number
    // put in for %1, so n - 1 gives exactly n rows. Rows 5, 102, 199 and so on get a broken text.
    const QString sql =
        QString(
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
            "SELECT i AS id, CASE WHEN i % 97 = 5 THEN '{broken' || i "
            "ELSE '{\"id\":' || i || ',\"children\":[' || (i + 1) || ']}' END AS payload FROM k ORDER BY i")
            .arg(n - 1);
    QStringList order;
    std::optional<DBRows> streamed;
    // The statements are queued without waiting in between, and each callback notes its turn. The
    // list shows whether the quick queries around the big one overtake it.
    db.query("SELECT 1 AS n", {}, [&](std::optional<DBRows>) { order.append("before"); });
    db.query(sql, {}, {"payload"}, [&](std::optional<DBRows> rows) {
        order.append("streamed");
        streamed = std::move(rows);
    });
    db.query("SELECT 1 AS n", {}, [&](std::optional<DBRows>) { order.append("after"); });
    db.query("SELECT * FROM missing", {}, {"payload"},
             [&](std::optional<DBRows> rows) { order.append(rows ? "missing rows" : "missing fails"); });
    db.waitForIdle();
    EXPECT_EQ(order, QStringList({"before", "streamed", "after", "missing fails"}));
    ASSERT_TRUE(streamed);
    ASSERT_EQ(streamed->size(), n);
    for (int i = 0; i < n; ++i) {
        const QVariant payload = streamed->at(i).value("payload");
        ASSERT_EQ(streamed->at(i).value("id").toInt(), i);
        if (i % 97 == 5) {
            ASSERT_EQ(payload, QVariant(QString("{broken%1").arg(i))) << i;
        } else {
            ASSERT_EQ(payload.typeId(), QMetaType::QJsonObject) << i;
            // Each text carries the id of its row, so a parsed object that was put into another
            // row would show here.
            ASSERT_EQ(payload.toJsonObject().value("id").toInt(), i) << i;
            ASSERT_EQ(payload.toJsonObject().value("children").toArray().first().toInt(), i + 1) << i;
        }
    }
}

TEST_F(DBRowTest, ABigLoadTakenInBlocksGivesEveryRowInOrderBeforeItsEndAndInItsTurn) {
    // Many blocks, enough JSON for the parser to fall behind the reading (and the main thread to
    // parse some blocks itself); a short text that repeats down a column; some texts broken.
    const int n = 12000;
    const QString sql =
        QString("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
                "SELECT i AS id, CASE WHEN i % 3 = 0 THEN 'finished' ELSE 'closed' END AS status, "
                "CASE WHEN i % 89 = 7 THEN '{broken' || i ELSE '{\"id\":' || i || "
                "',\"children\":[' || (i + 1) || ',' || (i + 2) || '],\"text_id\":\"' || (10000 + i) || "
                "'\",\"delay_before\":\"2\",\"type\":\"image\",\"width\":\"480\"}' END AS payload "
                "FROM k ORDER BY i")
            .arg(n - 1);
    // The same query taken in one piece is what the joined blocks are compared with.
    const DBRows whole = query(sql, {"payload"});
    QStringList order;
    DBRows taken;
    int blocks = 0;
    db.query("SELECT 1 AS n", {}, [&](std::optional<DBRows>) { order.append("before"); });
    db.queryInBlocks(
        sql, {}, {"payload"},
        [&](const DBRows& rows) {
            // Blocks that follow each other count as one entry. If another callback came between
            // two of them, "blocks" would be noted twice and the comparison of the order would
            // fail.
            if (order.isEmpty() || order.last() != "blocks") order.append("blocks");
            ++blocks;
            // The block is only lent to the callback as a const reference, so its rows are added
            // to a list of the test's own.
            taken += rows;
        },
        [&](bool ok) { order.append(ok ? "done" : "failed"); });
    db.query("SELECT 1 AS n", {}, [&](std::optional<DBRows>) { order.append("after"); });
    // A query that fails hands over no block at all; its end callback alone is called, with false.
    db.queryInBlocks(
        "SELECT * FROM missing", {}, {}, [&](const DBRows&) { order.append("missing rows"); },
        [&](bool ok) { order.append(ok ? "missing done" : "missing failed"); });
    db.waitForIdle();
    EXPECT_EQ(order, QStringList({"before", "blocks", "done", "after", "missing failed"}));
    // With a single block, the order and the joining would not have been tested.
    EXPECT_GT(blocks, 1);
    ASSERT_EQ(taken.size(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(taken[i], whole[i]) << i;
    EXPECT_EQ(taken[7].value("payload"), QVariant(QString("{broken7")));
    // The last id is 11999, which leaves 2 when divided by 3, so "closed" is expected.
    EXPECT_EQ(taken[n - 1].value("status").toString(), (n - 1) % 3 == 0 ? "finished" : "closed");
}

TEST_F(DBRowTest, AClosedConnectionDropsAQueryItWasStillReading) {
    bool called = false;
    db.query("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) "
             "SELECT i, '{}' AS payload FROM k",
             {}, {"payload"}, [&](std::optional<DBRows>) { called = true; });
    db.queryInBlocks(
        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 3000) SELECT i FROM k", {},
        {}, [&](const DBRows&) { called = true; }, [&](bool) { called = true; });
    // Closed without waiting first, while both queries are queued or being read. Neither may
    // report anything any more, not even a failure or an end.
    db.close();
    db.waitForIdle();
    QCoreApplication::processEvents(); // what the worker posted before it stopped
    EXPECT_FALSE(called);
}

TEST_F(DBRowTest, RowsACallbackKeepsOutliveTheConnectionsOwn) {
    // The connection lets go of its rows after the callback, away from this thread; what the
    // callback kept is still whole, also once the connection is closed from the callback.
    DBRows kept;
    db.query("SELECT 'a text long enough to be its own, row ' || 1 AS t, 'x' AS u UNION ALL SELECT 'b', 'y'",
             {}, [&](std::optional<DBRows> rows) {
                 ASSERT_TRUE(rows);
                 // Taking a copy is all a callback has to do to keep the rows. The change on the
                 // next line is made to the connection's list and must not reach this copy, whose
                 // u is still x at the end.
                 kept = *rows;
                 rows->first().insert("u", "changed in the callback");
             });
    std::optional<DBRows> second;
    // The copy is taken before the connection is closed from inside its own callback, and it has
    // to hold its row afterwards.
    db.query("SELECT 1 AS n", {}, [&](std::optional<DBRows> rows) {
        second = rows;
        db.close();
    });
    db.waitForIdle();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].value("t").toString(), "a text long enough to be its own, row 1");
    EXPECT_EQ(kept[0].value("u").toString(), "x");
    EXPECT_EQ(kept[1].toMap(), (QVariantMap{{"t", "b"}, {"u", "y"}}));
    ASSERT_TRUE(second && second->size() == 1);
    EXPECT_EQ(second->first().value("n").toInt(), 1);
}

} // namespace
