// Painting one frame of the largest board at 640 by 1136 (every kind of cell, water, a chain
// being drawn, a block shrinking away): through the display tree (BM_BoardFrame), and the same
// pixels from a flat list of precomputed QPainter calls (BM_BoardFrameFloor). The tree may cost at
// most 1.5 times the floor, and under 4 ms; the test BoardFrameFloorTest compares their pixels.
#include "BenchMain.h"
#include "BoardFrameScene.h"

namespace {

void BM_BoardFrame(benchmark::State& state) {
    timekeeping::Clock::instance().useManual();
    auto scene = boardframe::buildScene(BENCH_ASSETS_DIR);
    QImage frame = boardframe::frameImage();
    for (auto _ : state) {
        QPainter painter(&frame);
        scene->stage->paint(painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["chain"] = scene->chainLength;
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

void BM_BoardFrameFloor(benchmark::State& state) {
    timekeeping::Clock::instance().useManual();
    auto scene = boardframe::buildScene(BENCH_ASSETS_DIR);
    boardframe::treeFrame(*scene->stage); // the tree's copies at screen size, as in play
    const boardframe::Flat flat = boardframe::flatten(*scene->stage);
    QImage frame = boardframe::frameImage();
    for (auto _ : state) {
        QPainter painter(&frame);
        boardframe::paintFlat(painter, flat, scene->stage->color());
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["drawCalls"] = double(flat.ops.size());
    state.counters["pixelsDiffer"] = boardframe::differingPixels(boardframe::treeFrame(*scene->stage), frame);
}
BENCHMARK(BM_BoardFrameFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
