// The game run on a storage it cannot use, and two games on one storage: the player learns what
// is wrong on the screen in their language, the log names the path and the reason, and the run
// ends with a failure; a second game on a storage in use stops at once and names the first.
#include "GameProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QList<QJsonObject> traceLines(const QString& path, const QString& kind) {
    QList<QJsonObject> lines;
    QFile file(path);
    // A trace that is not there gives an empty list, so callers check the size before they use
    // first().
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // An empty or broken line parses to an empty object, whose kind "" matches none of the
        // kinds asked for; the piece after the last line break is such a line.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("kind").toString() == kind) lines << o;
    }
    return lines;
}

// LC_ALL outranks LANG and the single LC_ variables, so what the machine has set for those does
// not pick the panel's language.
QStringList localeOf(const char* locale) {
    return {QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale, QStringLiteral("LANGUAGE")};
}

// One way to spoil a storage. make() may build files in the test's temporary folder and returns
// the path for --storage, which need not lie in that folder. firstLine is UTF-8 and is decoded as
// such before it is compared.
struct BadStorage {
    const char* name;
    std::function<QString(const QTemporaryDir&)> make; // the storage to pass
    const char* locale;
    const char* panel;     // the panel's text key
    const char* firstLine; // its first line in that language
};

class StorageE2E : public ::testing::TestWithParam<BadStorage> {};

TEST_P(StorageE2E, TheScreenSaysWhatIsWrongTheLogWhereAndTheRunFails) {
    const BadStorage& c = GetParam();
    QTemporaryDir dir;
    const QString storage = c.make(dir);
    // Both lie beside the storage, not in it, so they can be written while the storage cannot.
    const QString shot = dir.filePath("shot.png"), trace = dir.filePath("trace.jsonl");
    const GameRun run = runGame({"-platform", "offscreen", "--storage", storage, "--screenshot", shot,
                                 "--trace", trace, "--quit-after", "2000"},
                                60000, localeOf(c.locale));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();

    // One log line with the path and the reason.
    QStringList logged;
    for (const QString& line : QString::fromUtf8(run.err).split('\n'))
        if (line.contains("storage cannot be used")) logged << line;
    ASSERT_EQ(logged.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(logged.first().contains(storage)) << logged.first().toStdString();
    const QList<QJsonObject> errors = traceLines(trace, "error");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().value("name").toString(), "storage");
    EXPECT_FALSE(errors.first().value("message").toString().isEmpty());

    // The panel in the player's language.
    const QList<QJsonObject> panels = traceLines(trace, "popup");
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels.first().value("name").toString(), c.panel);
    const QString text = panels.first().value("text").toString();
    EXPECT_EQ(text.split('\n').first(), QString::fromUtf8(c.firstLine));
    EXPECT_FALSE(text.contains("null"));
    // QImage is null when the file is missing or cannot be decoded, so this shows that a
    // screenshot was taken although the storage failed.
    EXPECT_FALSE(QImage(shot).isNull());
    // The panel stands on the loading screen's own art (its ground, logo and spinner).
    EXPECT_FALSE(run.err.contains("no texture named")) << run.err.toStdString();
}

// The cases hold for root too, whom permission bits do not stop: /proc takes no new folders,
// nothing can be created below a plain file, and SQLite takes no text file for a database whoever
// reads it. The third folder itself can be used, so its panel is the one for damage.
const BadStorage kBadStorages[] = {
    {"proc", [](const QTemporaryDir&) { return QStringLiteral("/proc/nope"); }, "de_DE.UTF-8",
     "loading_error_storage", "Das Spiel kann nicht gespeichert werden."},
    {"under_a_file",
     [](const QTemporaryDir& dir) {
         // The file is written out and closed by its destructor when the lambda returns, before
         // the game starts.
         QFile file(dir.filePath("plain"));
         file.open(QIODevice::WriteOnly);
         file.write("a file, not a folder");
         return dir.filePath("plain/save");
     },
     "fr_FR.UTF-8", "loading_error_storage", "La partie ne peut pas être sauvegardée."},
    {"text_file_copy",
     [](const QTemporaryDir& dir) {
         QDir().mkpath(dir.filePath("save/assets/db"));
         QFile file(dir.filePath("save/assets/db/VesperineDB.db"));
         file.open(QIODevice::WriteOnly);
         file.write("identifier;text\nthis is no database\n");
         return dir.filePath("save");
     },
     "en_GB.UTF-8", "loading_error_damaged", "The saved game is damaged."},
};

