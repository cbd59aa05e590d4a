// The semicolon-separated import format: how files split into records, how values reach the
// tables unchanged, the two modes, and broken files that fail with their name and line.
#include "data/CsvImport.h"
#include "support/DbFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One input for CsvImport::parse with the header and records it must yield; name only labels a
// failed check.
struct ParseCase {
    const char* name;
    QByteArray bytes;
    QStringList header;
    QList<CsvRecord> records;
};

// Compares line numbers as well as fields, so a record with the right values but the wrong line
// fails too. The size check comes first because the loop indexes b with the positions of a.
bool sameRecords(const QList<CsvRecord>& a, const QList<CsvRecord>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].line != b[i].line || a[i].fields != b[i].fields) return false;
    return true;
}

TEST(ImportFormat, FilesSplitIntoHeaderAndRecordsAtEveryKindOfLineBreak) {
    const QStringList ab = {"a", "b"};
    const QList<ParseCase> cases = {
        {"LF", "a;b\n1;2\n3;4\n", ab, {{2, {"1", "2"}}, {3, {"3", "4"}}}},
        {"CR LF", "a;b\r\n1;2\r\n3;4\r\n", ab, {{2, {"1", "2"}}, {3, {"3", "4"}}}},
        {"CR", "a;b\r1;2\r3;4", ab, {{2, {"1", "2"}}, {3, {"3", "4"}}}},
        {"header only", "a;b\n", ab, {}},
        {"empty lines are skipped", "a;b\n\n1;2\r\n\r\n", ab, {{3, {"1", "2"}}}},
        {"a lone separator is a record of empty values", "a;b\n;\n", ab, {{2, {"", ""}}}},
        {"blanks belong to the value", "a;b\n x ; y\n", ab, {{2, {" x ", " y"}}}},
        {"quotes are ordinary characters", "a;b\n\"x;y\"\n", ab, {{2, {"\"x", "y\""}}}},
        {"a closing separator adds a field", "a;b\n1;2;\n", ab, {{2, {"1", "2", ""}}}},
        {"byte-order mark dropped",
         "\xEF\xBB\xBF"
         "a;b\n1;2",
         ab,
         {{2, {"1", "2"}}}},
    };
    for (const ParseCase& c : cases) {
        CsvFile file;
        QString error;
        // A fatal check, since after a failed parse the contents of file say nothing about the
        // splitting.
        ASSERT_TRUE(CsvImport::parse(c.bytes, &file, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(file.header, c.header) << c.name;
        EXPECT_TRUE(sameRecords(file.records, c.records)) << c.name;
    }
}

TEST(ImportFormat, TextThatIsNotUtf8OrNoFileAtAllIsRefusedWithItsLine) {
    const QList<QPair<QByteArray, QString>> cases = {
        {"kind;status\nfirst;0\n\xe4rger;1\n", "line 3: not UTF-8"}, // Latin-1 umlaut
        {"kind\xff;status\n", "line 1: not UTF-8"},
        {"", "line 1: no header"},
    };
    for (const auto& [bytes, expected] : cases) {
        CsvFile file;
        QString error;
        EXPECT_FALSE(CsvImport::parse(bytes, &file, &error));
        EXPECT_TRUE(error.startsWith(expected)) << error.toStdString();
    }
}

// Runs the whole import against a database: bytes go to a file, the loader turns them into
// statements, and the fixture executes those.
class ImportTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
    // database that did not open.
    void SetUp() override { ASSERT_TRUE(fixture.isOpen()) << fixture.openError().toStdString(); }

    // Loads the text as file "<name>" for the table and runs its statements as one transaction.
    QString import(const QString& table, ImportMode mode, const QByteArray& bytes) {
        // The counter gives repeated imports in one test their own files, file1.csv, file2.csv and
        // so on. The loader gets the "patchX/" label separately from this path, and the label is
        // what the expected messages contain.
        const QString path = files.filePath(QString("file%1.csv").arg(++counter));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        // Closing flushes the buffered bytes; the loader opens the file by its path and would
        // otherwise find it incomplete.
        out.close();
        // Stays in place if the callback never runs, so that import returns a non-empty text and
        // cannot be mistaken for a success.
        QString error = "not called";
        std::optional<QList<DBStatement>> statements;
        // The callback writes to locals of this method by reference, so it has to run before
        // import returns. The wait for the idle database below is there for that.
        CsvImport::loadFile(fixture.db(), path, "patchX/" + table + ".csv", table, mode,
                            [&](std::optional<QList<DBStatement>> s, const QString& why) {
                                statements = std::move(s);
                                error = why;
                            });
        fixture.db()->waitForIdle();
        // An empty QString means success. Without statements the loader's message is returned and
        // nothing is executed; with them, a failure can only come from the transaction.
        if (!statements) return error;
        return fixture.transaction(*statements) ? QString() : QStringLiteral("transaction failed");
    }

    DbFixture fixture;
    QTemporaryDir files;
    int counter = 0;
};

TEST_F(ImportTest, ValuesReachTheTableAsTheyStandInTheFile) {
    ASSERT_EQ(import("texts", ImportMode::Add,
                     "identifier;language;text;gender\n"
                     "t1;fr;J'ai un conseil pour toi !;\n"
                     "t2;de;null;null\n"
                     "t3;en; ends in a blank ;male\n"),
              QString());
    // The ordering fixes the rows as t1, t2, t3 for the index checks below. typeof tells an empty
    // text from NULL, which a check through toString could not, as both turn into an empty string.
    const auto rows = fixture.query("SELECT identifier, text, gender, typeof(gender) AS gtype FROM texts "
                                    "WHERE identifier IN ('t1', 't2', 't3') ORDER BY identifier");
    ASSERT_TRUE(rows && rows->size() == 3);
    EXPECT_EQ(rows->at(0).value("text").toString(), "J'ai un conseil pour toi !");
    // An empty field is the empty text, not NULL; the letters null are a text.
    EXPECT_EQ(rows->at(0).value("gtype").toString(), "text");
    EXPECT_EQ(rows->at(0).value("gender").toString(), "");
    EXPECT_EQ(rows->at(1).value("text").toString(), "null");
    EXPECT_EQ(rows->at(2).value("text").toString(), " ends in a blank ");

    // The JSON holds commas and quotes but no semicolon, so it stays a single field. Comparing the
    // stored text with this string shows that it was not reformatted.
    const QString payload =
        R"({"text_id":"60126","children":[60127,60128],"is_chapterstart":0,"is_start":0})";
    ASSERT_EQ(import("nodes", ImportMode::Add,
                     "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n"
                     "60126;50000;3;1;" +
                         payload.toUtf8() + ";;text;text;closed\n"),
              QString());
    // SQLite converts a value by the type of its column: the digits 60126 become an integer, while
    // the empty sort field cannot be converted and stays text.
    const auto node = fixture.query("SELECT payload, typeof(id) AS idtype, typeof(sort) AS sorttype "
                                    "FROM nodes WHERE id = 60126");
    ASSERT_TRUE(node && node->size() == 1);
    EXPECT_EQ(node->first().value("payload").toString(), payload);
    EXPECT_EQ(node->first().value("idtype").toString(), "integer");
    // An empty field in an INTEGER column keeps the empty text; the column default does not apply.
    EXPECT_EQ(node->first().value("sorttype").toString(), "text");

    // The table decides the type, not the look of the value: 100700 is stored as an integer in
    // sort, whereas 3 stays text in day. The header also shows that columns may come in an order
    // of the file's choosing.
    ASSERT_EQ(import("chapters", ImportMode::Add, "sort;chapter_id;day\n100700;1005;3\n"), QString());
    const auto chapter =
        fixture.query("SELECT typeof(sort) AS s, typeof(day) AS d FROM chapters WHERE sort = 100700");
    ASSERT_TRUE(chapter && chapter->size() == 1);
    EXPECT_EQ(chapter->first().value("s").toString(), "integer");
    EXPECT_EQ(chapter->first().value("d").toString(), "text");
}

TEST_F(ImportTest, UpdatesKeyOnTheFirstColumnAndSetOnlyTheFieldsARecordHas) {
    // Read before the import, so that the check below compares with what the row held and not with
    // a fixed value.
    const QVariant typeBefore = fixture.scalar("SELECT type FROM nodes WHERE id = 26644");
    ASSERT_EQ(import("nodes", ImportMode::Update,
                     "id;chapter_id;day;chat_type_id;payload;type;type_default\n"
                     "26644;50001\n"           // two fields under seven columns: only chapter_id
                     "999999;1;1;1;{};x;x\n"), // a key that matches nothing is no error
              QString());
    EXPECT_EQ(fixture.scalar("SELECT chapter_id FROM nodes WHERE id = 26644").toInt(), 50001);
    EXPECT_EQ(fixture.scalar("SELECT type FROM nodes WHERE id = 26644"), typeBefore);
    // An invalid QVariant means that no row was found: an update whose key is missing does not
    // insert one.
    EXPECT_FALSE(fixture.scalar("SELECT id FROM nodes WHERE id = 999999").isValid());

    // The key is the header's first column, whatever its name: here "kind".
    ASSERT_EQ(import("tutorials", ImportMode::Update, "kind;status\nrate_game;2\n"), QString());
    EXPECT_EQ(fixture.scalar("SELECT status FROM tutorials WHERE kind = 'rate_game'").toInt(), 2);
}

TEST_F(ImportTest, NumericSettingsGoThroughTheCheckAndARefusedOneKeepsItsStoredValue) {
    // Sets known values first, so that a column keeping its old value can be told from one that
    // was overwritten.
    ASSERT_TRUE(fixture
                    .exec("UPDATE settings SET currency = 40, lifes = 5, timeout_settings = 300, "
                          "abtest_id = 3, testerlink_url = 'a'")
                    .has_value());
    // The key comes from the existing row, because an update with a key that matches nothing would
    // succeed without changing anything.
    const QString id = fixture.scalar("SELECT id FROM settings").toString();
    // Three numbers are refused: abc is no number, 1e308 is too large and -600 is negative, so 40,
    // 5 and 300 remain. The 7 is accepted, and the same -600 goes into testerlink_url because that
    // column holds text.
    ASSERT_EQ(import("settings", ImportMode::Update,
                     "id;currency;lifes;timeout_settings;abtest_id;testerlink_url\n" + id.toUtf8() +
                         ";abc;1e308;-600;7;-600\n"),
              QString());
    EXPECT_EQ(fixture
                  .scalar("SELECT currency || '/' || lifes || '/' || timeout_settings || '/' || abtest_id || "
                          "'/' || testerlink_url FROM settings")
                  .toString()
                  .toStdString(),
              "40/5/300/7/-600")
        << "the refused keep their value; a text takes any text";
    // A row whose every value is refused is left out; nothing fails.
    ASSERT_EQ(import("settings", ImportMode::Update, "id;currency\n" + id.toUtf8() + ";1e19\n"), QString());
    // 1e19 was the only value in the record, so nothing was left to set and the 40 from the start
    // of the test is still there.
    EXPECT_EQ(fixture.scalar("SELECT currency FROM settings").toInt(), 40);
    // An insertion leaves a refused column to its default.
    ASSERT_EQ(import("settings", ImportMode::Add, "id;currency;lifes\n77;-5;3\n"), QString());
    // The -5 is refused and currency takes its default 0, while the valid 3 next to it is stored.
    EXPECT_EQ(fixture.scalar("SELECT currency || '/' || lifes FROM settings WHERE id = 77")
                  .toString()
                  .toStdString(),
              "0/3");
    // Other tables keep numbers as the file has them.
    ASSERT_EQ(import("chapters", ImportMode::Add, "sort;chapter_id;day\n-5;1006;1e308\n"), QString());
    // The negative key refused in settings would be missing here if the check applied to chapters;
    // 1e308 in day does not stop the row either.
    EXPECT_EQ(fixture.scalar("SELECT count(*) FROM chapters WHERE sort = -5").toInt(), 1);
}

TEST_F(ImportTest, BrokenFilesFailBeforeAnythingIsWrittenNamingFileAndLine) {
    struct Case {
        const char* what;
        const char* table;
        ImportMode mode;
        QByteArray bytes;
        // Looked for anywhere in the message, which is why some cases give the file label and
        // others begin at the line number.
        const char* expected;
    };
    const QList<Case> cases = {
        {"closing semicolon", "tutorials", ImportMode::Add, "kind;status\nok;0\nfirst;0;\n",
         "patchX/tutorials.csv line 3: 3 fields where the header names 2 columns"},
        {"too few fields", "tutorials", ImportMode::Add, "kind;status\nfirst\n",
         "patchX/tutorials.csv line 2:"},
        {"unknown column", "tutorials", ImportMode::Add, "kind;colour\nfirst;red\n",
         "patchX/tutorials.csv line 1: table tutorials has no column \"colour\""},
        {"column named twice", "tutorials", ImportMode::Add, "kind;kind\na;b\n",
         "line 1: column \"kind\" is named twice"},
        {"SQL in a column name", "tutorials", ImportMode::Add, "kind;status\" FROM texts; --\nfirst;0\n",
         "line 1: table tutorials has no column"},
        {"update without values", "tutorials", ImportMode::Update, "id;status\n1;2\n3\n",
         "line 3: a key without values"},
        {"update with too many fields", "tutorials", ImportMode::Update, "id;status\n1;2;3\n",
         "line 2: 3 fields where the header names 2 columns"},
        {"JSON cut by a line break", "nodes", ImportMode::Add,
         "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n"
         "5;50000;1;1;{\"text_id\":\"5\",\n\"children\":[]};0;text;text;closed\n",
         "patchX/nodes.csv line 2: 5 fields where the header names 9 columns"},
        {"JSON with an open quote", "nodes", ImportMode::Add,
         "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n"
         "5;50000;1;1;{\"text_id\":\"5\"};0;text;text;closed\n"
         "6;50000;1;1;{\"text_id\":\"6};0;text;text;closed\n",
         "patchX/nodes.csv line 3: column \"payload\" holds broken JSON"},
        {"not UTF-8", "tutorials", ImportMode::Add, "kind;status\nfirst;0\n\xe4rger;1\n",
         "patchX/tutorials.csv line 3: not UTF-8"},
        {"unknown table", "nope", ImportMode::Add, "id\n1\n",
         "patchX/nope.csv: the database has no table \"nope\""},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so that a row left behind is blamed on the case that wrote
        // it.
        const QVariant tutorials = fixture.scalar("SELECT count(*) FROM tutorials");
        const QVariant nodes = fixture.scalar("SELECT count(*) FROM nodes");
        const QString error = import(c.table, c.mode, c.bytes);
        EXPECT_TRUE(error.contains(c.expected)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(fixture.scalar("SELECT count(*) FROM tutorials"), tutorials) << c.what;
        EXPECT_EQ(fixture.scalar("SELECT count(*) FROM nodes"), nodes) << c.what;
    }
    // The failures reach the caller through the callback alone; after the whole loop the fixture
    // has collected no reports.
    EXPECT_TRUE(fixture.reports.isEmpty());
}

TEST_F(ImportTest, AFileThatCannotBeReadNamesItself) {
    QString error;
    // Calls the loader directly because import would create the file first. The path and the label
    // differ on purpose: the message has to carry the label.
    CsvImport::loadFile(fixture.db(), files.filePath("absent.csv"), "patch7/themes.csv", "themes",
                        ImportMode::Update, [&](std::optional<QList<DBStatement>> s, const QString& why) {
                            EXPECT_FALSE(s.has_value());
                            error = why;
                        });
    fixture.db()->waitForIdle();
    // Also fails if the callback never ran, since error would then still be empty.
    EXPECT_TRUE(error.startsWith("patch7/themes.csv: cannot be read")) << error.toStdString();
}

} // namespace
