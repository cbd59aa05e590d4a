// Files the game writes itself appear whole or not at all: a fault at any step (opening, writing,
// putting in place) leaves the target as it was and no temporary file beside it.
#include "platform/device/DurableFile.h"
#include "platform/device/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using device::DurableFile;
using device::FileFaults;

namespace {

// A file that cannot be opened reads as "<missing>", so a target that has vanished gives a
// different failure from one that is empty or holds the wrong bytes.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE leaves this helper, not the calling test. The bytes are flushed and the file is
// closed when f goes out of scope, before the caller takes its next step.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class DurableFileTest : public ::testing::Test {
protected:
    // Faults are installed through static calls, so a hook left in place would also hit the files
    // of the next test.
    void TearDown() override { FileFaults::clear(); }
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above this line.
    QString target = dir.filePath("save.bin");
};

TEST_F(DurableFileTest, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
    put(target, "old");
    // A leftover at the partial path must not block the new write, add to its content or remain
    // afterwards.
    put(DurableFile::partialPath(target), "stale bytes of a crashed write");
    EXPECT_EQ(DurableFile::writeWhole(target, "new content"), QString());
    EXPECT_EQ(contentOf(target), "new content");
    EXPECT_EQ(names(), QStringList{"save.bin"});
}

TEST_F(DurableFileTest, AFaultAtAnyStepLeavesTheTargetAsItWas) {
    for (const FileFaults::Operation failing :
         {FileFaults::Operation::Open, FileFaults::Operation::Write, FileFaults::Operation::Commit}) {
        SCOPED_TRACE(int(failing));
        put(target, "old");
        // The hook answers with an error text, and an empty string lets the step pass. With Write
        // failing, open() succeeds, the first write() returns false, and && skips the second write
        // and the commit.
        FileFaults::install([failing](FileFaults::Operation op, const QString&) {
            return op == failing ? QStringLiteral("disk full") : QString();
        });
        DurableFile file(target);
        const bool ok = file.open() && file.write("first") && file.write("second") && file.commit();
        EXPECT_FALSE(ok);
        EXPECT_EQ(file.errorString(), "disk full");
        EXPECT_EQ(contentOf(target), "old");
        // file is still in scope here, so the temporary file has to go when the step fails and not
        // just in the destructor.
        EXPECT_EQ(names(), QStringList{"save.bin"});
        FileFaults::clear();
    }
}

TEST_F(DurableFileTest, AnAbandonedWriteIsRemovedAndTheTargetKept) {
    put(target, "old");
    {
        DurableFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
    }
    // The inner block has ended without a commit(), so the destructor has already run when these
    // checks look at the folder.
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(names(), QStringList{"save.bin"});
}

TEST_F(DurableFileTest, CopiesAFileAndRefusesAMissingSource) {
    const QString source = dir.filePath("source.db");
    QByteArray big(700 * 1024, 'x'); // more than one chunk
    // One odd byte well inside the data makes a chunk that is repeated, dropped or put in the
    // wrong place show up in the comparison.
    big[500000] = 'y';
    put(source, big);
    EXPECT_EQ(DurableFile::copyWhole(source, target), QString());
    EXPECT_EQ(contentOf(target), big);

    const QString elsewhere = dir.filePath("other.db");
    EXPECT_NE(DurableFile::copyWhole(dir.filePath("nothing.db"), elsewhere), QString());
    EXPECT_FALSE(QFile::exists(elsewhere));
    EXPECT_FALSE(QFile::exists(DurableFile::partialPath(elsewhere)));
}

TEST_F(DurableFileTest, AFolderThatCannotBeWrittenFailsAtOpen) {
    DurableFile file(dir.filePath("no/such/folder/file"));
    EXPECT_FALSE(file.open());
    EXPECT_FALSE(file.errorString().isEmpty());
    // A commit after a failed open must report failure too, as there is nothing to put in place.
    EXPECT_FALSE(file.commit());
}

} // namespace
