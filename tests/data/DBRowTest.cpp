// Query rows: they read as the column-name maps they replace, and the names and value lists a
// statement's rows share never leak a change from one row into another.
#include "data/DBConnection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DBRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        bool opened = false;
        db.create(dir.filePath("rows.db"), [&](bool ok, const QString&) { opened = ok; });
        db.waitForIdle();
        ASSERT_TRUE(opened);
    }

    DBRows query(const QString& sql) {
        DBRows rows;
        bool ok = false;
        db.query(sql, {}, [&](std::optional<DBRows> r) {
            ok = r.has_value();
            if (r) rows = std::move(*r);
        });
        db.waitForIdle();
        EXPECT_TRUE(ok) << sql.toStdString();
        return rows;
    }

    bool run(const QString& sql, const QVariantList& values = {}) {
        bool ok = false;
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
        EXPECT_TRUE(row == DBRow(c.expected)) << c.sql;
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            EXPECT_TRUE(row.contains(it.key())) << c.sql;
            EXPECT_EQ(row.value(it.key()), it.value()) << c.sql;
            EXPECT_EQ(row[it.key()], it.value()) << c.sql;
        }
        QStringList walked;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            walked.append(it.key());
            EXPECT_EQ(*it, c.expected.value(it.key())) << c.sql;
        }
        EXPECT_EQ(walked, c.expected.keys()) << c.sql;
        EXPECT_FALSE(row.contains("missing"));
        EXPECT_FALSE(row.value("missing").isValid());
        EXPECT_EQ(row.value("missing", 42).toInt(), 42);
    }
}

TEST_F(DBRowTest, AChangedRowLeavesTheOtherRowsOfItsStatementAlone) {
    DBRows rows = query("SELECT 1 AS id, 'a' AS v UNION ALL SELECT 2, 'b' UNION ALL SELECT 3, 'c'");
    ASSERT_EQ(rows.size(), 3);
    DBRow copy = rows[1];

    rows[0].insert("extra", "e"); // a key the statement has not
    rows[0].insert("v", "A");
    rows[2].remove("v");
    copy.insert("id", 20);

    EXPECT_EQ(rows[0].toMap(), (QVariantMap{{"id", qint64(1)}, {"v", "A"}, {"extra", "e"}}));
    EXPECT_EQ(rows[0].keys(), (QStringList{"extra", "id", "v"}));
    EXPECT_EQ(rows[1].toMap(), (QVariantMap{{"id", qint64(2)}, {"v", "b"}}));
    EXPECT_FALSE(rows[1].contains("extra"));
    EXPECT_EQ(rows[2].toMap(), (QVariantMap{{"id", qint64(3)}}));
    EXPECT_FALSE(rows[2].remove("v"));
    EXPECT_EQ(copy.toMap(), (QVariantMap{{"id", 20}, {"v", "b"}}));

    rows[2].remove("id");
    EXPECT_TRUE(rows[2].isEmpty());
    EXPECT_TRUE(rows[2] == DBRow());
    rows[2].insert("id", 9);
    EXPECT_EQ(rows[2].toMap(), (QVariantMap{{"id", 9}}));
    EXPECT_FALSE(rows[0] == rows[1]);
}

TEST_F(DBRowTest, AQueryWithoutRowsGivesAnEmptyListAndARowNeedsNoQuery) {
    EXPECT_TRUE(query("SELECT 1 AS id WHERE 0").isEmpty());
    DBRow row;
    EXPECT_TRUE(row.isEmpty());
    EXPECT_TRUE(row.keys().isEmpty());
    EXPECT_EQ(row.begin(), row.end());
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
    for (const QVariantMap& row : std::as_const(rows))
        if (row.value("id").toInt() == 2) found = &row;
    ASSERT_NE(found, nullptr);
    rows[1].insert("v", "changed");
    rows[1].insert("new", 3);
    EXPECT_EQ(*found, (QVariantMap{{"id", qint64(2)}, {"v", "changed"}, {"new", 3}}));
    EXPECT_EQ(QVariantMap(rows[0]), (QVariantMap{{"id", qint64(1)}, {"v", "a"}}));
    rows[1].remove("new");
    EXPECT_FALSE(found->contains("new"));
}

TEST_F(DBRowTest, ManyRowsKeepEachTheirOwnValues) {
    // Enough rows for several shared value lists, and texts that repeat (more kinds than are
    // kept), never repeat, run long, or change type down the column.
    ASSERT_TRUE(run("CREATE TABLE m (id INTEGER PRIMARY KEY, kind TEXT, code TEXT, body TEXT, mixed)"));
    const int n = 1200;
    const auto kind = [](int i) { return QString("kind%1").arg(i % 11); };
    const auto code = [](int i) { return QString::number(100000 + i); };
    const auto body = [](int i) { return QString("a longer text than any kept, number %1 of them").arg(i); };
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
        ASSERT_EQ(row.value("mixed").typeId(), mixed(i).typeId()) << i;
    }
    // A row changed in the middle of a shared list leaves its neighbours as they were.
    rows[300].insert("kind", "other");
    rows[301].remove("body");
    EXPECT_EQ(rows[300].value("kind").toString(), "other");
    EXPECT_EQ(rows[299].value("kind"), QVariant(kind(299)));
    EXPECT_EQ(rows[301].value("kind"), QVariant(kind(301)));
    EXPECT_FALSE(rows[301].contains("body"));
    EXPECT_EQ(rows[302].value("body"), QVariant(body(302)));
    EXPECT_EQ(rows[300].values().size(), 5);
}

TEST_F(DBRowTest, RowsACallbackKeepsOutliveTheConnectionsOwn) {
    // The connection lets go of its rows after the callback, away from this thread; what the
    // callback kept is still whole, also once the connection is closed from the callback.
    DBRows kept;
    db.query("SELECT 'a text long enough to be its own, row ' || 1 AS t, 'x' AS u UNION ALL SELECT 'b', 'y'",
             {}, [&](std::optional<DBRows> rows) {
                 ASSERT_TRUE(rows);
                 kept = *rows;
                 rows->first().insert("u", "changed in the callback");
             });
    std::optional<DBRows> second;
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
