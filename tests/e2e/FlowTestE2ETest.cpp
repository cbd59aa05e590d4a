// The flow test plays our whole story with no hand on it, from empty storage, for several seeds;
// together the seeds reach every chapter.
#include "GameProcess.h"
#include "support/FakeGameServer.h"
#include "support/QueueFixture.h"
#include "support/TraceFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The chapter sorts whose nodes the run finished or chose, read from the run's database.
QSet<int> playedChapters(const QString& storage) {
    QSet<int> chapters;
    for (const QStringList& row : testsupport::readRows(
             storage + "/assets/db/VesperineDB.db",
             "SELECT DISTINCT chapter_id FROM nodes WHERE status IN ('finished', 'chosen')"))
        chapters.insert(row.value(0).toInt());
    return chapters;
}

QSet<int> storyChapters() {
    QSet<int> chapters;
    QFile file(QStringLiteral(TEST_SOURCE_DIR "/assets/db/content/chapters.csv"));
    if (!file.open(QIODevice::ReadOnly)) return chapters;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) chapters.insert(lines[i].split(';').value(1).toInt());
    return chapters;
}

// What a run left behind: its error lines, the media files and textures it asked for in vain, and
// the chapters it played.
struct FlowRun {
    GameRun run;
    QStringList errors;
    QStringList missing;
    QSet<int> chapters;
    QList<double> currencySpent; // the amounts of the currency changes made, spending below 0
    bool endPageShown = false;   // the run ended on the end page
};

FlowRun readRun(const GameRun& run, const QString& storage) {
    FlowRun result{run, {}, {}, {}, {}, false};
    for (const QJsonObject& o : testsupport::traceLines(storage + "/t.jsonl")) {
        const QString kind = o.value("kind").toString(), name = o.value("name").toString();
        if (kind == "error")
            result.errors << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        if (kind == "log" && (name.contains(" is missing") || name.contains(" is damaged")))
            result.missing << name;
        if (kind == "log" && name == "flow test: the end page is shown") result.endPageShown = true;
        if (kind == "log" && name == "currency" && !o.contains("refused"))
            result.currencySpent << o.value("amount").toDouble();
    }
    for (const QByteArray& line : run.err.split('\n'))
        if (line.contains("no texture named")) result.missing << QString::fromUtf8(line);
    result.chapters = playedChapters(storage);
    return result;
}

QList<QStringList> flowArguments(const QList<int>& seeds,
                                 const QList<std::shared_ptr<QTemporaryDir>>& storages,
                                 const QString& server = QString()) {
    QList<QStringList> arguments;
    for (int i = 0; i < seeds.size(); ++i)
        arguments << flowTestArguments(storages[i]->path(), storages[i]->filePath("t.jsonl"), seeds[i],
                                       540000, server);
    return arguments;
}

// The server's file store as the tests serve it: every file below it at its own path.
const QString kFileStore = QStringLiteral(TEST_SOURCE_DIR "/tests/e2e/filestore");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Download {
    QString filetype, filename, lang, status;
    int day = 0;
};

QList<Download> downloadRows(const QString& storage, QString* language) {
    QList<Download> rows;
    const QString path = storage + "/assets/db/VesperineDB.db";
    for (const QStringList& row :
         testsupport::readRows(path, "SELECT filetype, filename, lang, status, day FROM backgroundloads"))
        rows << Download{row.value(0), row.value(1), row.value(2), row.value(3), row.value(4).toInt()};
    const QList<QStringList> settings = testsupport::readRows(path, "SELECT language FROM settings");
    if (!settings.isEmpty()) *language = settings.first().value(0);
    return rows;
}

// Where a downloaded file lies in storage: German and shared files under their plain name, other
// language versions in a folder of their language with the language in the name.
QString storedName(const Download& d, const QString& language) {
    if (d.lang == "default" || language == "de") return "assets/" + d.filetype + "/" + d.filename;
    const QString base = d.filename.section('.', 0, 0), ext = d.filename.section('.', 1);
    return "assets/" + d.filetype + "/" + language + "/" + base + "_" + language + "." + ext;
}

