// The start-up and the patch chain with the nth file operation failing, for every n the start
// performs: each run either starts or stops with an error the player sees and the log names,
// the database stays whole, no file is left half-written, and the next start plays on.
#include "AppStartupTestSupport.h"

#include "frame/LoadingView.h"
#include "support/IoFaults.h"
#include "support/TraceFile.h"

#include <cstdio>

namespace {

using testsupport::IoFaults;

class StartupFaultsTest : public StartStage {
protected:
    void SetUp() override {
        StartStage::SetUp();
        ASSERT_TRUE(stored_.isValid());
    }

    // The stored database as prepared by the test, put back before each run.
    void keepPrepared() {
        QFile::remove(prepared());
        ASSERT_TRUE(QFile::copy(workingCopy(), prepared()));
    }
    QString prepared() const { return stored_.filePath(QStringLiteral("prepared.db")); }
    QString assets() const { return storagePath() + QStringLiteral("/assets"); }

    bool stopped() const {
        return started() ||
               (app && (app->storageFailed() || (app->loadingView() && app->loadingView()->isErrorShown())));
    }

    // One start on the prepared database with the nth operation below the storage failing.
    void startFailing(int n, IoFaults::Kind kind, IoFaults::Counted counted) {
        QFile::remove(workingCopy());
        QFile::remove(workingCopy() + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(prepared(), workingCopy()));
        QFile::setPermissions(workingCopy(), QFile::ReadOwner | QFile::WriteOwner);
        platform::Trace::instance().open(storagePath() + QStringLiteral("/trace.jsonl"));
        IoFaults::instance().arm(assets(), n, kind, counted);
        startGame();
        pump([&] { return stopped(); }, App::STARTUP_TIMEOUT_MS + 5000, 30000, 250);
        const bool fired = IoFaults::instance().fired();
        IoFaults::instance().disarm();
        const QString where = IoFaults::instance().firedAt();
        SCOPED_TRACE(QStringLiteral("n = %1: %2").arg(n).arg(where).toStdString());
        ASSERT_TRUE(stopped()) << "the start neither went on nor said why";
        if (fired && !started()) {
            EXPECT_FALSE(traced(QStringLiteral("error")).isEmpty()) << "the log names what failed";
        }
        quitGame();
        EXPECT_TRUE(QFile::exists(workingCopy())) << "a passing fault is no reason to put the game aside";
        EXPECT_EQ(testsupport::integrityOf(workingCopy()), "ok");
        EXPECT_EQ(testsupport::unfinishedFiles(storagePath()), QStringList());
        // The next start, with nothing failing, plays on from what the failed one left.
        platform::Trace::instance().open(storagePath() + QStringLiteral("/trace.jsonl"));
        startGame();
        EXPECT_TRUE(pump([&] { return stopped(); }, App::STARTUP_TIMEOUT_MS + 5000, 30000, 250) && started())
            << "the next start: " << errors().toStdString();
        EXPECT_EQ(stored("SELECT version FROM settings"), newestVersion_);
        quitGame();
    }

    // Every change operation, failing in turn with an I/O error and a full disk. The reads are
    // a test of their own, so that the two sweeps run side by side.
    // With a stride, only every stride-th change from first on.
    void everyChangeFailing(int first = 1, int stride = 1) {
        const int changes = testsupport::forEachFault(
            [&](int n) {
                startFailing(n, n % 2 ? IoFaults::Kind::IoError : IoFaults::Kind::DiskFull,
                             IoFaults::Counted::Changes);
            },
            5000, stride, first);
        EXPECT_GT(changes, 0);
        std::printf("%d changes\n", changes);
    }
    // Every readStride-th read, failing with an I/O error.
    void everyReadFailing(int readStride) {
        const int reads = testsupport::forEachFault(
            [&](int n) { startFailing(n, IoFaults::Kind::IoError, IoFaults::Counted::Reads); }, 5000,
            readStride);
        EXPECT_GT(reads, 0);
        std::printf("%d reads\n", reads);
    }

    // A returning player's database, changed first by the given SQL, kept for every run.
    void returningPlayerPrepared(const char* change = nullptr) {
        returningPlayer();
        newestVersion_ = stored("SELECT version FROM settings");
        if (change) sql(change);
        keepPrepared();
    }
    // A database from before the last patches: they run on this start.
    void patchChainPrepared() {
        returningPlayerPrepared(
            "ALTER TABLE variables DROP COLUMN keep_on_restart; UPDATE settings SET version = 35");
    }

    // The error lines of the trace, as they stand.
    QString errors() const {
        QStringList out;
        for (const QJsonObject& line :
             testsupport::traceLines(storagePath() + QStringLiteral("/trace.jsonl")))
            if (line.value(QStringLiteral("kind")) == QLatin1String("error"))
                out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact));
        return out.join(QLatin1Char(' '));
    }

    QString newestVersion_;

private:
    QTemporaryDir stored_;
};

TEST_F(StartupFaultsTest, AReturningPlayersStartSurvivesEveryFailingChange) {
    returningPlayerPrepared();
    everyChangeFailing();
}

TEST_F(StartupFaultsTest, AReturningPlayersStartSurvivesEveryFailingRead) {
    returningPlayerPrepared();
    everyReadFailing(5);
}

// A patch committed in parts would, cut short, never run again ("duplicate column name") and
// the game would never start again; each patch commits whole, with its version.
// The chain's hundreds of changes, in four interleaved shares that run side by side.
constexpr int kPatchChainShares = 4;
class PatchChainFaultsTest : public StartupFaultsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PatchChainFaultsTest, APatchChainSurvivesEveryFailingChange) {
    patchChainPrepared();
    everyChangeFailing(GetParam(), kPatchChainShares);
}

INSTANTIATE_TEST_SUITE_P(Shares, PatchChainFaultsTest, ::testing::Range(1, kPatchChainShares + 1));

TEST_F(StartupFaultsTest, APatchChainSurvivesEveryFailingRead) {
    patchChainPrepared();
    everyReadFailing(5);
}

} // namespace
