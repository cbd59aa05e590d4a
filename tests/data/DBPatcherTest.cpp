// The patch chain: from an old database up to the newest version, its stop on a broken file or
// a failing statement, the version rules, and the patches whose files depend on what exists.
#include "data/DBPatcher.h"
#include "support/DbFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// TEST_ASSETS_DIR has to expand to a string literal, which the compiler joins with the path behind
// it. Tests that change a patch file work on a copy of this folder; the whole-chain test reads the
// folder itself.
const QString kShippedPatches = QStringLiteral(TEST_ASSETS_DIR "/db/csv/update");

// What the patches add to the schema, by patch number: a database at version N lacks what the
// patches after N add.
struct SchemaStep {
    // The patch that adds what undo takes away. Several steps may share a number, as the four
    // columns of patch 15 do.
    int patch;
    const char* undo;
};
// downgradeTo runs the steps whose patch is greater than the wanted version: for 14 those of 15,
// 17, 19 and 36, for 41 none. A new patch that adds a table or column needs its step here, or a
// downgraded database would already have it when the patch runs.
const SchemaStep kSchemaSteps[] = {
    {1, "ALTER TABLE chat_types DROP COLUMN avatar_default"},
    {3, "ALTER TABLE themes DROP COLUMN showinlist"},
    {8, "ALTER TABLE chat_types DROP COLUMN show_immediately"},
    {9, "ALTER TABLE gamelevels DROP COLUMN bonusturns_count"},
    {9, "ALTER TABLE settings DROP COLUMN win_doublerewards_new"},
    {13, "ALTER TABLE chat_types DROP COLUMN beobachtung_type"},
    {14, "DROP TABLE usernamesounds"},
    {15, "ALTER TABLE gamelevels DROP COLUMN wildcard_turnlimit"},
    {15, "ALTER TABLE gamelevels DROP COLUMN wildcard_spawnlimit"},
    {15, "ALTER TABLE gamelevels DROP COLUMN wildcard_startrng"},
    {15, "ALTER TABLE gamelevels DROP COLUMN anker_collimit"},
    {17, "ALTER TABLE texts DROP COLUMN gender"},
    {19, "ALTER TABLE settings DROP COLUMN stats_backgroundloads"},
    {36, "ALTER TABLE variables DROP COLUMN keep_on_restart"},
};

// Every table's columns with type, default and constraints, by column name.
QMap<QString, QStringList> schemaOf(DbFixture& db) {
    QMap<QString, QStringList> schema;
    // Names that begin with sqlite_ belong to SQLite itself, so its internal tables stay out of
    // the comparison.
    const auto tables =
        db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    for (const DBRow& table : *tables) {
        const QString name = table.value("name").toString();
        QStringList columns;
        const auto info = db.query("SELECT * FROM pragma_table_info(?)", {name});
        for (const DBRow& c : *info)
            columns.append(QString("%1 %2 default=%3 notnull=%4 pk=%5")
                               .arg(c.value("name").toString(), c.value("type").toString(),
                                    c.value("dflt_value").toString(), c.value("notnull").toString(),
                                    c.value("pk").toString()));
        // A column that was dropped and added again stands last in its table. Sorting these texts,
        // which begin with the column's name, lets a patched table equal one whose columns were
        // created in another order.
        columns.sort();
        schema.insert(name, columns);
    }
    return schema;
}

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Keeps the part below the source folder: with from as /a/update, the file
        // /a/update/patch22/links.csv gives /patch22/links.csv, which is put behind to. A closing
        // slash on from would be cut off as well, so callers pass none.
        const QString target = to + file.mid(from.size());
        // QFile::copy makes no folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// gtest builds a new object of this class for each test, so the temporary folder and the counters
