// The start of the game in process, from existing storage (a copy of the shipped database with our
// content, a returning player, no server) to its first page painted (BM_StartToFirstPage), and a
// reload of the same to its first page (BM_Reload). Beside them their floor (BM_StartFloor):
// opening the same database and reading the same tables with the sqlite3 C API, decoding the
// same pictures and atlases, and painting one frame of a blank stage, which is what the work
// itself costs with nothing of the game around it.
//
// The game runs on the manual clock, moved by 0 ms a turn: every wait of this start is a next
// turn, so nothing is waited for that a real clock would not wait for too. The page layer's
// 0.6 s fade-in is passed over (manual time is free) so that the painted frame shows the page.
#include "BenchHub.h"
#include "BenchMain.h"
#include "FloorSql.h"
#include "app/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/Network.h"
#include "platform/device/Storage.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/NodesModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kAssets = QStringLiteral(BENCH_ASSETS_DIR);

void check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "BM_StartToFirstPage: %s\n", what);
        std::abort();
    }
}

// A storage folder with a returning player's copy of the shipped database.
struct Storage {
    QTemporaryDir dir;
    QString db;
    Storage() {
        check(QDir().mkpath(dir.filePath(QStringLiteral("assets/db"))), "storage");
        db = dir.filePath(QStringLiteral("assets/db/") + Config::DB_NAME);
        check(QFile::copy(kAssets + QStringLiteral("/db/") + Config::DB_NAME, db),
              "copy the shipped database");
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* raw = nullptr;
        check(sqlite3_open(db.toUtf8().constData(), &raw) == SQLITE_OK, "open the copy");
        check(sqlite3_exec(raw,
                           "UPDATE settings SET language = 'de', app_id = '0123456789abcdef';"
                           "UPDATE tutorials SET status = 2 WHERE kind = 'video_firststart';"
                           "UPDATE tutorials SET status = 1 WHERE kind = 'episodeinfo';",
                           nullptr, nullptr, nullptr) == SQLITE_OK,
              "prepare the copy");
        sqlite3_close(raw);
    }
};

void setUpRun() {
    timekeeping::Clock::instance().useManual();
    Config::getInstance()->updateMetrics(640, 1136);
    Config::getInstance()->setUrl(QString());
    device::Storage::setApplicationFolder(QFileInfo(kAssets).absolutePath());
    MyAssetManager::getInstance()->setAssetsRoot(kAssets);
    DBConnection::getInstance()->setTransactionDelay(0);
}

// Turns until the hub has shown its first page.
void untilFirstPage(App* app) {
    QElapsedTimer guard;
    guard.start();
    while (!(app->isStarted() && !app->activePageName().isEmpty())) {
        QCoreApplication::processEvents();
        DBConnection::getInstance()->waitForIdle();
        QCoreApplication::processEvents();
        timekeeping::Clock::instance().advance(0);
        check(guard.elapsed() < 20000, "no first page within 20 s");
    }
    timekeeping::Clock::instance().advance(600); // past the fade-in
}

struct Game {
    std::unique_ptr<display::Stage> stage;
    App* app = nullptr;
    void start() {
        stage = std::make_unique<display::Stage>(QSize(640, 1136));
        app = testsupport::hub();
        stage->setRootObject(app);
        app->openDatabase();
        untilFirstPage(app);
    }
    QImage paint() {
        stage->markDirty();
        return stage->renderToImage();
    }
    void quit() {
        stage.reset();
        app = nullptr;
        DBConnection::getInstance()->waitForIdle();
        DBConnection::getInstance()->close();
        MyAssetManager::getInstance()->purge();
        MyAssetManager::getInstance()->setAssetsRoot(kAssets);
        timekeeping::Clock::instance().cancelAll();
    }
};

