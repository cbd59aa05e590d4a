// Loading the story content at start-up: 13,000 nodes with their JSON payloads and 16,000 texts
// of the chosen language into NodesModel and LanguageModel through the game's connection
// (BM_LoadContent), and the same SELECTs stepped with the sqlite3 C API, every column read and
// nothing built (BM_LoadContentFloor), which is what the database itself costs.
#include "BenchHub.h"
#include "BenchMain.h"
#include "FloorSql.h"
#include "app/App.h"
#include "data/DBConnection.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "story/NodesModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int NODES = 13000;
constexpr int TEXTS = 16000; // per language

// The shipped schema, so that a whole start can stand on the file, with one settings row.
const char* SETTINGS =
    "INSERT INTO settings (app_id, language, username) VALUES ('5c1e0b9a7d3f', 'de', 'Mara');";

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

// A story of 13,000 nodes: played ones with a sort, most still closed; payloads of the sizes
// and fields the content has (children, text keys, delays, smileys, picture fields).
void buildDatabase(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    benchhub::createSchema(db);
    check(sqlite3_exec(db, SETTINGS, nullptr, nullptr, nullptr), db, "settings");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* node = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO nodes (chapter_id, type, payload, status, sort, date_start, date_delay, read, "
              "chat_type_id, modified, day, clicks, type_default) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
              -1, &node, nullptr),
          db, "prepare nodes");
    const char* types[] = {"text", "text", "textuser", "decision", "condition", "image", "delay", "text"};
    for (int i = 0; i < NODES; ++i) {
        const char* type = types[i % 8];
        const bool played = i < 2500;
        const QString payloadText =
            QStringLiteral(
                "{\"children\":[%1%2],\"is_chapterstart\":%3,\"is_start\":0,\"chat_type_id\":\"%4\","
                "\"text_id\":\"%5\",\"delay_before\":\"2\",\"delay_after\":\"%6\","
                "\"text_smiley\":\"%7\",\"text_smileycount\":\"%8\"")
                .arg(i + 2)
                .arg(i % 8 == 3 ? QStringLiteral(",%1").arg(i + 3) : QString())
                .arg(i % 400 == 0 ? 1 : 0)
                .arg(i % 3 == 0 ? i % 12 : 0)
                .arg(10000 + i)
                .arg(i % 5)
                .arg(i % 11 == 0 ? QStringLiteral("smiley_scared") : QString())
                .arg(i % 11 == 0 ? QStringLiteral("2") : QString());
        std::string payload = payloadText.toStdString();
        if (i % 8 == 5)
            payload += ",\"type\":\"image\",\"filename\":\"pic_" + std::to_string(i) +
                       ".jpg\",\"filename_clicked\":\"\",\"width\":\"480\",\"height\":\"640\"";
        if (i % 8 == 4)
            payload += ",\"condition\":{\"variable_id\":\"" + std::to_string(i % 40) +
                       "\",\"operator\":\">=\",\"value\":\"3\"}";
        payload += "}";
        sqlite3_bind_int(node, 1, 50000 + (i / 150) * 100);
        sqlite3_bind_text(node, 2, type, -1, SQLITE_STATIC);
        sqlite3_bind_text(node, 3, payload.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(node, 4, played ? "finished" : "closed", -1, SQLITE_STATIC);
        sqlite3_bind_int(node, 5, played ? i + 1 : 0);
        sqlite3_bind_text(node, 6, played ? "21:14" : "-1", -1, SQLITE_STATIC);
        sqlite3_bind_int(node, 7, -1);
        sqlite3_bind_int(node, 8, 0);
        sqlite3_bind_int(node, 9, 1 + i % 12);
        sqlite3_bind_text(node, 10, "2026-11-02 10:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(node, 11, 1 + i / 2200);
        sqlite3_bind_int(node, 12, 0);
        sqlite3_bind_text(node, 13, type, -1, SQLITE_STATIC);
        check(sqlite3_step(node), db, "insert node");
        sqlite3_reset(node);
    }
    sqlite3_finalize(node);

    sqlite3_stmt* text = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO texts (identifier, language, text, gender) VALUES (?,?,?,?)",
                             -1, &text, nullptr),
          db, "prepare texts");
    for (const char* language : {"de", "en", "fr"}) {
        for (int i = 0; i < TEXTS; ++i) {
            // Story texts by number, with a few gender forms and the name; interface words.
            const std::string id = i < 15000 ? std::to_string(10000 + i) : "ui_word_" + std::to_string(i);
            const char* gender = i % 25 == 1 ? "female" : "";
            const std::string body = std::string("Message ") + language + " " + std::to_string(i) +
                                     (i % 9 == 0 ? " for %username%," : ",") +
                                     " a line of the story as the contact types it\\nand a second one.";
            sqlite3_bind_text(text, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(text, 2, language, -1, SQLITE_STATIC);
            sqlite3_bind_text(text, 3, body.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(text, 4, gender, -1, SQLITE_STATIC);
            check(sqlite3_step(text), db, "insert text");
            sqlite3_reset(text);
        }
    }
    sqlite3_finalize(text);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<display::Stage> stage;

    Fixture() {
        path = dir.filePath(QStringLiteral("VesperineDB.db"));
        buildDatabase(path);
        bool opened = false;
        DBConnection::getInstance()->open(path, path, [&](bool ok, const QString& error) {
            if (!ok) {
                fprintf(stderr, "open: %s\n", qPrintable(error));
                std::abort();
            }
            opened = true;
        });
        while (!opened)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The texts are read in the language of the settings row, of the start in progress.
        stage = std::make_unique<display::Stage>(benchhub::STAGE);
        App* app = testsupport::hub();
        stage->setRootObject(app);
        benchhub::buildStart(*app);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadContent(benchmark::State& state) {
    fixture();
    qsizetype nodes = 0, texts = 0;
    for (auto _ : state) {
        bool nodesIn = false, textsIn = false;
        auto* nodesModel = new NodesModel();
        auto* langModel = new LanguageModel();
        nodesModel->addEventListener(MainModel::INIT, [&](const display::Event&) { nodesIn = true; });
        langModel->addEventListener(MainModel::INIT, [&](const display::Event&) { textsIn = true; });
        while (!nodesIn || !textsIn)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        nodes = nodesModel->nodes().size();
        texts = langModel->size();
        benchmark::DoNotOptimize(nodesModel->getNodeById(NODES / 2));
        state.PauseTiming();
        delete nodesModel;
        delete langModel;
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(nodes);
    state.counters["texts"] = double(texts);
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadContentFloor(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open floor");
    std::uint64_t sink = 0;
    int nodes = 0, texts = 0;
    for (auto _ : state) {
        // The very statements the models send for their first (and here only) pages.
        nodes = floorsql::stepAll(db, NodesModel::pageSql(), {NodesModel::PAGE_SIZE + 1, 0}, sink);
        texts = floorsql::stepAll(db, LanguageModel::pageSql(),
                                  {QStringLiteral("de"), 0, LanguageModel::PAGE_SIZE + 1}, sink);
        benchmark::DoNotOptimize(sink);
    }
    sqlite3_close(db);
    state.counters["nodes"] = nodes;
    state.counters["texts"] = texts;
}
BENCHMARK(BM_LoadContentFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not a figure of its own: the connection's row records alone (queried as the models query
// them, payloads parsed, delivered, freed) with no model built, to show which part of
// BM_LoadContent the models add.
void BM_LoadContentRowsOnly(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        int delivered = 0;
        auto take = [&](std::optional<DBRows> rows) {
            benchmark::DoNotOptimize(rows ? rows->size() : -1);
            ++delivered;
        };
        DBConnection::getInstance()->query(NodesModel::pageSql(), {NodesModel::PAGE_SIZE + 1, 0},
                                           {QStringLiteral("payload")}, take);
        DBConnection::getInstance()->query(LanguageModel::pageSql(),
                                           {QStringLiteral("de"), 0, LanguageModel::PAGE_SIZE + 1}, take);
        while (delivered < 2)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_LoadContentRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
