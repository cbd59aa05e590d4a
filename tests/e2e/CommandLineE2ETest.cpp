#include "GameProcess.h"

#include <QFile>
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
    EXPECT_EQ(runGame({"--seed", "x"}).exitCode, 2);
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
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 100);

    QFile traceFile(trace);
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    while (!traceFile.atEnd()) {
        const QJsonObject line = QJsonDocument::fromJson(traceFile.readLine()).object();
        EXPECT_FALSE(line.isEmpty());
        EXPECT_NE(line.value("kind").toString(), "error") << line.value("name").toString().toStdString();
    }
}
