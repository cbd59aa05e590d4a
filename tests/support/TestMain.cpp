// The main of every test program: an offscreen Qt application (test discovery runs the binary
// at build time, with no display) and GoogleTest, over the file fault layer.
#include "platform/LeakCheck.h"
#include "support/IoFaults.h"
#include "support/LinkSink.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Every connection of every test goes through the fault layer, which does nothing until armed.
    testsupport::IoFaults::instance();
    QGuiApplication app(argc, argv);
    testsupport::LinkSink::install();
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Before the application goes, with Qt's threads (see LeakCheck.h).
    platform::checkLeaksNow();
    return rc;
}