// start fresh. A test prepares rows, calls downgradeTo, replaces patch files where it needs to,
// calls runPatcher and then checks the tables and the recorded callbacks.
class PatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.isOpen()) << fixture.openError().toStdString();
        ASSERT_TRUE(patches.isValid());
        // With the whole tree copied, a test replaces just the files it is about, and the rest of
        // the chain still finds its own.
        copyTree(kShippedPatches, patches.path());
    }

    // Turns the shipped database into one at an older version.
    void downgradeTo(int version) {
        // This takes back the schema only. Rows of the shipped data stay, so tests insert, delete
        // or reset the rows that a patch is meant to act on.
        for (const SchemaStep& step : kSchemaSteps)
            if (step.patch > version) {
                // A failed ASSERT leaves this helper but not the test that called it; the test
                // goes on with the failure recorded.
                ASSERT_TRUE(fixture.exec(step.undo).has_value()) << step.undo;
            }
        ASSERT_TRUE(fixture.exec("UPDATE settings SET version = ?", {version}).has_value());
    }

    void writePatchFile(const QString& relative, const QByteArray& text) {
        // Opening creates a file but no folder, so relative must name a patch folder that the
        // copied tree has. An existing file is replaced whole, which is why the callers write the
        // header row too.
        QFile file(patches.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed, and so fully written, when the helper returns and before a patcher
        // reads it.
        file.write(text);
    }

    // Runs a patcher on the fixture's database until the queue is idle.
    void runPatcher(DBPatcher::Options options = {}) {
        // The database and the five callbacks are set here whatever the caller passed. The
        // caller's patchFolder, getSetting and setSetting are kept.
        options.db = fixture.db();
        if (options.patchFolder.isEmpty()) options.patchFolder = patches.path();
        options.startLoading = [this] { ++loadingShown; };
        options.showLoadingError = [this] { ++loadingErrors; };
        options.reloadSettings = [this] { ++settingsReloaded; };
        options.sendErrorReport = [this](const QJsonObject& data) { errorReports.append(data); };
        options.failed = [this](const QString& error) { failure = error; };
        // The new patcher is built before the assignment destroys that of an earlier run. As a
        // member it stays alive while the queue is worked off, and a test can still ask it for its
        // version.
        patcher = std::make_unique<DBPatcher>([this] { ++continued; }, options);
        fixture.db()->waitForIdle();
    }

    // Read from the table, so it shows what was stored and not what a patcher or a test's own
    // settings map holds.
    int storedVersion() { return fixture.scalar("SELECT version FROM settings").toInt(); }

    // Members are destroyed in reverse order, so the patcher goes before the patch folder and the
    // database it was given.
    DbFixture fixture;
    QTemporaryDir patches;
    std::unique_ptr<DBPatcher> patcher;
    // The counters add up over all runs within a test, since runPatcher resets none of them. A
    // loop over cases has to set back those it checks.
    int continued = 0;
    int loadingShown = 0;
    int loadingErrors = 0;
    int settingsReloaded = 0;
    QList<QJsonObject> errorReports;
    // Written by the failed callback alone, so it keeps the error of an earlier run until a test
    // clears it.
    QString failure;
};

