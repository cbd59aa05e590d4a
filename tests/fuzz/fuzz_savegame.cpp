// The savegame record a restore fetches from the server: whatever the record holds, the restore
// either refuses it with a reason or produces statements that run on a scratch copy of the
// shipped database, leave its schema as it was and the file sound.
#include "FuzzHarness.h"

#include "storyview/SavegamesModel.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

QSet<int> ids(sqlite3* db, const char* sql) {
    QSet<int> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(s) == SQLITE_ROW)
        out << sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return out;
}

struct Shared {
    fuzz::ScratchDb db;
    SavegamesModel::KnownIds known;
    QString schema;
    // The ids the game's models would hold, read from the same tables.
    Shared() {
        sqlite3* h = db.handle();
        known.variables = ids(h, "SELECT id FROM variables");
        known.tutorials = ids(h, "SELECT id FROM tutorials");
        known.gamelevels = ids(h, "SELECT id FROM gamelevels");
        known.gamecategories = ids(h, "SELECT id FROM gamecategories");
        known.gameboosts = ids(h, "SELECT id FROM gameboosts");
        known.chatTypes = ids(h, "SELECT id FROM chat_types");
        known.chapterIds = ids(h, "SELECT chapter_id FROM chapters");
        known.chapterRowIds = ids(h, "SELECT id FROM chapters");
        known.nodes = ids(h, "SELECT id FROM nodes");
        known.themes = ids(h, "SELECT id FROM themes");
        schema = db.schema();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static Shared shared;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!doc.isObject()) return 0;
    QString error;
    const std::optional<QList<DBStatement>> statements =
        SavegamesModel::restoreStatements(doc.object(), shared.known, &error);
    if (!statements) {
        if (error.isEmpty()) fuzz::fail("a refused record without a reason");
        return 0;
    }
    shared.db.run(*statements);
    if (shared.db.schema() != shared.schema) fuzz::fail("a restore changed the schema");
    static int runs = 0;
    if (++runs % 256 == 0 && !shared.db.intact()) fuzz::fail("a restore damaged the database");
    shared.db.reset();
    return 0;
}
