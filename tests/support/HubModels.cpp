#include "support/HubModels.h"

#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ThemesModel.h"
#include "story/ChatTypesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"
#include "support/QueueFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

sqlite3* createSchemaDatabase(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        sqlite3_close(db);
        return nullptr;
    }
    QFile schema(QStringLiteral(TEST_SOURCE_DIR "/assets/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no schema at " << schema.fileName().toStdString();
        sqlite3_close(db);
        return nullptr;
    }
    rawExec(db, schema.readAll().constData());
    return db;
}

QByteArray shippedThemeDescription() {
    QFile file(QStringLiteral(TEST_SOURCE_DIR "/assets/db/content/themes.csv"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    file.readLine(); // the header
    const QByteArray row = file.readLine();
    const int start = row.indexOf(";{");
    const int end = row.lastIndexOf("};");
    return start < 0 || end < 0 ? QByteArray() : row.mid(start + 1, end - start);
}

void insertTheme(sqlite3* db, const QByteArray& description) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO themes (name, description, code, sort, is_active, is_default, available, "
                       "showinlist) VALUES ('Nacht', ?, 'nacht', 1, 1, 1, 1, 1)",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, description.constData(), int(description.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
}

void insertShippedTexts(sqlite3* db, const QStringList& except) {
    const QByteArray shipped = QByteArrayLiteral(TEST_ASSETS_DIR "/db/VesperineDB.db");
    sqlite3_stmt* attach = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS shipped", -1, &attach, nullptr), SQLITE_OK);
    sqlite3_bind_text(attach, 1, shipped.constData(), int(shipped.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(attach), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(attach);
    rawExec(db, "CREATE TEMP TABLE kept_out (identifier TEXT)");
    for (const QString& key : except)
        rawExec(db, "INSERT INTO kept_out (identifier) VALUES (?)", {key});
    rawExec(db, "INSERT INTO texts (identifier, language, text, gender) SELECT identifier, language, text, "
                "gender FROM shipped.texts WHERE identifier NOT IN (SELECT identifier FROM kept_out);"
                "DROP TABLE kept_out; DETACH DATABASE shipped;");
}

void HubModels::buildCore(App* app) {
    add(app->settingsModel);
    add(app->variablesModel);
    settleQueue();
    add(app->langModel);
    add(app->themesModel);
    add(app->tutorialsModel);
    add(app->chatTypesModel);
}

} // namespace testsupport