TEST_F(PatcherTest, TheWholeChainBringsAVersion0DatabaseToTheNewestSchema) {
    // Taken before the downgrade, the shipped schema is itself the expected result, and the test
    // needs no column list of its own.
    const auto newest = schemaOf(fixture);
    // Rows that the patches change or delete on the way.
    ASSERT_TRUE(fixture.exec("INSERT INTO nodes (id, chapter_id, type) VALUES (64933, 50000, 'delay')"));
    // Sort 60000 lies in the range from 54700 upwards that has to be empty at the end.
    ASSERT_TRUE(fixture.exec("INSERT INTO chapters (sort, chapter_id) VALUES (60000, 7)"));
    ASSERT_TRUE(fixture.exec("INSERT INTO chat_types (id, name) VALUES (107, 'g')"));
    // The language xx is none of de, en and fr, whose texts are deleted on the way, so this row
    // lasts to the end and shows what became of its placeholder.
    ASSERT_TRUE(
        fixture.exec("INSERT INTO texts (identifier, language, text) VALUES ('x', 'xx', 'Hi %username%!')"));
    // The apostrophe would end a quoted SQL text early if a patch pasted the name into a
    // statement.
    ASSERT_TRUE(fixture.exec("UPDATE settings SET username = ?", {"O'Neill"}));
    downgradeTo(0);
    // Without a real difference here, the comparison after the run would pass even if the patches
    // added nothing.
    ASSERT_NE(schemaOf(fixture), newest);

    DBPatcher::Options options;
    options.patchFolder = kShippedPatches;
    runPatcher(options);

    EXPECT_EQ(failure, QString());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(storedVersion(), DBPatcher::VERSION);
    EXPECT_EQ(patcher->version(), DBPatcher::VERSION);
    EXPECT_EQ(schemaOf(fixture), newest);
    // Starting from 0, loading is shown once for each patch, so the count equals the newest
    // version. The settings are reloaded once for the whole chain, not once per patch.
    EXPECT_EQ(loadingShown, DBPatcher::VERSION);
    EXPECT_EQ(settingsReloaded, 1);
    EXPECT_TRUE(fixture.reports.isEmpty());

    EXPECT_EQ(fixture.scalar("SELECT avatar_default FROM chat_types WHERE id = 1").toString(), "mika");
    // Compared as text and not as parsed JSON, so the order of the keys counts, and so does the
    // difference between the string "0" of delay_busy and the number 0 of is_start.
    EXPECT_EQ(fixture.scalar("SELECT payload FROM nodes WHERE id = 64933").toString(),
              R"({"text_busy_id":62067,"delay_busy":"0","online_status_list":"-1","online_status":"-1",)"
              R"("offline_text":"","is_stop":null,"show_push":"0","status_icon":"","chat_type_id":"0",)"
              R"("is_chapterstart":1,"is_start":0,"children":[66492,66493]})");
    EXPECT_EQ(fixture.scalar("SELECT groupchat_title FROM chat_types WHERE id = 107").toString(),
              "104,105,106,118");
    EXPECT_EQ(fixture.scalar("SELECT bgsound FROM settings").toString(), "bg_track07");
    EXPECT_EQ(fixture.scalar("SELECT language_choices FROM settings").toString(), "de,en,fr");
    // Texts keep the placeholder: the name is put in when a text is looked up, so a later
    // renaming never has to find the old name inside other words.
    EXPECT_EQ(fixture.scalar("SELECT text FROM texts WHERE language = 'xx'").toString(), "Hi %username%!");
    EXPECT_EQ(fixture.scalar("SELECT count(*) FROM chapters WHERE sort >= 54700").toInt(), 0);
    // The texts of every language were deleted on the way, and the shipped patch files (header
    // rows only, but for the last patch's few new words) bring none back.
    EXPECT_EQ(fixture
                  .scalar("SELECT count(*) FROM texts WHERE language IN ('de', 'en', 'fr') AND identifier "
                          "NOT IN ('duze_missing_nooffer', 'duze_nooffer')")
                  .toInt(),
              0);
    // Two identifiers in three languages make 6. With the count of 0 just above, these are all the
    // texts left in de, en and fr.
    EXPECT_EQ(fixture.scalar("SELECT count(*) FROM texts WHERE language IN ('de', 'en', 'fr')").toInt(), 6);
}

