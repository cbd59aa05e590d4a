// One frame of scrolling a full chat list (64 entries): the scroll position moves, the list's
// visibility pass runs and the stage paints (BM_ChatScroll). The floor paints the visible
// entries' cached layouts directly, with their bubbles over the same ground (BM_ChatScrollFloor).
#include "BenchMain.h"
#include "ChatBench.h"

#include "core/MyAssetManager.h"
#include "entries/ChatMessageLeft.h"
#include "platform/display/Texture.h"
#include "platform/ui/ScrollContainer.h"

#include <QPainter>
#include <QTextLayout>
#include <benchmark/benchmark.h>

using namespace chatbench;

namespace {

Chat* fullPage() {
    static Chat* page = [] {
        World& w = world();
        Chat* chat = w.openChat();
        // The history is 32 entries; the list of a page that has been played on holds 64.
        for (int id = PLAYED - 64; chat->chatContainer->numItems() < Chat::MAX_ENTRIES; ++id)
            chat->chatContainer->addItem(new ChatMessageLeft(chat, w.app->nodesModel->getNodeById(id), false,
                                                             true, Chat::GAP_NEWTYPE));
        timekeeping::Clock::instance().advance(1000);
        return chat;
    }();
    return page;
}

void BM_ChatScroll(benchmark::State& state) {
    World& w = world();
    Chat* page = fullPage();
    ui::ScrollContainer* scroll = page->chatContainer->scrollContent;
    const double end = scroll->maxVerticalScrollPosition();
    int frame = 0;
    for (auto _ : state) {
        // A finger moving the list by a few pixels a frame, back and forth over a screen.
        scroll->setVerticalScrollPosition(end - 300 - 150 * std::sin(frame++ * 0.1));
        page->chatContainer->refreshList();
        w.stage->markDirty();
        benchmark::DoNotOptimize(w.stage->renderToImage().constBits());
    }
    int visible = 0;
    for (ChatEntry* entry : page->chatContainer->items())
        visible += entry->visible();
    state.counters["entries"] = page->chatContainer->numItems();
    state.counters["visible"] = visible;
}
BENCHMARK(BM_ChatScroll)->Unit(benchmark::kMillisecond);

void BM_ChatScrollFloor(benchmark::State& state) {
    World& w = world();
    const QStringList texts = w.historyTexts();
    const QImage ground = MyAssetManager::getInstance()->getTexture("bg_chat")->toImage();
    QFont font(QStringLiteral("Lato"));
    font.setPixelSize(26);
    // The layouts, made once, as a list that caches them would hold them.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<double> heights;
    for (int i = 0; i < 64; ++i) {
        auto layout = std::make_unique<QTextLayout>(texts[i % texts.size()], font);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        double h = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(400);
            line.setPosition(QPointF(0, h));
            h += line.height();
        }
        layout->endLayout();
        heights.push_back(h + 40);
        layouts.push_back(std::move(layout));
    }
    double total = 0;
    for (double h : heights)
        total += h + 23;
    const double viewTop = 142, viewH = 1136 - 142 - 106;
    int frameNo = 0;
    int drawn = 0;
    for (auto _ : state) {
        const double pos = total - viewH - 300 - 150 * std::sin(frameNo++ * 0.1);
        QImage frame(STAGE, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, STAGE.width(), STAGE.height()), ground);
        p.setClipRect(QRectF(0, viewTop, STAGE.width(), viewH));
        double y = 0;
        drawn = 0;
        for (size_t i = 0; i < layouts.size(); ++i) {
            y += 23;
            const double top = viewTop + y - pos;
            if (top + heights[i] >= viewTop && top <= viewTop + viewH) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x1e, 0x28, 0x38));
                p.drawRoundedRect(QRectF(0, top, 448, heights[i]), 22, 22);
                p.setPen(QColor(0xe8, 0xe4, 0xdc));
                layouts[i]->draw(&p, QPointF(21, top + 20));
                ++drawn;
            }
            y += heights[i];
        }
        p.setClipping(false);
        p.fillRect(QRectF(0, 0, STAGE.width(), viewTop), QColor(0x0e, 0x12, 0x1d));
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["bubbles"] = drawn;
}
BENCHMARK(BM_ChatScrollFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
