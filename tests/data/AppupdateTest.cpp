// Content update packages against the fake game server: packages built here with QuaZip are
// downloaded, unpacked, checked and applied in one transaction; a table of bad packages shows
// each rejected and reported with the database, the storage and everything outside it unchanged.
#include "LocalDataDb.h"
#include "ModelStart.h"

#include "app/App.h"
#include "core/Config.h"
#include "data/AppServices.h"
#include "data/Appupdate.h"
#include "data/SettingsModel.h"
#include "data/ZipUtil.h"
#include "platform/device/Storage.h"
#include "support/FakeGameServer.h"
#include "support/IoFaults.h"
#include "support/TestHub.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using testsupport::FakeGameServer;
using testsupport::FakeReply;
using testsupport::waitUntil;

namespace {

// One archive entry. A name ending in a slash with no data makes a folder, and with link set the
// data is the path the link points to.
struct Entry {
    QString name;
    QByteArray data;
    bool link = false;
};

// A zip archive of the entries, as the server would serve it.
QByteArray makeZip(const QList<Entry>& entries) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.zip");
    {
        // The inner block destroys the QuaZip before the archive is read back, so the bytes
        // returned are those of a finished file. The temporary folder goes when the function
        // returns, which is why the content is handed out and not a path.
        QuaZip zip(path);
        zip.setUtf8Enabled(true);
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        for (const Entry& e : entries) {
            QuaZipNewInfo info(e.name);
            // Zip keeps Unix mode bits in the upper 16 bits of the external attributes. Octal
            // 0120777 is a symbolic link with full permissions, so an unpacker that looks at the
            // mode sees a link and not a regular file.
            if (e.link) info.externalAttr = quint32(0120777) << 16;
            QuaZipFile out(&zip);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly, info));
            out.write(e.data);
            out.close();
        }
        zip.close();
    }
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray index(const QString& mode, const QStringList& csv) {
    return QJsonDocument(QJsonObject{{"mode", mode}, {"csv", QJsonArray::fromStringList(csv)}}).toJson();
}

// A package folder "pkg" with its index and data files.
QByteArray package(const QString& mode, const QList<QPair<QString, QByteArray>>& files) {
    // The index goes in last because its list is collected while the data files are added. That
    // list has the files in the order given, so a test decides which file comes last.
    QList<Entry> entries{{"pkg/", {}}};
    QStringList names;
    for (const auto& [name, data] : files) {
        names << name;
        entries.append({"pkg/" + name, data});
    }
    entries.append({"pkg/appupdate.json", index(mode, names)});
    return makeZip(entries);
}