TEST_F(PatcherTest, TheStoredVersionDecidesWhatRuns) {
    struct Case {
        const char* what;
        // A QVariant and not an int, because one case needs a version that is NULL.
        QVariant version;
        int expectLoading;
        int expectReload;
        QVariant expectStored;
    };
    // The 50 has to stay above DBPatcher::VERSION for its case to mean a newer database. In the
    // last case loading is shown although nothing is patched, and the game still continues.
    const QList<Case> cases = {
        {"newest", DBPatcher::VERSION, 0, 0, DBPatcher::VERSION},
        {"newer than the game", 50, 0, 0, 50},
        {"one behind: only the last patch runs", DBPatcher::VERSION - 1, 1, 1, DBPatcher::VERSION},
        {"no number: nothing runs", QVariant(), 1, 0, QVariant()},
    };
    for (const Case& c : cases) {
        // The version is kept twice, in the table and in the map behind getSetting and setSetting,
        // and both start with the case's value. Both are read again below, so a patcher that moved
        // only one of them on would be noticed.
        ASSERT_TRUE(fixture.exec("UPDATE settings SET version = ?", {c.version}));
        QVariantMap row{{"version", c.version}};
        DBPatcher::Options options;
        options.getSetting = [&row](const QString& key) { return row.value(key); };
        options.setSetting = [&row](const QString& key, const QVariant& value) { row.insert(key, value); };
        continued = loadingShown = settingsReloaded = 0;
        runPatcher(options);
        EXPECT_EQ(continued, 1) << c.what;
        EXPECT_EQ(loadingShown, c.expectLoading) << c.what;
        EXPECT_EQ(settingsReloaded, c.expectReload) << c.what;
        const QVariant stored = fixture.scalar("SELECT version FROM settings");
        // NULL and a stored 0 both give 0 from toInt, so whether the value is null is compared on
        // its own.
        EXPECT_EQ(stored.isNull(), c.expectStored.isNull()) << c.what;
        EXPECT_EQ(stored.toInt(), c.expectStored.toInt()) << c.what;
        EXPECT_EQ(row.value("version").toInt(), c.expectStored.toInt()) << c.what;
    }
}

TEST_F(PatcherTest, ANewestDatabaseContinuesAtOnceWithoutTouchingTheQueue) {
    DBPatcher::Options options;
    options.getSetting = [](const QString& key) {
        return key == "version" ? QVariant(DBPatcher::VERSION) : QVariant();
    };
    options.db = fixture.db();
    bool done = false;
    // The check follows without waitForIdle, so it passes only if the constructor itself calls the
    // callback. runPatcher would not do here: it waits for the queue and would hide a late call.
    DBPatcher quick([&] { done = true; }, options);
    EXPECT_TRUE(done);
}

TEST_F(PatcherTest, ABrokenFileStopsTheChainAndKeepsNothingOfItsPatch) {
    downgradeTo(21);
    // Patch 22 sets this row's relationship to 50, so the value tells whether the patch's
    // statements have run.
    ASSERT_TRUE(fixture.exec("INSERT INTO chat_types (id, name) VALUES (140, 'c')"));
    writePatchFile("patch22/galleries.csv", "id;gallery_group_id;filename\n900;72;crypt.jpg\n");
    writePatchFile("patch22/links.csv", "id;text_id;link_url\n21;link_21;https://example.invalid/\n");
    writePatchFile("patch22/variables.csv", "id;type;name;value;value_default\n"
                                            "410;input;keller;offen;offen\n"
                                            "901;input;SECRETNAME;SECRETVALUE;x;one too many\n");
    runPatcher();

    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(failure.contains("patch22/variables.csv line 3")) << failure.toStdString();
    ASSERT_EQ(errorReports.size(), 1);
    const QString payload = errorReports[0].value("payload").toString();
    // The tag carries the version the database is still at, 21, while the path names the patch
    // being run, 22.
    EXPECT_TRUE(payload.startsWith("[DBPatch:21] patch22/variables.csv line 3:")) << payload.toStdString();
    // The broken row holds this word in two fields, so the check fails if the report quotes either
    // of them.
    EXPECT_FALSE(payload.contains("SECRET"));
    EXPECT_EQ(loadingErrors, 1);
    EXPECT_EQ(storedVersion(), 21);
    // Neither the statement list nor the files before the broken one ran.
    EXPECT_EQ(fixture.scalar("SELECT relationship FROM chat_types WHERE id = 140").toInt(), 0);
    // These two files are well formed and would have been imported if each file were written as
    // soon as it was read.
    EXPECT_FALSE(fixture.scalar("SELECT id FROM galleries WHERE id = 900").isValid());
    EXPECT_FALSE(fixture.scalar("SELECT id FROM links WHERE id = 21").isValid());

    // The next cold start runs patch 22 from its beginning.
    writePatchFile("patch22/variables.csv",
                   "id;type;name;value;value_default\n410;input;keller;offen;offen\n");
    failure.clear();
    runPatcher();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(continued, 1);
    // The chain does not end with the mended patch but goes on through the copied files of the
    // later ones.
    EXPECT_EQ(storedVersion(), DBPatcher::VERSION);
    EXPECT_EQ(fixture.scalar("SELECT relationship FROM chat_types WHERE id = 140").toInt(), 50);
    EXPECT_EQ(fixture.scalar("SELECT filename FROM galleries WHERE id = 900").toString(), "crypt.jpg");
    EXPECT_EQ(fixture.scalar("SELECT value FROM variables WHERE id = 410").toString(), "offen");
}

