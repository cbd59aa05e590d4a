#pragma once
// What the benchmarks that run the hub share: statements on a fixture file with their values
// bound, letting the queue, the clock and the events settle, and the hub on a 640 by 1136 stage
// over a temporary database made from the shipped schema and theme, with a complete start built
// as the tests' stages build it. Each benchmark writes its own rows between begin() and start().
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/DBConnection.h"
#include "data/SqliteBind.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "support/StartBuilder.h"
#include "support/TestHub.h"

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
    testsupport::settleQueue();
}

// A complete start on a hub that stands on its stage; a start that cannot be built ends the
// program, as a broken fixture does.
inline void buildStart(App& app) {
    const QString error = testsupport::buildStart(app);
    if (error.isEmpty()) return;
    std::fprintf(stderr, "bench start: %s\n", qPrintable(error));
    std::exit(1);
}

// The shipped schema and the shipped default theme on a new file, open for the benchmark's rows.
inline void createSchema(sqlite3* raw) {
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
}

struct Hub {
    QTemporaryDir dir;
    std::unique_ptr<display::Stage> stage;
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
        createSchema(raw);
        return raw;
    }

    // The queued art loaded, the hub on the stage, the connection on the file, and the start
    // over the rows the benchmark wrote.
    void start() {
        MyAssetManager::getInstance()->loadQueue([] {});
        timekeeping::Clock::instance().advance(0);

        stage = std::make_unique<display::Stage>(STAGE);
        app = testsupport::hub();
        stage->setRootObject(app);
        if (!testsupport::openGameConnection(path())) {
            std::fprintf(stderr, "bench database: %s cannot be opened\n", qPrintable(path()));
            std::exit(1);
        }
        buildStart(*app);
    }
};

} // namespace benchhub
