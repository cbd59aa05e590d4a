#pragma once
// What the benchmarks that run the hub share: statements on a fixture file with their values
// bound, letting the queue, the clock and the events settle, and the hub on a 640 by 1136 stage
// over a temporary database made from the shipped schema and theme, with the models every page
// reads. Each benchmark writes its own rows between begin() and start() and builds the models
// only its pages read after start().
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "data/SqliteBind.h"
#include "frame/ThemesModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/ChatTypesModel.h"
#include "story/TutorialsModel.h"
#include "story/VariablesModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <vector>

// The hub a benchmark works with: the one that exists, or a new one (the game never makes one by
// itself). A stage fixture roots it on its stage; a model benchmark only fills its slots.
inline App* benchHub() {
    if (App* existing = App::existingInstance()) return existing;
    return new App(); // registers itself as the instance
}

namespace benchhub {

constexpr QSize STAGE(640, 1136);

[[noreturn]] inline void fail(sqlite3* db) {
    std::fprintf(stderr, "bench database: %s\n", sqlite3_errmsg(db));
    std::exit(1);
}

// Runs statements straight on the file; with values, one statement whose ? they bind to in
// order. A failure ends the program: a figure over a broken fixture means nothing.
inline void exec(sqlite3* db, const QString& sql, const QVariantList& values = {}) {
    const QByteArray text = sql.toUtf8();
    if (values.isEmpty()) {
        if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db);
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) fail(db);
    sqlitebind::bindValues(stmt, values);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail(db);
}

inline void settle() {
    for (int i = 0; i < 20; ++i) {
        DBConnection::getInstance()->waitForIdle();
        timekeeping::Clock::instance().advance(0);
        QCoreApplication::processEvents();
    }
}

struct Hub {
    QTemporaryDir dir;
    std::unique_ptr<display::Stage> stage;
    std::vector<std::unique_ptr<MainModel>> models;
    App* app = nullptr;

    QString path() const { return dir.filePath(QStringLiteral("VesperineDB.db")); }

    // The manual clock, the stage's metrics, the baked art queued, and the file with the schema
    // and the shipped theme, open for the benchmark's rows (the caller closes it).
    sqlite3* begin() {
        timekeeping::Clock::instance().useManual();
        Config::getInstance()->updateMetrics(STAGE.width(), STAGE.height());
        MyAssetManager* assets = MyAssetManager::getInstance();
        assets->setAssetsRoot(BENCH_ASSETS_DIR);
        assets->enqueue("graphics/atlases");
        assets->enqueue("graphics/content/bgs");

        sqlite3* raw = nullptr;
        if (sqlite3_open(path().toUtf8().constData(), &raw) != SQLITE_OK) fail(raw);
        // The source tree by its absolute path: __FILE__ may be relative to the build folder, and a
        // benchmark may be started from anywhere.
        const QDir source(QStringLiteral(BENCH_SOURCE_DIR "/bench"));
        QFile schema(source.filePath("../assets/db/schema.sql"));
        schema.open(QIODevice::ReadOnly);
        exec(raw, QString::fromUtf8(schema.readAll()));
        QFile themes(source.filePath("../assets/db/content/themes.csv"));
        themes.open(QIODevice::ReadOnly);
        themes.readLine();
        const QByteArray row = themes.readLine();
        const QString description =
            QString::fromUtf8(row.mid(row.indexOf(";{") + 1, row.lastIndexOf("};") - row.indexOf(";{")));
        exec(raw,
             "INSERT INTO themes (name, description, code, sort, is_active, is_default) VALUES ('Nacht', ?, "
             "'n', 1, 1, 1)",
             {description});
        return raw;
    }

    // The queued art loaded, the hub on the stage, the connection on the file, and the models
    // every page reads; the caller adds the rest and settles.
    void start() {
        MyAssetManager::getInstance()->loadQueue([] {});
        timekeeping::Clock::instance().advance(0);

        stage = std::make_unique<display::Stage>(STAGE);
        app = benchHub();
        stage->setRootObject(app);
        DBConnection* db = DBConnection::getInstance();
        db->setTransactionDelay(0);
        db->open(path(), path(), [](bool ok, const QString& error) {
            if (!ok) std::fprintf(stderr, "bench database: %s\n", qPrintable(error));
        });
        settle();
        app->settingsModel = make<SettingsModel>();
        app->variablesModel = make<VariablesModel>();
        settle();
        app->langModel = make<LanguageModel>();
        app->wireStartModels();
        app->themesModel = make<ThemesModel>();
        app->tutorialsModel = make<TutorialsModel>();
        app->chatTypesModel = make<ChatTypesModel>();
    }

    template <class M> M* make() {
        auto* m = new M();
        models.emplace_back(m);
        return m;
    }
};

} // namespace benchhub