// Patch 36 adds a column and imports rows that name it, with no deletions before them: run again
// after a failure, it must neither add its column twice nor meet its own rows.
TEST_F(PatcherTest, APatchCutShortByAFailingStatementRunsAgainWhole) {
    downgradeTo(35);
    // The file names keep_on_restart, which downgradeTo has just dropped, so the patch must add
    // the column before it imports this row.
    writePatchFile("patch36/variables_add.csv",
                   "id;type;name;value;value_default;keep_on_restart\n950;input;tuer;zu;zu;1\n");
    // Its last file's row collides with the shipped first node.
    writePatchFile("patch36/nodes_add.csv",
                   "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n"
                   "26644;50000;1;1;{};0;text;text;closed\n");
    // When the node collides, the column and row 950 may already be in place. SQLite makes schema
    // changes part of a transaction, so a rollback takes back both.
    runPatcher();

    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(failure.startsWith("patch36:")) << failure.toStdString();
    EXPECT_EQ(storedVersion(), 35);
    // A query that names an unknown column fails and gives no value at all, unlike one that finds
    // no rows.
    EXPECT_FALSE(fixture.query("SELECT keep_on_restart FROM variables").has_value()) << "no column yet";
    EXPECT_FALSE(fixture.scalar("SELECT id FROM variables WHERE id = 950").isValid());

    // A header without rows is a valid file that imports nothing, so the collision is gone and the
    // rest of the patch is unchanged.
    writePatchFile("patch36/nodes_add.csv",
                   "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n");
    failure.clear();
    runPatcher();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(storedVersion(), DBPatcher::VERSION);
    EXPECT_EQ(fixture.scalar("SELECT keep_on_restart FROM variables WHERE id = 950").toInt(), 1);
}

TEST_F(PatcherTest, AFailingStatementRollsBackItsPatchAndStopsTheChain) {
    downgradeTo(25);
    int connectionErrors = 0;
    // The handler refers to a local variable, while the connection belongs to the fixture and
    // outlives it. It is therefore taken off right after the run.
    fixture.db()->setLoadingErrorHandler([&] { ++connectionErrors; });
    // The second row collides with the shipped first node.
    writePatchFile("patch26/nodes_add.csv",
                   "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n"
                   "70001;50000;1;1;{};0;text;text;closed\n"
                   "26644;50000;1;1;{};0;text;text;closed\n");
    runPatcher();
    fixture.db()->setLoadingErrorHandler(nullptr);

    EXPECT_EQ(continued, 0);
    // An error from SQL names the patch alone. An unreadable file is named with its path and line,
    // as in the test of the broken file.
    EXPECT_TRUE(failure.startsWith("patch26:")) << failure.toStdString();
    EXPECT_EQ(connectionErrors, 1);
    EXPECT_EQ(storedVersion(), 25);
    // Node 70001 stands before the colliding row in the file and is good by itself, so its absence
    // shows the rollback.
    EXPECT_FALSE(fixture.scalar("SELECT id FROM nodes WHERE id = 70001").isValid());
    ASSERT_EQ(fixture.reports.size(), 1);
    EXPECT_TRUE(fixture.reports[0].first.startsWith("INSERT INTO \"nodes\""));
    EXPECT_TRUE(fixture.reports[0].second.contains("UNIQUE"));
}

