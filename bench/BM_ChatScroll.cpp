// One frame of scrolling a full chat list (64 entries): the scroll position moves, the list's
// visibility pass runs and the stage paints (BM_ChatScroll). The floor paints the visible
// entries' cached layouts and pictures (scaled to their boxes once) directly, over the same
// ground and under the same frame (BM_ChatScrollFloor). Two chats: text messages only (/1) and
// every kind of entry (/2, mixed).
#include "BenchMain.h"
#include "ChatBench.h"
#include "ChatFloor.h"

#include "entries/ChatMessageLeft.h"
#include "platform/ui/ScrollContainer.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace chatbench;

namespace {

// The nodes the list holds beyond the history: the 32 before it.
QList<Node*> fillNodes(World& w, int chatType) {
    QList<Node*> out;
    const int last = chatType == MIXED ? MIXED_FIRST + PLAYED - 1 : PLAYED;
    for (int id = last - 63; id <= last - 32; ++id)
        out << w.app->nodesModel()->getNodeById(id);
    return out;
}

Chat* fullPage(int chatType) {
    static std::map<int, Chat*> pages;
    Chat*& page = pages[chatType];
    if (page) return page;
    World& w = world();
    for (auto& [type, other] : pages)
        if (other) other->setVisible(false);
    Chat* chat = w.openChat(chatType);
    // The history is 32 entries; the list of a page that has been played on holds 64. The text
    // chat gets contact bubbles, the mixed chat whatever the page makes of its earlier nodes.
    const QList<Node*> fill = fillNodes(w, chatType);
    for (Node* node : fill) {
        if (chat->chatContainer()->numItems() >= Chat::MAX_ENTRIES) break;
        if (chatType == MIXED)
            chat->loadMessage(node, false);
        else
            chat->chatContainer()->addItem(new ChatMessageLeft(chat, node, false, true, Chat::GAP_NEWTYPE));
    }
    timekeeping::Clock::instance().advance(1000);
    page = chat;
    return page;
}

void BM_ChatScroll(benchmark::State& state) {
    World& w = world();
    const int chatType = int(state.range(0));
    Chat* page = fullPage(chatType);
    page->setVisible(true);
    ui::ScrollContainer* scroll = page->chatContainer()->scrollContent();
    const double end = scroll->maxVerticalScrollPosition();
    int frame = 0;
    for (auto _ : state) {
        // A finger moving the list by a few pixels a frame, back and forth over a screen.
        scroll->setVerticalScrollPosition(end - 300 - 150 * std::sin(frame++ * 0.1));
        page->chatContainer()->refreshList();
        w.stage->markDirty();
        benchmark::DoNotOptimize(w.stage->renderToImage().constBits());
    }
    int visible = 0;
    for (ChatEntry* entry : page->chatContainer()->items())
        visible += entry->visible();
    page->setVisible(false);
    state.SetLabel(chatType == MIXED ? "mixed" : "text");
    state.counters["entries"] = page->chatContainer()->numItems();
    state.counters["visible"] = visible;
}
BENCHMARK(BM_ChatScroll)->Arg(1)->Arg(MIXED)->Unit(benchmark::kMillisecond);

void BM_ChatScrollFloor(benchmark::State& state) {
    World& w = world();
    const int chatType = int(state.range(0));
    std::vector<chatfloor::Item> items = chatfloor::itemsOf(w, fillNodes(w, chatType), chatType != MIXED);
    for (const chatfloor::Item& item : chatfloor::historyOf(w, chatType))
        items.push_back(item);
    const chatfloor::Look look;
    // The layouts, made once, as a list that caches them would hold them.
    std::vector<chatfloor::Entry> entries;
    std::vector<double> tops;
    double total = 0;
    for (const chatfloor::Item& item : items) {
        total += item.avatar ? 23 : 8;
        entries.push_back(chatfloor::build(look, item));
        entries.back().keepPicturesAtSize();
        tops.push_back(total);
        total += entries.back().height;
    }
    const std::vector<chatfloor::Entry> header =
        chatfloor::headerTexts(look, chatType == MIXED ? QStringLiteral("Jonas") : QStringLiteral("Mara"));
    const double viewTop = chatfloor::HEADER, viewH = chatfloor::LIST_BOTTOM - chatfloor::HEADER;
    int frameNo = 0;
    int drawn = 0;
    for (auto _ : state) {
        const double pos = total - viewH - 300 - 150 * std::sin(frameNo++ * 0.1);
        QImage frame(STAGE, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        chatfloor::paintGround(p, look);
        p.setClipRect(QRectF(0, viewTop, STAGE.width(), viewH));
        drawn = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const double top = viewTop + tops[i] - pos;
            if (top + entries[i].height >= viewTop && top <= viewTop + viewH) {
                entries[i].paint(p, top);
                ++drawn;
            }
        }
        p.setClipping(false);
        chatfloor::paintFrame(p, look, header);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(chatType == MIXED ? "mixed" : "text");
    state.counters["entries"] = double(entries.size());
    state.counters["visible"] = drawn;
}
BENCHMARK(BM_ChatScrollFloor)->Arg(1)->Arg(MIXED)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
