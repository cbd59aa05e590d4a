/*
 * Runs the hub on a stage and checks that an exception thrown by a listener or a timer ends up in
 * the trace while the later ones still run, that hub events are traced under their names, and that
 * a new stage size reaches Config. The first two tests share a fixture that starts the hub, opens
 * a trace file and reads it back as one JSON object per line. The third needs no trace and builds
 * its own Vesperine on the manual clock.
 */
#include "app/App.h"
#include "app/Vesperine.h"
#include "core/Config.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/GameStage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// A file that can't be opened gives an empty list, and a line that is not JSON gives an empty
// object, so both show up as a failed comparison in the test.
QList<QJsonObject> readTrace(const QString& path) {
    QList<QJsonObject> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return lines;
    while (!file.atEnd())
        lines << QJsonDocument::fromJson(file.readLine()).object();
    return lines;
}
} // namespace

// The hub on the shared stage with a complete start, traced to a file of the test from then on.
class AppCatchAllTest : public testsupport::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        start();
        // Only what the test does: the start's own events are not its subject.
        ASSERT_TRUE(platform::Trace::instance().open(traceDir.filePath("t.jsonl")));
    }
    void TearDown() override {
        GameStage::TearDown();
        platform::Trace::instance().close();
        platform::setErrorHandler({});
    }
    QTemporaryDir traceDir;
    timekeeping::Clock& clock = timekeeping::Clock::instance();
};

TEST_F(AppCatchAllTest, ErrorsEscapingHandlersAreTracedAndTheGameGoesOn) {
    ASSERT_NE(app->topLayer(), nullptr); // the hub built its layers when it joined the stage
    int laterListener = 0;
    int laterTimer = 0;
    app->addEventListener("boom", [](const display::Event&) { throw std::runtime_error("listener failed"); });
    app->addEventListener("boom", [&](const display::Event&) { ++laterListener; });
    // Both timers fall due within the one advance(50) below, so the second runs only if the
    // exception of the first does not stop the clock.
    clock.singleShot(10, [] { throw std::logic_error("timer failed"); });
    clock.singleShot(20, [&] { ++laterTimer; });

    app->dispatchEventWith("boom");
    clock.advance(50);

    EXPECT_EQ(laterListener, 1);
    EXPECT_EQ(laterTimer, 1);
    QStringList errors;
    for (const QJsonObject& line : readTrace(traceDir.filePath("t.jsonl")))
        if (line.value("kind") == "error") errors << line.value("message").toString();
    EXPECT_EQ(errors, (QStringList{"listener failed", "timer failed"}));
}

TEST_F(AppCatchAllTest, HubEventsAreTracedByName) {
    app->dispatchCurrencyChange();
    app->dispatchLifesChange("sub");
    QStringList events;
    for (const QJsonObject& line : readTrace(traceDir.filePath("t.jsonl")))
        if (line.value("kind") == "event") events << line.value("name").toString();
    EXPECT_EQ(events, (QStringList{"currencyHasChanged", "lifeHasChanged"}));
}

TEST(VesperineTest, StageResizeRewritesTheMetrics) {
    timekeeping::Clock::instance().useManual();
    {
        Vesperine game(false);
        Config* config = Config::getInstance();
        EXPECT_DOUBLE_EQ(config->stageWidth(), 640);
        EXPECT_DOUBLE_EQ(config->stageHeight(), 1136);
        game.stage()->setSize(QSize(480, 960));
        // The scale follows the width here: 480 / 640 = 0.75, while 960 / 1136 would be about
        // 0.845.
        EXPECT_DOUBLE_EQ(config->stageScaleY(), 0.75);
        EXPECT_DOUBLE_EQ(config->getSafeSpace(), 37.5);
        game.stage()->setSize(QSize(640, 1136));
    }
    timekeeping::Clock::instance().cancelAll();
}