class AppupdateTest : public ::testing::Test {
protected:
    // The order matters: the database rows are inserted before the SettingsModel is built, because
    // the model loads them, and settle() lets that load finish before isLoaded() is checked. The
    // real clock is needed since the update talks to a server over the event loop.
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        timekeeping::Clock::instance().useReal();
        AppServices::reset();
        AppServices::hooks().startLoading = [this] { ++loadingShown; };
        ASSERT_TRUE(QDir().mkpath(root.filePath("storage")));
        // The folder beside the storage really exists, so an entry aimed at it could be written if
        // the unpacker let it through. An empty folder afterwards therefore means something.
        ASSERT_TRUE(QDir().mkpath(root.filePath("outside")));
        device::Storage::setApplicationStorage(root.filePath("storage"));
        Config::getInstance()->setUrl(server.baseUrl());
        db.run("INSERT INTO settings (app_id, appupdate_id, abtest_id, username) VALUES ('abc123def456', 3, "
               "2, '')");
        db.run("INSERT INTO variables (id, type, name, value) VALUES (1, 'input', 'os', 'android'), "
               "(2, 'counter', 'mut', '4')");
        db.run("INSERT INTO nodes (id, type, payload) VALUES (5, 'text', '{}'), (6, 'text', '{}'), (7, "
               "'text', '{}')");
        store = new SettingsModel();
        testsupport::hub()->setSettingsModel(store);
        modelStart.settingsModel_ = store;
        LocalDataDb::settle();
        ASSERT_TRUE(store->isLoaded());
    }
    void TearDown() override {
        // Requests still on their way, such as an error report, must finish while the server
        // address and the settings model are in place. The hub and the start then drop their
        // pointers before the model is deleted.
        waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
        testsupport::hub()->setSettingsModel(nullptr);
        modelStart.settingsModel_ = nullptr;
        delete store;
        Config::getInstance()->setUrl(QString());
        AppServices::reset();
    }

    // Serves the archive at updates/prod/pkg.zip and runs one update to its end.
    std::optional<bool> run(const QByteArray& zip, QJsonObject announcement = {}) {
        // An empty announcement stands for the usual one with id 9. The database starts at id 3,
        // so a successful run shows as a change from 3 to 9.
        if (announcement.isEmpty())
            announcement = {{"id", 9}, {"path", "updates/prod/"}, {"filename", "pkg"}};
        server.setReply("updates/prod/pkg.zip", FakeReply::rawBody(zip));
        std::optional<bool> result;
        int calls = 0;
        update.startUpdate(announcement, [&](bool ok) {
            result = ok;
            ++calls;
        });
        // The callback must come later from the event loop, even for an announcement that is
        // refused at once. Callers may therefore finish their own set-up after startUpdate
        // returns.
        EXPECT_FALSE(result.has_value()) << "never inside startUpdate";
        waitUntil([&] { return result.has_value(); }, 10000);
        LocalDataDb::settle();
        // Keeps the event loop going a little longer, so that a second callback for the same
        // update would be counted by the check below.
        testsupport::spinFor(20);
        EXPECT_EQ(calls, 1);
        return result;
    }

    // Puts the state into one string, at the start
    // "1:os:android,2:mut:4|5:text,6:text,7:text|3/2": variables, nodes, then update id and test
    // group. In SQL, joining with NULL gives NULL and group_concat skips it, so a variable without
    // a name or value would not show up here.
    QString snapshot() {
        return db.value("SELECT group_concat(id || ':' || name || ':' || value, ',') FROM variables") + "|" +
               db.value("SELECT group_concat(id || ':' || type, ',') FROM nodes") + "|" +
               db.value("SELECT appupdate_id || '/' || abtest_id FROM settings");
    }
    // Every file below a folder, relative to it.
    static QStringList filesBelow(const QString& dir) {
        QStringList files;
        // Hidden and System make leftovers visible that a plain listing passes over, such as dot
        // files and broken links. Only files count, so an empty folder left behind goes unnoticed.
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(dir).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    QStringList reportedKinds() {
        QStringList kinds;
        for (const auto& r : server.requestsFor(Appupdate::ERROR_PATH))
            kinds << r.data.toObject().value("kind").toString();
        return kinds;
    }

    // Members are destroyed in reverse order, so the update goes before the database, the folder
    // and the server it works with.
    FakeGameServer server;
    QTemporaryDir root;
    LocalDataDb db;
    ModelStart modelStart; // the start in progress: the models the test builds
    SettingsModel* store = nullptr;
    Appupdate update;
    int loadingShown = 0;
};

