// Crash safety: the flow test is killed with SIGKILL at random (seeded) moments, again and again
// on one storage; after every kill the database is sound and no unfinished file is taken for a
// finished one, and a last run on the same storage plays the story to its end.
// VESPERINE_CRASH_KILLS sets the number of kills (CI: 10; `VESPERINE_CRASH_KILLS=100` for the
// long run), VESPERINE_CRASH_SEED the seed of the moments.
#include "GameProcess.h"
#include "support/IoFaults.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Starts the game and kills it after ms (or lets it end first); whether it was killed.
bool runAndKill(const QStringList& arguments, int ms) {
    QProcess process;
    process.start(QStringLiteral(VESPERINE_BIN), arguments);
    if (!process.waitForStarted(10000)) return false;
    if (process.waitForFinished(ms)) return false;
    process.kill(); // SIGKILL: nothing of the game runs after it
    process.waitForFinished(10000);
    return true;
}

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

TEST(CrashKillE2E, KilledAtRandomMomentsTheStorageStaysSoundAndTheLastRunPlaysToTheEnd) {
    const int kills = fromEnvironment("VESPERINE_CRASH_KILLS", 10);
    std::mt19937 moments(fromEnvironment("VESPERINE_CRASH_SEED", 2501));
    // From the first start's copy of the database to well into the story.
    std::uniform_int_distribution<int> after(150, 6000);
    QTemporaryDir storage;
    const QString database = storage.filePath("assets/db/VesperineDB.db");
    int killed = 0;
    for (int i = 0; i < kills; ++i) {
        const int ms = after(moments);
        SCOPED_TRACE(QStringLiteral("kill %1 after %2 ms").arg(i + 1).arg(ms).toStdString());
        killed +=
            runAndKill(flowTestArguments(storage.path(), storage.filePath("t.jsonl"), 7 + i, 540000), ms);
        if (QFileInfo::exists(database)) {
            EXPECT_EQ(testsupport::integrityOf(database), "ok");
        }
        EXPECT_FALSE(QFileInfo::exists(database + ".part") && !QFileInfo::exists(database))
            << "an unfinished copy stands alone";
    }
    EXPECT_GT(killed, kills / 2) << "most runs were cut short, not ended by themselves";

    const GameRun last =
        runGame(flowTestArguments(storage.path(), storage.filePath("t.jsonl"), 7, 540000), 560000);
    EXPECT_TRUE(last.finished);
    EXPECT_EQ(last.exitCode, 0) << last.err.toStdString();
    EXPECT_EQ(testsupport::integrityOf(database), "ok");
}

} // namespace
