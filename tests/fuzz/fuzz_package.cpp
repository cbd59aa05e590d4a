// A content update package end to end: the fuzzed bytes arrive as the announced zip where a
// finished download hands it over, and the game unpacks, checks and applies it into a temporary
// storage. Whatever the archive holds, the update ends once with a verdict, writes nothing
// outside the storage, leaves no unpacked files behind and the database sound. No server and no
// socket: the archive and the answers to the error reports come from memory.
#include "FuzzHarness.h"

#include "data/Appupdate.h"
#include "data/Network.h"
#include "data/NetworkRequest.h"
#include "data/ZipUtil.h"
#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

struct Shared {
    fuzz::Sandbox sandbox;
    DbFixture fixture;
    // One for the process, as the game keeps one: each makes its own network access.
    Appupdate update;
    QByteArray zip;
    Shared() {
        fuzz::skipDiskSync(fixture);
        // The error reports are heard and answered; nothing else is asked.
        const QByteArray success = NetworkRequest::encodeRecord(QJsonObject{{"success", true}});
        fuzz::answerFromMemory([success](const QUrl&) { return success; });
        // A settings row for the package id.
        fixture.exec(QStringLiteral("DELETE FROM settings"));
        fixture.exec(QStringLiteral("INSERT INTO settings (app_id, appupdate_id) VALUES ('fuzz', 1)"));
        // The archive is written where the download puts it, and reported on the next turn.
        update.setFetch(
            [this](const QUrl&, const QString& target, std::function<void(bool, const QString&)> done) {
                QFile file(target);
                const bool written = file.open(QIODevice::WriteOnly) && file.write(zip) == zip.size();
                file.close();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [done = std::move(done), written] { done(written, QString()); }, Qt::QueuedConnection);
            });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Shared* shared = new Shared();
    shared->zip = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    static int id = 1;
    int calls = 0;
    bool applied = false;
    shared->update.startUpdate(QJsonObject{{"id", ++id}, {"path", "updates/"}, {"filename", "pkg"}},
                               [&](bool ok) {
                                   ++calls;
                                   applied = ok;
                               });
    // Then the error report's answer, when there is one.
    fuzz::settle([&] { return calls > 0 && Network::getInstance()->pendingPaths().isEmpty(); });
    if (calls != 1) fuzz::fail("the update ended other than once");
    if (!applied && shared->update.lastErrorKind().isEmpty()) fuzz::fail("a failed update without a reason");
    // Only the storage folder is written to, and the package's files are gone once it is done.
    shared->sandbox.check(&shared->fixture);
    const QStringList left = fuzz::Sandbox::filesBelow(shared->sandbox.storage() + u'/' + Appupdate::FOLDER);
    if (!left.isEmpty()) fuzz::fail("package files left behind", left.join(u','));
    static int runs = 0;
    if (++runs % 64 == 0 &&
        shared->fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        fuzz::fail("the database is damaged");
    return 0;
}