TEST_F(AppupdateTest, APackageIsAppliedWithItsIdInOneTransaction) {
    const QByteArray zip = package(
        "add",
        {{"variables.csv", "id;type;name;value\r\n10;input;neu;ja\r\n11;input\r\n12;counter;zahl;7\r\n"},
         {"custom.csv", "UPDATE variables SET value = 'x' WHERE name = 'mut'\n"}});
    // The row with id 11 has two fields for four columns and is left out, while 10 and 12 go in.
    // The custom statement turns mut from 4 to x, and the recorded id goes from 3 to 9 with the
    // test group still 2.
    ASSERT_EQ(run(zip), true) << update.lastError().toStdString();
    EXPECT_EQ(snapshot(), "1:os:android,2:mut:x,10:neu:ja,12:zahl:7|5:text,6:text,7:text|9/2")
        << "the short row is skipped, the custom statement ran, the id is recorded";
    EXPECT_EQ(store->getSettingInt("appupdate_id"), 9) << "the row in memory follows";
    EXPECT_EQ(loadingShown, 1);
    EXPECT_TRUE(filesBelow(root.filePath("storage")).isEmpty())
        << filesBelow(root.filePath("storage")).join(",").toStdString();
    EXPECT_TRUE(reportedKinds().isEmpty());
    EXPECT_EQ(server.count("updates/prod/pkg.zip"), 1);

    // A full-row write of the settings answer afterwards leaves the package's id alone.
    store->setSetting("appupdate_id", 3, false);
    // The row in memory now says 3 while the table says 9. Writing the whole row must skip this
    // column, or the game would forget the package it has just applied.
    store->updateAllSettings();
    LocalDataDb::settle();
    EXPECT_EQ(db.value("SELECT appupdate_id FROM settings"), "9");
}

// The download, the unpacking and the transaction with the nth file operation failing, for
// every n an update performs: the package applies whole or not at all, says why when not, leaves
// the database whole and nothing half-written, and the same package applies on the next try.
TEST_F(AppupdateTest, APackageAppliesWholeOrNotAtAllWhateverOperationFails) {
    using testsupport::IoFaults;
    const QByteArray zip =
        package("add", {{"variables.csv", "id;type;name;value\r\n10;input;neu;ja\r\n12;counter;zahl;7\r\n"},
                        {"custom.csv", "UPDATE variables SET value = 'x' WHERE name = 'mut'\n"}});
    const QString before = snapshot();
    const QString after = "1:os:android,2:mut:x,10:neu:ja,12:zahl:7|5:text,6:text,7:text|9/2";
    // Brings both the table and the row in memory back to id 3. Without this the next run would
    // announce the id already recorded, which is refused as already_applied.
    auto reset = [&] {
        db.run("UPDATE settings SET appupdate_id = 3; DELETE FROM variables WHERE id >= 10; "
               "UPDATE variables SET value = '4' WHERE id = 2");
        store->setSetting("appupdate_id", 3, false);
        LocalDataDb::settle();
    };
    for (const IoFaults::Counted counted : {IoFaults::Counted::Changes, IoFaults::Counted::Reads}) {
        // Calls the lambda with a rising n and returns how many operations were tried. A fatal
        // assertion inside returns from the lambda alone, not from the test.
        const int operations = testsupport::forEachFault([&](int n) {
            reset();
            server.clearRequests();
            // The kind of failure alternates with n: odd numbers give an I/O error and even ones a
            // full disk. A given operation thus meets one of the two kinds in a sweep, not both.
            const IoFaults::Kind kind = n % 2 ? IoFaults::Kind::IoError : IoFaults::Kind::DiskFull;
            IoFaults::instance().arm(QDir::tempPath(), n, kind, counted);
            const std::optional<bool> ok = run(zip);
            // Disarmed before anything is checked, so that the snapshot, the integrity check and
            // the second try cannot run into the fault themselves.
            IoFaults::instance().disarm();
            SCOPED_TRACE(
                QStringLiteral("n = %1: %2").arg(n).arg(IoFaults::instance().firedAt()).toStdString());
            ASSERT_TRUE(ok.has_value());
            // Success is allowed with a fault armed, since an operation may fail without harm to
            // the result; what counts is that the whole package is then in place.
            if (*ok) {
                EXPECT_EQ(snapshot(), after);
            } else {
                EXPECT_EQ(snapshot(), before) << "nothing of a failed package stays";
                EXPECT_FALSE(update.lastError().isEmpty());
                // The report is a request of its own, still on its way when the update ends.
                EXPECT_TRUE(waitUntil([&] { return !reportedKinds().isEmpty(); }))
                    << "the failure is reported";
            }
            EXPECT_EQ(testsupport::integrityOf(db.path()), "ok");
            EXPECT_EQ(filesBelow(root.filePath("storage")), QStringList()) << "nothing left behind";
            reset();
            ASSERT_EQ(run(zip), true) << "the next try: " << update.lastError().toStdString();
            EXPECT_EQ(snapshot(), after);
        });
        // Zero operations would mean that no fault was ever met and the sweep had proved nothing.
        EXPECT_GT(operations, 0);
        std::printf("content update: %d %s\n", operations,
                    counted == IoFaults::Counted::Reads ? "reads" : "changes");
    }
}