INSTANTIATE_TEST_SUITE_P(Storages, StorageE2E, ::testing::ValuesIn(kBadStorages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StorageE2EDamaged, TheDamagedCopyIsKeptAsideAndTheNextStartPlays) {
    QTemporaryDir dir;
    const QString db = dir.filePath("assets/db/VesperineDB.db");
    QDir().mkpath(QFileInfo(db).absolutePath());
    {
        QFile file(db);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no database");
    }
    const QStringList arguments{"-platform", "offscreen", "--storage", dir.path(), "--quit-after", "1500"};
    EXPECT_EQ(runGame(arguments).exitCode, 1);
    // The bytes are compared, not just the name: the player's file must survive the failed start
    // unchanged.
    QFile kept(db + ".damaged");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "this is no database");
    // The same arguments again, so only what the first run left on disk can turn exit code 1 into
    // 0.
    const GameRun next = runGame(arguments);
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
}

TEST(StorageE2EPermissions, AFolderWithoutWritePermissionIsReported) {
    // Root writes into any folder: as root the game runs as "nobody" for this case.
    QString program = QStringLiteral(VESPERINE_BIN);
    QStringList prefix;
    if (geteuid() == 0) {
        program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (program.isEmpty()) GTEST_SKIP() << "running as root without setpriv";
        // setpriv changes user and group, drops the other groups and then runs the command that
        // follows, so the game's path ends the prefix and its own arguments come after. When not
        // root, the prefix stays empty and the game is started directly.
        prefix = {"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(VESPERINE_BIN)};
    }
    QTemporaryDir dir;
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for the owner alone (0700); with 0755 another user can get
    // through it to the folders below.
    QFile::setPermissions(dir.path(), all);
    const QString storage = dir.filePath("readonly");
    const QString traces = dir.filePath("traces");
    QDir().mkpath(storage);
    QDir().mkpath(traces);
    // This leaves 0555 for the storage and 0777 for the traces: the game, as the plain user or as
    // 65534, cannot create a file in the first but can write its trace into the second.
    QFile::setPermissions(storage, all & ~QFileDevice::WriteOwner);
    QFile::setPermissions(traces, all | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    const QString trace = traces + "/trace.jsonl";

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("HOME", dir.path());
    game.setProcessEnvironment(env);
    game.start(program, prefix + QStringList{"-platform", "offscreen", "--storage", storage, "--trace", trace,
                                             "--quit-after", "1500"});
    ASSERT_TRUE(game.waitForFinished(60000));
    // Write permission comes back before the checks below, because a failed ASSERT returns at once
    // and QTemporaryDir then has to clear the folder.
    QFile::setPermissions(storage, all);
    EXPECT_EQ(game.exitCode(), 1) << game.readAllStandardError().toStdString();
    const QList<QJsonObject> errors = traceLines(trace, "error");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().value("path").toString(), storage);
    const QList<QJsonObject> panels = traceLines(trace, "popup");
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels.first().value("name").toString(), "loading_error_storage");
    EXPECT_EQ(panels.first().value("language").toString(), "de");
}

TEST(StorageE2ELock, ASecondGameOnTheSameStorageStopsAndNamesTheFirst) {
    QTemporaryDir dir;
    QProcess first;
    first.start(QStringLiteral(VESPERINE_BIN),
                {"-platform", "offscreen", "--storage", dir.path(), "--quit-after", "60000"});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The lock is taken before the window: wait until it is there.
    QElapsedTimer waited;
    waited.start();
    // size() is 0 for a missing file as well as for an empty one, so the loop waits until the lock
    // has content. A new QFileInfo each time matters, since one object keeps the values it has
    // read.
    while (QFileInfo(dir.filePath("vesperine.lock")).size() == 0 && waited.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_GT(QFileInfo(dir.filePath("vesperine.lock")).size(), 0);

    const GameRun second =
        runGame({"-platform", "offscreen", "--storage", dir.path(), "--quit-after", "1000"});
    EXPECT_EQ(second.exitCode, 1);
    // trimmed() takes off the closing line break, so one that is left means a second line.
    const QString message = QString::fromUtf8(second.err).trimmed();
    EXPECT_FALSE(message.contains('\n')) << "one line: " << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("in use by process %1").arg(first.processId())))
        << message.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first game plays on";

    // A lock left by a game that is gone does not hold the storage.
    first.kill();
    // kill() gives the game no chance to remove its lock. Waiting also collects the dead process;
    // until then its number stays taken and it could pass for a running game.
    first.waitForFinished(10000);
    const GameRun third =
        runGame({"-platform", "offscreen", "--storage", dir.path(), "--quit-after", "1000"});
    EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
}

} // namespace
