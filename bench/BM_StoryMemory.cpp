// The resident memory of the whole story, played by the flow test in this process from empty
// storage with seed 3, on the real clock, as `vesperine --flow-test` plays it:
//   BM_StoryMemoryFloor   the resident memory when the first page is on screen;
//   BM_StoryMemory        the peak resident memory over the whole story;
//   BM_StoryMemoryReplay  the peak of a second play in the same process (the game restarted from
//                         its profile, a reload, and the story again), less the first play's peak:
//                         what a second play adds, which should be nothing.
// One play serves all three (the game's singletons live once per process); the figures are
// counters in MB, the times are those of the plays.
#include "BenchMain.h"
#include "app/App.h"
#include "app/Vesperine.h"
#include "apps/FlowTestDriver.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"
#include "platform/device/Allocator.h"
#include "platform/device/Storage.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

const QString kAssets = QStringLiteral(BENCH_ASSETS_DIR);
constexpr qint64 PLAY_LIMIT_MS = 600000;

// A line of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 where there is none.
double statusMb(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts the peak anew from what is resident now (Linux: "5" to clear_refs resets VmHWM).
void resetPeak() {
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly)) file.write("5");
}

struct Figures {
    double floorMb = 0, peakMb = 0, replayPeakMb = 0, endMb = 0, replayEndMb = 0;
    double playMs = 0, replayMs = 0;
    bool ok = false;
};

// Plays until the flow test ends the story; watches for the first page on the way.
bool play(double* firstPageMb, double* ms) {
    QEventLoop loop;
    int code = -1;
    QElapsedTimer timer;
    timer.start();
    FlowTestDriver driver([&](int c) {
        code = c;
        timekeeping::Clock::instance().singleShot(0, [&] { loop.quit(); });
    });
    timekeeping::Clock::instance().singleShot(
        PLAY_LIMIT_MS, [&] { loop.quit(); }, &loop);
    if (firstPageMb) {
        timekeeping::Clock::instance().repeating(
            20,
            [&] {
                App* app = App::existingInstance();
                if (*firstPageMb == 0 && app && app->isStarted() && !app->activePageName().isEmpty())
                    *firstPageMb = statusMb("VmRSS");
            },
            &loop);
    }
    loop.exec();
    *ms = double(timer.elapsed());
    if (code != 0) std::fprintf(stderr, "BM_StoryMemory: the story did not play to its end (%d)\n", code);
    return code == 0;
}

const Figures& figures() {
    static std::optional<Figures> done;
    if (done) return *done;
    done.emplace();
    Figures& f = *done;
    static QTemporaryDir storage;
    device::Storage::setApplicationStorage(storage.path());
    device::Storage::setApplicationFolder(QFileInfo(kAssets).absolutePath());
    MyAssetManager::getInstance()->setAssetsRoot(kAssets);
    platform::Trace::instance().open(storage.filePath(QStringLiteral("t.jsonl")));
    Config::getInstance()->seed(3);
    Config::getInstance()->setUrl(QString());

    auto game = std::make_unique<Vesperine>(false);
    resetPeak();
    if (!play(&f.floorMb, &f.playMs)) return f;
    f.peakMb = statusMb("VmHWM");
    f.endMb = statusMb("VmRSS");

    // The second play: the profile's restart, then the story again on the reloaded game.
    resetPeak();
    App* app = game->app();
    if (!app || !app->settingsModel()) return f;
    app->settingsModel()->restartGame();
    if (!play(nullptr, &f.replayMs)) return f;
    f.replayPeakMb = statusMb("VmHWM");
    f.replayEndMb = statusMb("VmRSS");
    f.ok = true;
    game->shutdown();
    return f;
}

void report(benchmark::State& state, double ms, const char* name, double mb) {
    const Figures& f = figures();
    for (auto _ : state)
        state.SetIterationTime(ms / 1000);
    if (!f.ok) state.SkipWithError("the story did not play to its end twice");
    state.counters[name] = mb;
}

void BM_StoryMemoryFloor(benchmark::State& state) {
    const Figures& f = figures();
    report(state, f.playMs, "first_page_rss_mb", f.floorMb);
}
BENCHMARK(BM_StoryMemoryFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_StoryMemory(benchmark::State& state) {
    const Figures& f = figures();
    report(state, f.playMs, "peak_rss_mb", f.peakMb);
    state.counters["end_rss_mb"] = f.endMb;
}
BENCHMARK(BM_StoryMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_StoryMemoryReplay(benchmark::State& state) {
    const Figures& f = figures();
    report(state, f.replayMs, "added_peak_rss_mb", f.replayPeakMb - f.peakMb);
    state.counters["replay_peak_rss_mb"] = f.replayPeakMb;
    state.counters["replay_end_rss_mb"] = f.replayEndMb;
}
BENCHMARK(BM_StoryMemoryReplay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // As the game's own entry point does, before any thread.
    device::limitAllocatorArenas(device::GAME_ALLOCATOR_ARENAS);
    return runBenchmarks(argc, argv);
}