TEST_F(AppupdateTest, TheModesAddUpdateAndRemove) {
    // Each case gives a package and the full snapshot expected after it. In the first, "nur;2" has
    // two fields for three columns and is skipped. In the second, no column is called id, so the 2
    // under value_default picks row 2 and its value becomes 9. In the remove case the second field
    // of "6;extra field ignored" has no column and is dropped.
    struct Case {
        const char* name;
        QByteArray zip;
        const char* after;
    } cases[] = {
        {"update keyed on id, the last column",
         package("update", {{"variables.csv", "name;value;id\nbetriebssystem;ios;1\nnur;2\n"}}),
         "1:betriebssystem:ios,2:mut:4|5:text,6:text,7:text|9/2"},
        {"update without an id column takes the first column's value as the id",
         package("update", {{"variables.csv", "value_default;value\n2;9\n"}}),
         "1:os:android,2:mut:9|5:text,6:text,7:text|9/2"},
        {"an update key compared as a number", package("update", {{"variables.csv", "id;value\n2.0;8\n"}}),
         "1:os:android,2:mut:8|5:text,6:text,7:text|9/2"},
        {"remove by every header column",
         package("remove", {{"nodes.csv", "id\n5\n6;extra field ignored\n"}}),
         "1:os:android,2:mut:4|7:text|9/2"},
        {"an empty list records only the id", package("add", {}),
         "1:os:android,2:mut:4|5:text,6:text,7:text|9/2"},
        {"a custom file in remove mode, ending in a line break",
         package("remove", {{"custom.csv", "DELETE FROM nodes WHERE id = 7\n\n"}}),
         "1:os:android,2:mut:4|5:text,6:text|9/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so both tables are emptied and filled again. The id
        // returns to 3 here and in memory below, because each case announces 9 once more.
        db.run("UPDATE settings SET appupdate_id = 3; DELETE FROM variables; DELETE FROM nodes;");
        db.run("INSERT INTO variables (id, type, name, value) VALUES (1, 'input', 'os', 'android'), "
               "(2, 'counter', 'mut', '4')");
        db.run("INSERT INTO nodes (id, type, payload) VALUES (5, 'text', '{}'), (6, 'text', '{}'), (7, "
               "'text', '{}')");
        store->setSetting("appupdate_id", 3, false);
        ASSERT_EQ(run(c.zip), true) << update.lastErrorKind().toStdString() << " "
                                    << update.lastError().toStdString();
        EXPECT_EQ(snapshot(), c.after);
    }
}

TEST_F(AppupdateTest, APackagesNumericSettingsAreCheckedAndTheRestApplies) {
    db.run("UPDATE settings SET currency = 40, timeout_settings = 300");
    const QByteArray id = db.value("SELECT id FROM settings").toUtf8();
    // 1e19 is above the largest signed 64-bit number, about 9.22e18, and -600 is negative, so
    // currency and timeout keep their 40 and 300. The test group in the same row is valid and
    // becomes 5; a refused number does not fail the package.
    const QByteArray zip = package(
        "update", {{"settings.csv", "id;currency;timeout_settings;abtest_id\n" + id + ";1e19;-600;5\n"}});
    ASSERT_EQ(run(zip), true) << update.lastError().toStdString();
    EXPECT_EQ(
        db.value("SELECT currency || '/' || timeout_settings || '/' || abtest_id || '/' || appupdate_id "
                 "FROM settings")
            .toStdString(),
        "40/300/5/9");
}

TEST_F(AppupdateTest, BadPackagesChangeNothingAndAreReported) {
    const QByteArray good = package("add", {{"variables.csv", "id;type;name;value\n10;input;neu;ja\n"}});
    // kind is the error expected both in lastErrorKind() and in the report to the server. An empty
    // announcement means the usual one with id 9, and cap changes the download limit for a single
    // case, as the too-large one does with 100 bytes.
    struct Case {
        const char* name;
        QByteArray zip;
        const char* kind;
        QJsonObject announcement = {};
        qint64 cap = Appupdate::MAX_DOWNLOAD_BYTES;
    } cases[] = {
        {"zip-slip path",
         makeZip(
             {{"pkg/", {}}, {"pkg/appupdate.json", index("add", {})}, {"../../outside/x.csv", "id\n1\n"}}),
         "unzip_error"},
        {"zip-slip path inside the folder",
         makeZip({{"pkg/", {}},
                  {"pkg/appupdate.json", index("add", {})},
                  {"pkg/../../../outside/y.csv", "id\n1\n"}}),
         "unzip_error"},
        {"absolute path",
         makeZip({{"pkg/appupdate.json", index("add", {})}, {root.filePath("outside/abs.csv"), "x"}}),
         "unzip_error"},
        {"a link",
         makeZip({{"pkg/appupdate.json", index("add", {})},
                  {"pkg/link.csv", root.filePath("outside").toUtf8(), true}}),
         "unzip_error"},
        {"outside the package folder",
         makeZip({{"pkg/appupdate.json", index("add", {})}, {"other/x.csv", "x"}}), "unzip_error"},
        {"a file type a package does not hold",
         makeZip({{"pkg/appupdate.json", index("add", {})}, {"pkg/run.sh", "#!/bin/sh"}}), "unzip_error"},
        {"a folder inside the package",
         makeZip({{"pkg/appupdate.json", index("add", {})}, {"pkg/sub/x.csv", "x"}}), "unzip_error"},
        {"broken zip", QByteArray("PK\x03\x04 this is not really a zip archive"), "unzip_error"},
        {"truncated zip", good.left(good.size() / 2), "unzip_error"},
        {"too large", good, "ioError", {}, 100},
        {"no index", makeZip({{"pkg/variables.csv", "id\n1\n"}}), "index_not_found"},
        {"index is no JSON object", makeZip({{"pkg/appupdate.json", "[1, 2"}}), "index_not_loaded"},
        {"index without a csv list", makeZip({{"pkg/appupdate.json", "{\"mode\": \"add\"}"}}),
         "index_not_loaded"},
        {"unknown column", package("add", {{"variables.csv", "id;colour\n10;red\n"}}), "csv_load_error"},
        {"a row longer than the header", package("add", {{"variables.csv", "id;name\n10;a;b\n"}}),
         "csv_load_error"},
        {"an update key that is no number", package("update", {{"variables.csv", "id;value\nzwei;9\n"}}),
         "csv_load_error"},
        {"broken JSON in a payload", package("add", {{"nodes.csv", "id;payload\n99;{\"text\": \"cut\n"}}),
         "csv_load_error"},
        {"a table the game does not have", package("add", {{"evil.csv", "id\n1\n"}}), "csv_load_error"},
        {"an internal table", package("add", {{"sqlite_master.csv", "name\nx\n"}}), "csv_load_error"},
        {"a custom statement of another kind",
         package("add", {{"custom.csv", "PRAGMA writable_schema = 1\n"}}), "csv_load_error"},
        {"a listed file that is missing", makeZip({{"pkg/appupdate.json", index("add", {"variables.csv"})}}),
         "csv_load_error"},
        {"a listed file outside the folder", makeZip({{"pkg/appupdate.json", index("add", {"../pkg.zip"})}}),
         "csv_load_error"},
        {"not UTF-8", package("add", {{"variables.csv", "id;name\n10;\xff\xfe\n"}}), "csv_load_error"},
        {"a failing statement in the last file rolls back every file",
         package("add", {{"variables.csv", "id;type;name;value\n10;input;neu;ja\n"},
                         {"nodes.csv", "id;type\n5;dup\n"}}),
         "transaction_error"},
        {"not on the server",
         QByteArray(),
         "ioError",
         {{"id", 9}, {"path", "nowhere/"}, {"filename", "pkg"}}},
        {"a file name that climbs out",
         good,
         "invalid_announcement",
         {{"id", 9}, {"path", ""}, {"filename", "../pkg"}}},
        {"a path that climbs out",
         good,
         "invalid_announcement",
         {{"id", 9}, {"path", "../../"}, {"filename", "pkg"}}},
        {"an id that is no whole number",
         good,
         "invalid_announcement",
         {{"id", 0.5}, {"path", "updates/prod/"}, {"filename", "pkg"}}},
        {"the package applied last",
         good,
         "already_applied",
         {{"id", 3}, {"path", "updates/prod/"}, {"filename", "pkg"}}},
    };
    // What no path serves is not there.
    server.setDefaultReply(FakeReply::rawBody("not here").withStatus(404));
    // Taken once for the whole table: no case may change anything, so a later case also notices
    // damage done by an earlier one.
    const QString before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // Set for every case, so the limit of 100 bytes does not carry over to the packages after
        // it.
        update.setMaxDownloadBytes(c.cap);
        ASSERT_EQ(run(c.zip, c.announcement), false);
        EXPECT_EQ(update.lastErrorKind(), c.kind) << update.lastError().toStdString();
        // The report is a separate request that may arrive after the update's callback, hence the
        // wait. The count starts from zero because the requests were cleared before the run.
        EXPECT_TRUE(waitUntil([&] { return server.count(Appupdate::ERROR_PATH) == 1; }));
        EXPECT_EQ(reportedKinds(), QStringList{c.kind});
        const auto reports = server.requestsFor(Appupdate::ERROR_PATH);
        if (!reports.isEmpty()) {
            EXPECT_TRUE(reports.first().data.toObject().value("payload").isNull());
            // The expected id goes through the same announcementId() as the update's own, so the
            // case with id 0.5 needs no special number here.
            EXPECT_EQ(reports.first().data.toObject().value("appupdate_id").toInt(),
                      Appupdate::announcementId(c.announcement.isEmpty() ? QJsonObject{{"id", 9}}
                                                                         : c.announcement));
        }
        EXPECT_EQ(snapshot(), before) << "the database is as it was";
        EXPECT_EQ(store->getSettingInt("appupdate_id"), 3);
        EXPECT_TRUE(filesBelow(root.filePath("storage")).isEmpty())
            << filesBelow(root.filePath("storage")).join(",").toStdString();
        EXPECT_TRUE(filesBelow(root.filePath("outside")).isEmpty()) << "nothing written outside storage";
        EXPECT_FALSE(QFile::exists(root.filePath("x.csv")));
        // Lets the report finish before the next case clears the request list; arriving later, it
        // would be counted for the wrong package.
        waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
    }
    // One package gets as far as a failing statement: its nodes.csv adds id 5, which the fixture
    // has already inserted. The variables row before it is rolled back too. The other cases have
    // to be turned away before their SQL runs.
    EXPECT_TRUE(db.failedSql().size() <= 1) << "only the rolled-back statement is reported";
}