// A game installed before the turns offer shipped gets ours, unless its server has made one, and
// the words for a shortfall that nothing on offer can mend, as a new install has them.
TEST_F(PatcherTest, Patch45GivesAStoredGameOurTurnsOfferAndTheWordsForNothingOnOffer) {
    // In SQL, joining with NULL gives NULL, so an offer with an unset part reads as an empty
    // string and can never equal 5/5.
    const QString shippedOffer =
        fixture.scalar("SELECT turns_buy_amount || '/' || turns_buy_price FROM settings").toString();
    ASSERT_EQ(shippedOffer, "5/5");
    // The inner query sorts the rows before they are joined, so two results can be compared as
    // whole strings. A word stored twice would appear twice.
    const QString wordsSql =
        "SELECT group_concat(identifier || ':' || language || ':' || text, '|') FROM "
        "(SELECT * FROM texts WHERE identifier IN ('duze_missing_nooffer', 'duze_nooffer') "
        "ORDER BY identifier, language)";
    const QString shippedWords = fixture.scalar(wordsSql).toString();
    // Six texts have five separators between them, as long as no text contains the sign itself.
    ASSERT_EQ(shippedWords.count('|'), 5) << "two keys in three languages";
    struct Case {
        const char* name;
        QVariant amount, price;
        QString after;
    };
    // An offer counts as made only if both parts are set and not zero. Otherwise it is replaced as
    // a whole: 0 turns for 8 becomes 5/5 and not 5/8.
    const Case cases[] = {
        {"none set", 0, 0, shippedOffer},          {"never stored", QVariant(), QVariant(), shippedOffer},
        {"turns for nothing", 5, 0, shippedOffer}, {"no turns", 0, 8, shippedOffer},
        {"the server's offer", 3, 7, "3/7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shipped database has the words from the start and each case leaves them behind, so
        // they are removed for the patch to bring them back.
        ASSERT_TRUE(
            fixture.exec("DELETE FROM texts WHERE identifier IN ('duze_missing_nooffer', 'duze_nooffer')"));
        // Starting one version behind runs the last patch alone. That is patch 45 for as long as
        // 45 is the newest version.
        ASSERT_TRUE(fixture.exec("UPDATE settings SET version = ?, turns_buy_amount = ?, turns_buy_price = ?",
                                 {DBPatcher::VERSION - 1, c.amount, c.price}));
        runPatcher();
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(storedVersion(), DBPatcher::VERSION);
        EXPECT_EQ(
            fixture.scalar("SELECT turns_buy_amount || '/' || turns_buy_price FROM settings").toString(),
            c.after);
        EXPECT_EQ(fixture.scalar(wordsSql).toString(), shippedWords) << "the same words, each once";
    }
}

TEST_F(PatcherTest, Patch35ImportsTheFileOfEachMissingNodeInOrderThenItsUpdates) {
    downgradeTo(34);
    // This node exists already, so its file must be skipped; an import would collide with it or
    // replace the payload "kept".
    ASSERT_TRUE(fixture.exec(
        "INSERT INTO nodes (id, chapter_id, payload) VALUES (67219, 50000, '{\"v\":\"kept\"}')"));
    const QByteArray header = "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n";
    writePatchFile("patch35/nodes_add_60126.csv",
                   header + "60126;50000;1;1;{\"v\":\"added\"};0;text;text;closed\n");
    writePatchFile("patch35/nodes_add_67219.csv",
                   header + "67219;50000;1;1;{\"v\":\"again\"};0;text;text;closed\n");
    writePatchFile("patch35/nodes_add_67234.csv",
                   header + "67234;50000;1;1;{\"v\":\"added\"};0;text;text;closed\n");
    // The update only finds node 60126 if the add file has been imported before. In the other
    // order the payload would remain "added".
    writePatchFile("patch35/nodes_update.csv", "id;payload\n60126;{\"v\":\"updated\"}\n");
    runPatcher();

    EXPECT_EQ(failure, QString());
    EXPECT_EQ(fixture.scalar("SELECT payload FROM nodes WHERE id = 60126").toString(), "{\"v\":\"updated\"}");
    EXPECT_EQ(fixture.scalar("SELECT payload FROM nodes WHERE id = 67219").toString(), "{\"v\":\"kept\"}");
    EXPECT_EQ(fixture.scalar("SELECT payload FROM nodes WHERE id = 67234").toString(), "{\"v\":\"added\"}");
}

TEST_F(PatcherTest, Patch42ImportsOnlyWhenBothOfItsNodesAreMissing) {
    const QList<QPair<QList<int>, bool>> cases = {{{}, true}, {{91862}, false}, {{91865}, false}};
    // Node 95000 is the marker: whether it exists after the run tells whether the file was
    // imported.
    writePatchFile("patch42/nodes_add.csv",
                   "id;chapter_id;day;chat_type_id;payload;sort;type;type_default;status\n"
                   "95000;50000;1;1;{};0;text;text;closed\n");
    // No schema step lies above 41, so this changes the version alone, and the loop can go back by
    // setting the version again.
    downgradeTo(41);
    for (const auto& [present, imported] : cases) {
        // Clears what the previous case inserted, and the marker that its run may have imported.
        ASSERT_TRUE(fixture.exec("DELETE FROM nodes WHERE id IN (91862, 91865, 95000)"));
        for (int id : present)
            ASSERT_TRUE(fixture.exec("INSERT INTO nodes (id) VALUES (?)", {id}));
        ASSERT_TRUE(fixture.exec("UPDATE settings SET version = 41"));
        runPatcher();
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(fixture.scalar("SELECT id FROM nodes WHERE id = 95000").isValid(), imported)
            << present.size();
    }
}

} // namespace

