// The flow test plays our whole story with no hand on it, from empty storage, for several seeds;
// together the seeds reach every chapter.
#include "GameProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The chapter sorts whose nodes the run finished or chose, read from the run's database.
QSet<int> playedChapters(const QString& storage) {
    QSet<int> chapters;
    sqlite3* db = nullptr;
    const QByteArray path = (storage + "/assets/db/VesperineDB.db").toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return chapters;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT DISTINCT chapter_id FROM nodes WHERE status IN ('finished', 'chosen')",
                           -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            chapters.insert(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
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

// What a run left behind: its error lines and the chapters it played.
struct FlowRun {
    GameRun run;
    QStringList errors;
    QSet<int> chapters;
};

FlowRun readRun(const GameRun& run, const QString& storage) {
    FlowRun result{run, {}, {}};
    QFile traceFile(storage + "/t.jsonl");
    if (traceFile.open(QIODevice::ReadOnly))
        for (const QByteArray& line : traceFile.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value("kind").toString() == "error") result.errors << QString::fromUtf8(line);
        }
    result.chapters = playedChapters(storage);
    return result;
}

} // namespace

TEST(FlowTestE2E, EverySeedPlaysToTheEndAndTogetherTheyReachEveryChapter) {
    const QList<int> seeds{1, 2, 3};
    QList<std::shared_ptr<QTemporaryDir>> storages;
    QList<QStringList> arguments;
    for (int seed : seeds) {
        auto storage = std::make_shared<QTemporaryDir>();
        storages << storage;
        arguments << QStringList{"-platform",           "offscreen",   "--storage",
                                 storage->path(),       "--flow-test", "--seed",
                                 QString::number(seed), "--trace",     storage->filePath("t.jsonl"),
                                 "--quit-after",        "540000"};
    }
    // The seeds play side by side: the whole test takes as long as the slowest run.
    const QList<GameRun> runs = runGamesTogether(arguments, 560000);
    QSet<int> reached;
    for (int i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(seeds[i]));
        const FlowRun r = readRun(runs[i], storages[i]->path());
        ASSERT_TRUE(r.run.finished);
        EXPECT_EQ(r.run.exitCode, 0) << r.run.err.toStdString();
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
        reached += r.chapters;
    }
    const QSet<int> all = storyChapters();
    ASSERT_FALSE(all.isEmpty());
    for (int chapter : all)
        EXPECT_TRUE(reached.contains(chapter)) << "chapter " << chapter << " was never played";
}
