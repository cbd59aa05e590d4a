/*
 * Starts the built game as a separate process and judges it from outside, by its exit status, its
 * output and the files it leaves. Each test goes through runGame, which blocks until the game ends
 * or the time limit passes, and those that need files put them in a temporary folder of their own.
 * Status 0 means a good run, 2 a refused command line and 1 a run that failed for another reason.
 */
#include "GameProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommandLineE2E, VersionAndHelp) {
    const GameRun version = runGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.trimmed(), "1.11.9");
    const GameRun help = runGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* o : {"--storage", "--server", "--seed", "--screenshot", "--quit-after", "--trace",
                          "--flow-test", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(o)) << o;
    // A known option with an unreadable value is refused with the same status as an unknown
    // option.
    EXPECT_EQ(runGame({"--seed", "x"}).exitCode, 2);
}

TEST(CommandLineE2E, ABadCommandLineIsRefusedWithAMessageAndStatusTwo) {
    QTemporaryDir dir;
    // Each message is only a fragment looked for in the error output. 9223372036854775000 still
    // fits a signed 64-bit number, whose maximum ends in 5807, so a range check has to refuse it,
    // not the parsing. /dev/full can be opened, but writing to it fails.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"-platform", "offscreen", dir.path()}, "unexpected argument"},
        {{"-platform", "offscreen", "--screenshot", dir.filePath("missing/shot.png")}, "does not exist"},
        {{"--bogus"}, "bogus"},
        {{"-platform", "offscreen", "--quit-after", "9223372036854775000"}, "at most"},
        {{"-platform", "offscreen", "--storage", dir.path(), "--trace", "/dev/full"},
         "cannot write the trace"},
    };
    for (const auto& c : cases) {
        const GameRun run = runGame(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

TEST(CommandLineE2E, StorageTakesBothFormsAndAScreenshotThatCannotBeWrittenFailsTheRun) {
    QTemporaryDir dir;
    const GameRun run =
        runGame({"-platform", "offscreen", "--storage=" + dir.filePath("save"), "--quit-after", "1500"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The database lies in the folder given after the equals sign, which shows that this form was
    // understood.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("save/assets/db/VesperineDB.db")));

    // A folder where the picture should go: the folder exists, the file cannot be written.
    QDir().mkpath(dir.filePath("shot.png"));
    // Unlike the missing folder above, which is refused with status 2, this path has an existing
    // parent, so the run starts and fails with status 1.
    const GameRun shot = runGame({"-platform", "offscreen", "--storage", dir.filePath("save"), "--screenshot",
                                  dir.filePath("shot.png"), "--quit-after", "1500"});
    EXPECT_EQ(shot.exitCode, 1);
    EXPECT_TRUE(shot.err.contains("cannot write the screenshot")) << shot.err.toStdString();
}

TEST(CommandLineE2E, WithoutADisplayOneLineSaysHowToRunWithoutOne) {
    QTemporaryDir dir;
    // Bare names take these variables away, so Qt finds neither a display nor a platform chosen by
    // the environment.
    const GameRun run = runGame({"--storage", dir.path(), "--quit-after", "1000"}, 60000,
                                {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(run.exitCode, 1);
    const QString message = QString::fromUtf8(run.err).trimmed();
    // The closing newline is already trimmed, so one found here means a second line.
    EXPECT_FALSE(message.contains('\n')) << message.toStdString();
    EXPECT_TRUE(message.contains("-platform offscreen")) << message.toStdString();
}

TEST(CommandLineE2E, OffscreenScreenshotShowsTheArt) {
    QTemporaryDir storage;
    const QString shot = storage.filePath("shot.png");
    const QString trace = storage.filePath("t.jsonl");
    const GameRun run = runGame({"-platform", "offscreen", "--storage", storage.path(), "--screenshot", shot,
                                 "--quit-after", "2500", "--trace", trace});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 1136));
    // Not a blank: the loading art has gradients, a moon and the logo.
    QSet<QRgb> colours;
    // Every eighth pixel both ways gives 80 x 142 = 11360 samples, plenty to find 100 colours.
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 100);

    QFile traceFile(trace);
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    while (!traceFile.atEnd()) {
        const QJsonObject line = QJsonDocument::fromJson(traceFile.readLine()).object();
        // A line that is not a whole JSON object parses to an empty one and fails here.
        EXPECT_FALSE(line.isEmpty());
        EXPECT_NE(line.value("kind").toString(), "error") << line.value("name").toString().toStdString();
    }
}