// An installed game of the first release: the second day's chapters move to the sorts where the
// second episode begins, their nodes with them, and every chapter's contact is online while it
// plays.
TEST_F(PatcherTest, Patch45MovesTheSecondDayToTheSecondEpisodeAndPutsContactsOnline) {
    downgradeTo(44);
    // A node's chapter_id holds the sort of its chapter, not the chapter_id column of chapters. A
    // chapter that gets a new sort must therefore take its nodes along.
    auto nodesOf = [this](int sort) {
        return fixture.scalar("SELECT count(*) FROM nodes WHERE chapter_id = ?", {sort}).toInt();
    };
    // The counts are taken before anything is moved and must be above 0, or comparing them
    // afterwards would prove nothing.
    const int jonas = nodesOf(54700), wendt = nodesOf(54710), unknown = nodesOf(54720);
    ASSERT_GT(jonas, 0);
    ASSERT_GT(wendt, 0);
    ASSERT_GT(unknown, 0);
    // The chapters as the first release shipped them.
    for (const auto& [chapterId, now, before] :
         {std::tuple{15, 54700, 50400}, {16, 54710, 50500}, {21, 54720, 54700}}) {
        // The order of the list matters: the nodes at 54700 go to 50400 before those at 54720 take
        // their place. The other way round, the nodes of two chapters would be mixed under 54700.
        // The way back has the same overlap, and the separate counts at the end would show a
        // mix-up.
        ASSERT_TRUE(fixture.exec("UPDATE nodes SET chapter_id = ? WHERE chapter_id = ?", {before, now}));
        ASSERT_TRUE(fixture.exec("UPDATE chapters SET sort = ? WHERE chapter_id = ?", {before, chapterId}));
    }
    // With every contact offline first, the last check rests on what the patch does.
    ASSERT_TRUE(fixture.exec("UPDATE chapters SET online_status = 0"));

    runPatcher();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(storedVersion(), 45);
    // The list has every chapter, so it also shows that those the patch should not touch, such as
    // 11 and 22, keep their sorts.
    EXPECT_EQ(fixture
                  .scalar("SELECT group_concat(chapter_id || '=' || sort) FROM (SELECT chapter_id, sort FROM "
                          "chapters ORDER BY sort)")
                  .toString(),
              "11=50000,12=50100,13=50200,15=54700,16=54710,21=54720,22=54800,23=54900");
    EXPECT_EQ(nodesOf(54700), jonas);
    EXPECT_EQ(nodesOf(54710), wendt);
    EXPECT_EQ(nodesOf(54720), unknown);
    EXPECT_EQ(nodesOf(50400) + nodesOf(50500), 0);
    EXPECT_EQ(fixture.scalar("SELECT count(*) FROM chapters WHERE online_status <> 1").toInt(), 0);
}