void BM_StartToFirstPage(benchmark::State& state) {
    setUpRun();
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<Storage>();
        device::Storage::setApplicationStorage(storage->dir.path());
        Game game;
        state.ResumeTiming();
        game.start();
        benchmark::DoNotOptimize(game.paint().constBits());
        state.PauseTiming();
        check(game.app->activePageName() == QLatin1String("ContainerPage"),
              "the first page is the main page");
        game.quit();
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Reload(benchmark::State& state) {
    setUpRun();
    Storage storage;
    device::Storage::setApplicationStorage(storage.dir.path());
    Game game;
    game.start();
    for (auto _ : state) {
        game.app->reload();
        untilFirstPage(game.app);
        benchmark::DoNotOptimize(game.paint().constBits());
    }
    check(game.app->activePageName() == QLatin1String("ContainerPage"),
          "the reload's first page is the main page");
    game.quit();
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The pictures and atlases the start-up loads: every file of the folders it queues.
QStringList startupPictures() {
    QStringList files;
    for (const char* folder :
         {"fonts/bitmap", "graphics/atlases", "graphics/content/bgs", "graphics/content/logo",
          "animations/loading", "animations/preloading", "graphics/content/main/main",
          "graphics/content/main/smileys", "graphics/content/avatars_user",
          "graphics/content/avatars/default", "graphics/content/avatars/de", "animations/stift_loeschen",
          "animations/stift_schreiben"}) {
        QDirIterator it(kAssets + QLatin1Char('/') + QLatin1String(folder), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

void BM_StartFloor(benchmark::State& state) {
    setUpRun();
    Storage storage;
    const QStringList pictures = startupPictures();
    // Every table the models of a start read, and the two paged ones by their own statements.
    QStringList tables;
    {
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(storage.db.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                  SQLITE_OK,
              "open");
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    tables.removeAll(QStringLiteral("nodes"));
    tables.removeAll(QStringLiteral("texts"));
    int rows = 0, decoded = 0;
    for (auto _ : state) {
        std::uint64_t sink = 0;
        rows = 0;
        decoded = 0;
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(storage.db.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                  SQLITE_OK,
              "open");
        rows += floorsql::stepAll(db, NodesModel::pageSql(), {NodesModel::PAGE_SIZE + 1, 0}, sink);
        rows += floorsql::stepAll(db, LanguageModel::pageSql(),
                                  {QStringLiteral("de"), 0, LanguageModel::PAGE_SIZE + 1}, sink);
        for (const QString& table : tables)
            rows += floorsql::stepAll(db, QStringLiteral("SELECT * FROM ") + table, {}, sink);
        sqlite3_close(db);
        for (const QString& file : pictures) {
            if (file.endsWith(QLatin1String(".json"))) {
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                benchmark::DoNotOptimize(QJsonDocument::fromJson(f.readAll()).isObject());
            } else {
                const QImage image(file);
                sink += image.width();
                decoded += !image.isNull();
            }
        }
        display::Stage blank(QSize(640, 1136));
        benchmark::DoNotOptimize(blank.renderToImage().constBits());
        benchmark::DoNotOptimize(sink);
    }
    state.counters["rows"] = rows;
    state.counters["pictures"] = decoded;
}
BENCHMARK(BM_StartFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Not a figure of the start: one frame of the main page under each display effect, half way
// through its first pass, beside the same frame without one (BM_PageFrame), to show what the
// post-processing adds to a frame.
// Each run starts its own game and quits it afterwards, outside the timed loop: the hub is one
// per process, so a game kept between runs would be gone once an interleaved start benchmark
// has quit its own.
struct PageGame {
    PageGame() {
        static Storage storage;
        setUpRun();
        device::Storage::setApplicationStorage(storage.dir.path());
        game.start();
    }
    ~PageGame() { game.quit(); }
    Game game;
};

void BM_PageFrame(benchmark::State& state) {
    PageGame page;
    Game& game = page.game;
    for (auto _ : state)
        benchmark::DoNotOptimize(game.paint().constBits());
}
BENCHMARK(BM_PageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EffectFrame(benchmark::State& state) {
    static const char* effects[] = {"blur", "sine", "pixelate", "line", "newspaper"};
    PageGame page;
    Game& game = page.game;
    Node node;
    node.nodePayload = QJsonObject{{"effect", effects[state.range(0)]}};
    game.app->playFiltereffect(node);
    timekeeping::Clock::instance().advance(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.paint().constBits());
    state.SetLabel(effects[state.range(0)]);
    game.app->stopFilterEffect();
}
BENCHMARK(BM_EffectFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
