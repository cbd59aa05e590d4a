// A theme record as the server's theme list sends it: the answer is merged into the themes table
// by the game's own model, the rows load back, the active theme's description is
// flattened, and every getter answers on every key it holds, whatever the record says. The
// answer reaches the model from memory where a reply arrives: no server and no socket.
#include "FuzzHarness.h"

#include "data/Network.h"
#include "data/NetworkRequest.h"
#include "frame/ThemesModel.h"
#include "support/DbFixture.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

struct Shared {
    fuzz::Sandbox sandbox;
    DbFixture fixture;
    QByteArray body;
    // The shipped themes, put back after an input changed them, so inputs do not build on one
    // another.
    QList<DBStatement> restore;
    Shared() {
        fuzz::skipDiskSync(fixture);
        fuzz::answerFromMemory([this](const QUrl&) { return body; });
        restore.append({QStringLiteral("DELETE FROM themes"), {}});
        for (const DBRow& row : fixture.query(QStringLiteral("SELECT * FROM themes")).value_or(DBRows{})) {
            QStringList names;
            QVariantList values;
            for (auto it = row.begin(); it != row.end(); ++it) {
                names << it.key();
                values << it.value();
            }
            restore.append(
                {QStringLiteral("INSERT INTO themes (%1) VALUES (%2)")
                     .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                 values});
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Shared* shared = new Shared();
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!doc.isObject()) return 0;
    // The record arrives as the server's answer to the theme list.
    shared->body = NetworkRequest::encodeRecord(doc.object());
    bool merged = false;
    {
        ThemesModel model;
        bool loaded = false;
        const auto onLoad = model.listen(MainModel::INIT, [&](const display::Event&) { loaded = true; });
        fuzz::settle([&] { return loaded; });
        bool answered = false;
        model.fetchThemes([&] { merged = true; }, [&] { answered = true; });
        // A merge ends with the rows loaded again.
        bool reloaded = false;
        const auto onReload =
            model.listen(MainModel::UPDATE, [&](const display::Event&) { reloaded = true; });
        fuzz::settle([&] { return answered || reloaded; });
        if (Theme* active = model.getActive()) {
            for (auto it = active->description.begin(); it != active->description.end(); ++it) {
                const QStringList keys = it.value().isObject() ? it.value().toObject().keys() : QStringList{};
                for (const QString& key : keys.isEmpty() ? QStringList{it.key()} : keys) {
                    const QString full = keys.isEmpty() ? key : it.key() + u'.' + key;
                    model.getUint(full);
                    model.getNumber(full);
                    model.getFontName(full);
                    model.getBackground(full);
                }
            }
        }
        model.getList();
    }
    // Only a merge changes more than which shipped theme is active, which each model sets alike.
    if (merged && !shared->fixture.transaction(shared->restore))
        fuzz::fail("the shipped themes cannot be put back");
    shared->sandbox.check(&shared->fixture);
    return 0;
}
