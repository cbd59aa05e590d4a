// A theme record as the server's theme list sends it: the answer is merged into the themes table
// by the game's own model, the rows load back, the active theme's description is
// flattened, and every getter answers on every key it holds, whatever the record says.
#include "FuzzHarness.h"

#include "core/Config.h"
#include "frame/ThemesModel.h"
#include "support/DbFixture.h"
#include "support/FakeGameServer.h"
#include "support/QueueFixture.h"

#include "data/Network.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static DbFixture* fixture = new DbFixture();
    static testsupport::FakeGameServer* server = [] {
        auto* s = new testsupport::FakeGameServer();
        Config::getInstance()->setUrl(s->baseUrl());
        return s;
    }();
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!doc.isObject()) return 0;
    // The shipped themes each time, so inputs do not build on one another.
    static const std::optional<DBRows> shipped = fixture->query(QStringLiteral("SELECT * FROM themes"));
    {
        // The record arrives as the server's answer to the theme list.
        server->setReply(QStringLiteral("testthemes/get"), testsupport::FakeReply::answer(doc.object()));
        ThemesModel model;
        testsupport::settleQueue();
        bool merged = false;
        model.fetchThemes([&] { merged = true; });
        testsupport::waitUntil([&] { return merged || Network::getInstance()->pendingPaths().isEmpty(); });
        testsupport::settleQueue();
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
    fixture->exec(QStringLiteral("DELETE FROM themes"));
    QList<DBStatement> restore;
    for (const DBRow& row : shipped.value_or(DBRows{})) {
        QStringList names;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        restore.append({QStringLiteral("INSERT INTO themes (%1) VALUES (%2)")
                            .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                        values});
    }
    fixture->transaction(restore);
    return 0;
}
