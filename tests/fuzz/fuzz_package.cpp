// A content update package end to end: the fuzzed bytes are served as the announced zip, and the
// game downloads, unpacks, checks and applies it into a temporary storage. Whatever the archive
// holds, the update ends once with a verdict, writes nothing outside the storage, leaves no
// unpacked files behind and the database sound.
#include "FuzzHarness.h"

#include "core/Config.h"
#include "data/Appupdate.h"
#include "data/Network.h"
#include "data/ZipUtil.h"
#include "platform/device/Storage.h"
#include "support/DbFixture.h"
#include "support/FakeGameServer.h"
#include "support/QueueFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QStringList filesBelow(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    return files;
}

struct Shared {
    QTemporaryDir root;
    DbFixture fixture;
    testsupport::FakeGameServer server;
    QString storage = root.filePath(QStringLiteral("storage"));
    Shared() {
        QDir().mkpath(storage);
        device::Storage::setApplicationStorage(storage);
        Config::getInstance()->setUrl(server.baseUrl());
        // A settings row for the package id; the error reports go nowhere.
        fixture.exec(QStringLiteral("DELETE FROM settings"));
        fixture.exec(QStringLiteral("INSERT INTO settings (app_id, appupdate_id) VALUES ('fuzz', 1)"));
        server.setReply(Appupdate::ERROR_PATH, testsupport::FakeReply::success());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Shared* shared = new Shared();
    const QByteArray zip(reinterpret_cast<const char*>(data), qsizetype(size));
    shared->server.setReply(QStringLiteral("updates/pkg.zip"), testsupport::FakeReply::file(zip));
    static int id = 1;
    Appupdate update;
    int calls = 0;
    bool applied = false;
    update.startUpdate(QJsonObject{{"id", ++id}, {"path", "updates/"}, {"filename", "pkg"}}, [&](bool ok) {
        ++calls;
        applied = ok;
    });
    testsupport::waitUntil([&] { return calls > 0; }, 20000);
    testsupport::waitUntil([] { return Network::getInstance()->pendingPaths().isEmpty(); }, 5000);
    testsupport::settleQueue();
    if (calls != 1) fuzz::fail("the update ended other than once");
    if (!applied && update.lastErrorKind().isEmpty()) fuzz::fail("a failed update without a reason");
    // Only the storage folder is written to, and the package's files are gone once it is done.
    const QStringList beside = filesBelow(shared->root.path());
    for (const QString& f : beside)
        if (!f.startsWith(QLatin1String("storage")) && !f.startsWith(QLatin1String("assets")))
            fuzz::fail("a file written outside the storage", f);
    const QStringList left = filesBelow(shared->storage + QStringLiteral("/") + Appupdate::FOLDER);
    if (!left.isEmpty()) fuzz::fail("package files left behind", left.join(u','));
    static int runs = 0;
    if (++runs % 64 == 0 &&
        shared->fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        fuzz::fail("the database is damaged");
    return 0;
}
