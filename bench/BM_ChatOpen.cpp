// Opening the chat page of a chat type with 2,000 played nodes: the page is built, loads the
// history it shows (the last 32, in turns of 10) and paints its first frame (BM_ChatOpen). The
// floor lays out and paints the same visible texts, bubbles and pictures with QTextLayout and
// QPainter alone (BM_ChatOpenFloor). Two chats: one of text messages only (/1) and one whose
// nodes cycle through every kind of entry (/2, mixed).
#include "BenchMain.h"
#include "ChatBench.h"
#include "ChatFloor.h"

#include "platform/ui/ScrollContainer.h"

#include <benchmark/benchmark.h>

using namespace chatbench;

namespace {

void BM_ChatOpen(benchmark::State& state) {
    World& w = world();
    const int chatType = int(state.range(0));
    w.readBefore(chatType == MIXED ? 1 : MIXED);
    int entries = 0;
    for (auto _ : state) {
        Chat* page = w.openChat(chatType);
        w.stage->markDirty();
        benchmark::DoNotOptimize(w.stage->renderToImage().constBits());
        state.PauseTiming();
        entries = page->chatContainer()->numItems();
        page->removeFromParent(true);
        timekeeping::Clock::instance().advance(0);
        state.ResumeTiming();
    }
    state.SetLabel(chatType == MIXED ? "mixed" : "text");
    state.counters["entries"] = entries;
    state.counters["played"] = PLAYED;
}
BENCHMARK(BM_ChatOpen)->Arg(1)->Arg(MIXED)->Unit(benchmark::kMillisecond);

void BM_ChatOpenFloor(benchmark::State& state) {
    World& w = world();
    const int chatType = int(state.range(0));
    const std::vector<chatfloor::Item> items = chatfloor::historyOf(w, chatType);
    chatfloor::Look look;
    const QString name = chatType == MIXED ? QStringLiteral("Jonas") : QStringLiteral("Mara");
    int drawn = 0;
    for (auto _ : state) {
        // The chat's own pictures come from their files, as the page reads them on opening; the
        // atlases are in memory for both.
        if (chatType == MIXED)
            look.pictures["flur"].load(QStringLiteral(BENCH_ASSETS_DIR "/picture/flur.png"));
        QImage frame(STAGE, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        chatfloor::paintGround(p, look);
        // From the bottom of the list up, as far as the header: only what shows is laid out.
        double bottom = chatfloor::LIST_BOTTOM - 20;
        drawn = 0;
        for (size_t i = items.size(); i-- > 0 && bottom > chatfloor::HEADER; ++drawn) {
            const chatfloor::Entry entry = chatfloor::build(look, items[i]);
            bottom -= entry.height;
            entry.paint(p, bottom);
            bottom -= items[i].avatar ? 23 : 8;
        }
        chatfloor::paintFrame(p, look, chatfloor::headerTexts(look, name));
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(chatType == MIXED ? "mixed" : "text");
    state.counters["entries"] = drawn;
}
BENCHMARK(BM_ChatOpenFloor)->Arg(1)->Arg(MIXED)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