TEST_F(AppupdateTest, RawStatementsMayChangeRowsOnlyAndAPackageWithAnyOtherIsRefusedWhole) {
    // Two stages refuse a statement. One that does not begin as a change of rows fails while the
    // file is read, with its line number; one that does is judged when it runs, and then the
    // transaction is undone. The variables row in the same package shows whether the refusal
    // covers the whole package.
    const struct {
        const char* custom;
        const char* kind;
        const char* reason; // a part of lastError()
    } cases[] = {
        {"DROP TABLE settings\n", "csv_load_error", "line 1"},
        {"CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM nodes; END\n", "csv_load_error",
         "line 1"},
        {"CREATE VIEW v AS SELECT * FROM nodes\n", "csv_load_error", "line 1"},
        {"ALTER TABLE nodes ADD COLUMN evil TEXT\n", "csv_load_error", "line 1"},
        {"PRAGMA writable_schema = 1\n", "csv_load_error", "line 1"},
        // Statements that begin as a change of rows are judged by what they do.
        {"DELETE FROM nodes WHERE id = 7\nDELETE FROM settings\n", "transaction_error",
         "settings row is missing"},
        {"UPDATE sqlite_sequence SET seq = 0\n", "transaction_error", "SQLite's own table"},
        {"DELETE FROM nodes WHERE id = 7; DROP TABLE settings\n", "transaction_error",
         "more than one statement"},
    };
    const QString before = snapshot();
    // The names of the tables, views and triggers are compared separately, because the snapshot
    // reads rows and would not notice an added trigger or view.
    const QString schema = db.value("SELECT group_concat(type || ' ' || name, ',') FROM sqlite_master");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.custom);
        const QByteArray zip = package(
            "add", {{"variables.csv", "id;type;name;value\n10;input;neu;ja\n"}, {"custom.csv", c.custom}});
        ASSERT_EQ(run(zip), false);
        EXPECT_EQ(update.lastErrorKind(), c.kind);
        EXPECT_TRUE(update.lastError().contains(c.reason)) << update.lastError().toStdString();
        EXPECT_EQ(snapshot(), before) << "the database is as it was";
        EXPECT_EQ(db.value("SELECT group_concat(type || ' ' || name, ',') FROM sqlite_master"), schema);
        EXPECT_EQ(db.value("SELECT count(*) FROM settings"), "1");
        waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); });
    }
    // What the server speaks still goes through, the settings row among it.
    ASSERT_EQ(
        run(package("add",
                    {{"custom.csv",
                      "UPDATE settings SET abtest_id = 5\n"
                      "DELETE FROM nodes WHERE id = 7\n"
                      "INSERT INTO variables (id, type, name, value) VALUES (11, 'input', 'x', 'y')\n"}})),
        true)
        << update.lastError().toStdString();
    // The 9 is the package's own id and the 5 comes from its custom statement, so a change to the
    // settings row and the recording of the id do not overwrite each other.
    EXPECT_EQ(db.value("SELECT appupdate_id || '/' || abtest_id FROM settings"), "9/5");
    EXPECT_EQ(db.value("SELECT count(*) FROM nodes WHERE id = 7"), "0");
    EXPECT_EQ(db.value("SELECT value FROM variables WHERE id = 11"), "y");
}

