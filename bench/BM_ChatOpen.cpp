// Opening the chat page of a chat type with 2,000 played messages: the page is built, loads
// the history it shows (the last 32 messages, in turns of 10) and paints its first frame
// (BM_ChatOpen). The floor lays out and paints the same visible texts and bubbles with
// QTextLayout and QPainter alone (BM_ChatOpenFloor).
#include "BenchMain.h"
#include "ChatBench.h"

#include "core/MyAssetManager.h"
#include "platform/display/Texture.h"
#include "platform/ui/ScrollContainer.h"

#include <QPainter>
#include <QTextLayout>
#include <benchmark/benchmark.h>

using namespace chatbench;

namespace {

void BM_ChatOpen(benchmark::State& state) {
    World& w = world();
    int entries = 0;
    for (auto _ : state) {
        Chat* page = w.openChat();
        w.stage->markDirty();
        benchmark::DoNotOptimize(w.stage->renderToImage().constBits());
        state.PauseTiming();
        entries = page->chatContainer->numItems();
        page->removeFromParent(true);
        timekeeping::Clock::instance().advance(0);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["played"] = PLAYED;
}
BENCHMARK(BM_ChatOpen)->Unit(benchmark::kMillisecond);

// A bubble's text laid out at the chat's width, and painted with its ground.
void layoutAndPaint(QPainter& p, const QString& text, const QFont& font, double& bottom, bool right) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    double h = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(400);
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    layout.endLayout();
    const double bubbleH = h + 40;
    const double top = bottom - bubbleH;
    const double x = right ? 640 - 448 - 10 : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1e, 0x28, 0x38));
    p.drawRoundedRect(QRectF(x, top, 448, bubbleH), 22, 22);
    p.setPen(QColor(0xe8, 0xe4, 0xdc));
    layout.draw(&p, QPointF(x + 21, top + 20));
    bottom = top - 8;
}

void BM_ChatOpenFloor(benchmark::State& state) {
    World& w = world();
    const QStringList texts = w.historyTexts();
    const QImage ground = MyAssetManager::getInstance()->getTexture("bg_chat")->toImage();
    QFont font(QStringLiteral("Lato"));
    font.setPixelSize(26);
    int drawn = 0;
    for (auto _ : state) {
        QImage frame(STAGE, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, STAGE.width(), STAGE.height()), ground);
        p.fillRect(QRectF(0, 0, STAGE.width(), 142), QColor(0x0e, 0x12, 0x1d));
        // From the bottom of the list up, as far as the header.
        double bottom = STAGE.height() - 126 + 20 - 65;
        drawn = 0;
        for (qsizetype i = texts.size() - 1; i >= 0 && bottom > 142; --i, ++drawn)
            layoutAndPaint(p, texts[i], font, bottom, i % 3 == 0);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["bubbles"] = drawn;
}
BENCHMARK(BM_ChatOpenFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
