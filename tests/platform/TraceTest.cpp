// The run's trace: a file that cannot take its lines is refused when it is opened.
#include "platform/Trace.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Closes the shared trace on leaving the scope, also when a failed ASSERT returns early, so no
// later test finds it open.
struct TraceClosed {
    ~TraceClosed() { platform::Trace::instance().close(); }
};

TEST(Trace, AFileThatOpensButTakesNothingIsRefused) {
    // On Linux this device opens normally but fails each write for lack of space, so only a trial
    // write can reveal the problem.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    TraceClosed closed;
    EXPECT_FALSE(platform::Trace::instance().open(QStringLiteral("/dev/full")));
    EXPECT_FALSE(platform::Trace::instance().enabled());
}

TEST(Trace, AWritableFileStartsEmptyAndHoldsOneLinePerWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jsonl"));
    {
        // The inner block closes this file, which writes out its buffer, before the trace opens
        // the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("left from an earlier run\n");
    }
    TraceClosed closed;
    ASSERT_TRUE(platform::Trace::instance().open(path));
    EXPECT_EQ(QFileInfo(path).size(), 0) << "the probe byte is taken back";
    platform::trace(QStringLiteral("step"), QStringLiteral("init"));
    // Closed before reading, so the line is in the file by then.
    platform::Trace::instance().close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("{")) << bytes.toStdString();
    EXPECT_EQ(bytes.count('\n'), 1);
}

} // namespace