TEST_F(AppupdateTest, AReplaceIndexFailsAndResetsTheIdAndTestGroup) {
    // Unlike the other refused packages, this one does change the database: the update id goes
    // from 3 and the test group from 2 to 0, while the rows of the package stay out. That is why
    // it is not in the table of bad packages.
    ASSERT_EQ(run(package("replace", {{"variables.csv", "id;name\n10;a\n"}})), false);
    EXPECT_EQ(update.lastErrorKind(), "unknown_mode");
    EXPECT_EQ(db.value("SELECT appupdate_id || '/' || abtest_id FROM settings"), "0/0");
    EXPECT_EQ(db.value("SELECT count(*) FROM variables WHERE id = 10"), "0");
}

TEST_F(AppupdateTest, ASecondCallWhileOneRunsFailsOnItsOwn) {
    // The server holds this reply back, which keeps the first update running for as long as the
    // test needs.
    server.setReply("updates/prod/pkg.zip",
                    FakeReply::rawBody(package("add", {{"variables.csv", "id;name\n10;a\n"}})).stalled());
    std::optional<bool> first, second;
    update.startUpdate({{"id", 9}, {"path", "updates/prod/"}, {"filename", "pkg"}},
                       [&](bool ok) { first = ok; });
    update.startUpdate({{"id", 10}, {"path", "updates/prod/"}, {"filename", "pkg"}},
                       [&](bool ok) { second = ok; });
    ASSERT_TRUE(waitUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second, false);
    // The refusal belongs to the second caller alone; the first callback has not been called and
    // its download goes on.
    EXPECT_FALSE(first.has_value());
    // Waits until the request has reached the server and is being held. Releasing earlier could
    // find nothing to release and leave the first update waiting.
    ASSERT_TRUE(waitUntil([&] { return server.stalledCount() == 1; }));
    server.releaseStalled();
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }, 10000));
    EXPECT_EQ(first, true) << update.lastError().toStdString();
}