// The run ended by itself with status 0 on the end page, traced no error and found every file and
// texture the story asked for.
void expectCleanEnd(const FlowRun& r) {
    EXPECT_TRUE(r.run.finished);
    EXPECT_TRUE(r.endPageShown) << "the story's end shows the end page";
    EXPECT_EQ(r.run.exitCode, 0) << r.run.err.toStdString();
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_TRUE(r.missing.isEmpty()) << r.missing.join('\n').toStdString();
}

} // namespace

TEST(FlowTestE2E, EverySeedPlaysToTheEndAndTogetherTheyReachEveryChapter) {
    const QList<int> seeds{1, 2, 3};
    QList<std::shared_ptr<QTemporaryDir>> storages;
    for (int i = 0; i < seeds.size(); ++i)
        storages << std::make_shared<QTemporaryDir>();
    // The seeds play side by side: the whole test takes as long as the slowest run.
    const QList<GameRun> runs = runGamesTogether(flowArguments(seeds, storages), 560000);
    QSet<int> reached;
    bool spent = false;
    for (int i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(seeds[i]));
        const FlowRun r = readRun(runs[i], storages[i]->path());
        expectCleanEnd(r);
        if (!r.run.finished) continue;
        reached += r.chapters;
        EXPECT_TRUE(r.currencySpent.contains(20)) << "the story pays its reward";
        for (double amount : r.currencySpent)
            spent = spent || amount < 0;
    }
    EXPECT_TRUE(spent) << "some seed buys the story's priced option";
    const QSet<int> all = storyChapters();
    ASSERT_FALSE(all.isEmpty());
    for (int chapter : all)
        EXPECT_TRUE(reached.contains(chapter)) << "chapter " << chapter << " was never played";
}

// With a game server the second day's media come from its file store, although the game ships
// them too for play without one: each seed plays to its end, and what the story asked for lies
// in storage, whole.
TEST(FlowTestE2E, WithAServerTheSecondDaysMediaAreDownloaded) {
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.isListening());
    QSet<QString> served;
    for (QDirIterator it(kFileStore, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString path = QDir(kFileStore).relativeFilePath(file);
        served << path;
        server.serveFile(path, fileBytes(file));
    }
    ASSERT_FALSE(served.isEmpty());
    const QList<int> seeds{1, 2, 3};
    QList<std::shared_ptr<QTemporaryDir>> storages;
    for (int i = 0; i < seeds.size(); ++i)
        storages << std::make_shared<QTemporaryDir>();
    const QList<GameRun> runs = runGamesTogether(flowArguments(seeds, storages, server.baseUrl()), 560000);

    QSet<QString> loaded;
    for (int i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(seeds[i]));
        const FlowRun r = readRun(runs[i], storages[i]->path());
        expectCleanEnd(r);
        if (!r.run.finished) continue;
        QString language;
        const QList<Download> rows = downloadRows(storages[i]->path(), &language);
        ASSERT_FALSE(rows.isEmpty());
        const QDir shipped = QFileInfo(QStringLiteral(VESPERINE_BIN)).dir();
        for (const Download& d : rows) {
            // Shipped too, for play without a server: the same file as the store's.
            const QString remote =
                QString("backgroundloads/%1/%2/ep%3/%4").arg(d.filetype, d.lang).arg(d.day).arg(d.filename);
            const QString copy = shipped.filePath(storedName(d, d.lang == "default" ? "de" : d.lang));
            EXPECT_EQ(fileBytes(copy), fileBytes(kFileStore + "/" + remote)) << copy.toStdString();
            if (d.status != "loaded") continue;
            const QByteArray stored = fileBytes(storages[i]->filePath(storedName(d, language)));
            EXPECT_FALSE(stored.isEmpty()) << storedName(d, language).toStdString();
            EXPECT_EQ(stored, fileBytes(kFileStore + "/" + remote)) << remote.toStdString();
            EXPECT_GE(server.count(remote), 1) << remote.toStdString();
            loaded << d.filename;
        }
    }
    // Only files the store has were asked for: the first day's media are shipped.
    for (const testsupport::ReceivedRequest& r : server.requests()) {
        if (!r.path.startsWith("backgroundloads/")) continue;
        EXPECT_TRUE(served.contains(r.path)) << r.path.toStdString();
    }
    // The video of the second day and the player's voice message were fetched, by some seed.
    for (const char* name : {"story_cellar.mp4", "voice_player1.mp3"})
        EXPECT_TRUE(loaded.contains(name)) << name << " was never downloaded";
}