TEST(ZipEntryNames, OnlyPlainNamesInTheFolderPass) {
    // A file passes by its suffix or by its exact name. The rules allow csv files and
    // appupdate.json, so pkg/other.json fails although the index itself is JSON.
    ZipRules rules;
    rules.folder = "pkg";
    rules.suffixes = {"csv"};
    rules.names = {"appupdate.json"};
    // isDir tells the check that the entry is a folder: pkg/ passes as the package's own folder,
    // while pkg/sub/ does not. In nodes.CSV.exe the last suffix decides, and .csv alone has no
    // name before the suffix.
    struct Case {
        const char* name;
        bool isDir;
        bool ok;
    } cases[] = {
        {"pkg/nodes.csv", false, true},
        {"pkg/appupdate.json", false, true},
        {"pkg/", true, true},
        {"pkg/other.json", false, false},
        {"pkg/nodes.CSV.exe", false, false},
        {"pkg/../nodes.csv", false, false},
        {"pkg/./nodes.csv", false, false},
        {"/pkg/nodes.csv", false, false},
        {"pkg\\nodes.csv", false, false},
        {"C:/pkg/nodes.csv", false, false},
        {"pkg//nodes.csv", false, false},
        {"pkg/sub/", true, false},
        {"pkg/sub/a.csv", false, false},
        {"nodes.csv", false, false},
        {"pkg/\x01.csv", false, false},
        {"pkg/.csv", false, false},
    };
    // checkEntryName returns the reason for a refusal, so an empty string means that the name
    // passes.
    for (const Case& c : cases)
        EXPECT_EQ(ZipUtil::checkEntryName(c.name, c.isDir, rules).isEmpty(), c.ok) << c.name;
}

} // namespace

namespace {

// Each file is unpacked as "<name>.part" and renamed: an entry named like that temporary file
// would be overwritten by its sibling, so such an archive is refused before anything is written.
TEST(ZipExtract, AnEntryNamedLikeAnUnfinishedFileIsRefused) {
    QTemporaryDir dir;
    const QString archive = dir.filePath("a.zip");
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeZip({{"a.txt.part", "kept?"}, {"a.txt", "text"}}));
    f.close();
    // An empty result means success, so any text here is a refusal. The empty rules set no folder
    // or suffix, which leaves the clash between the two names as the cause.
    EXPECT_NE(ZipUtil::extract(archive, dir.filePath("out"), {}), QString());
    EXPECT_TRUE(QDir(dir.filePath("out")).entryList(QDir::Files).isEmpty());

    // The same file is written again with an archive that has no clash, and it is unpacked into
    // the same folder to show that the refusal left nothing in the way.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(makeZip({{"a.txt", "text"}, {"b/c.txt", "deeper"}}));
    f.close();
    QStringList written;
    EXPECT_EQ(ZipUtil::extract(archive, dir.filePath("out"), {}, &written), QString());
    EXPECT_EQ(written.size(), 2);
    // entryList looks at the top level only, so b/c.txt is missing here although it is among the
    // two files counted in written.
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"a.txt"});
    EXPECT_FALSE(QFile::exists(dir.filePath("out/a.txt.part")));
}

} // namespace
