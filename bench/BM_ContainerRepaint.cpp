// Repainting the home screen at 640 by 1136 with 30 contacts in its list (avatars, names, latest
// messages, badges): the whole display tree (BM_ContainerRepaint), and the same pixels from a flat
// list of QPainter calls made once from the built tree (BM_ContainerRepaintFloor), which is what
// the tree walk costs on top of the drawing itself.
#include "BenchHub.h"
#include "BenchMain.h"
#include "contacts/ContactList.h"
#include "contacts/ContactListEntry.h"
#include "frame/ContainerPage.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "story/NodesModel.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace display;

namespace {
constexpr int CONTACTS = 30;

const char* const kNames[] = {"Mara", "Jonas", "Elif", "Theo", "Nora", "Lukas", "Ida", "Ben", "Lea", "Finn"};
const char* const kMessages[] = {
    "Bist du noch wach? Im Treppenhaus brennt wieder kein Licht.",
    "Ich hab's auch gehört. Bleib, wo du bist.",
    "Die Tür war von innen verriegelt. Wie ist er reingekommen?",
    "Ruf mich an, sobald du kannst.",
    "Kanal vier zeigt das Treppenhaus. Schau selbst.",
    "Wer hat dir diese Nummer gegeben?",
};

using benchhub::exec;
using benchhub::settle;
using benchhub::STAGE;

// The home screen on a stage of its own, with its database and models.
struct Home : benchhub::Hub {
    // Filled in at the end of the constructor, once the page exists. The hub's app owns the
    // navigation that made it, and the benchmarks reach the contact list through this pointer.
    ContainerPage* page = nullptr;

    // The rows go in over a raw connection that is closed before start(), so the app finds a
    // complete database when it comes up. The portraits are queued before the page is added, and
    // the page pointer is read last.
    Home() {
        sqlite3* raw = begin();
        exec(raw, "INSERT INTO settings (language) VALUES ('de')");
        exec(raw, "INSERT INTO tutorials (kind, status) VALUES ('popup_firststart', 2)");
        const QString text =
            QStringLiteral("INSERT INTO texts (identifier, language, text) VALUES (?, 'de', ?)");
        for (const char* key : {"Chat", "CHATS", "APPS", "PROFIL"})
            exec(raw, text, {QString::fromUtf8(key), QString::fromUtf8(key)});
        for (int i = 0; i < CONTACTS; ++i) {
            // Ten names serve thirty contacts: from index 10 on a number keeps them apart, so
            // index 0 is "Mara", 10 is "Mara 2" and 29 is "Finn 3".
            const QString name =
                QString::fromUtf8(kNames[i % 10]) + (i >= 10 ? QString(" %1").arg(i / 10 + 1) : "");
            exec(raw, text, {QStringLiteral("chattype_%1").arg(i + 1), name});
            exec(raw, text, {QStringLiteral("text_%1").arg(i + 1), QString::fromUtf8(kMessages[i % 6])});
            // Ids run from 1 to 30. Name and avatar are keys, not content: the name points to the
            // text row inserted above, and the avatar cycles through c0 to c5, matching the
            // portrait files written below.
            exec(raw,
                 "INSERT INTO chat_types (id, sort, name, avatar, active, is_available, chatlist_show, "
                 "online_status_list) VALUES (?1, ?1, ?2, ?3, 0, 1, 1, ?4)",
                 {i + 1, QStringLiteral("chattype_%1").arg(i + 1), QStringLiteral("c%1").arg(i % 6),
                  i % 3 == 0 ? 1 : 0});
            // One finished text node per contact, ids 100 to 129, with its payload naming the
            // message's text row. The start times run from 23:10 to 23:39, so no two contacts
            // share one.
            exec(raw,
                 "INSERT INTO nodes (id, type, payload, status, sort, date_start, chat_type_id) VALUES "
                 "(?1, 'text', ?2, 'finished', ?1, ?3, ?4)",
                 {100 + i, QStringLiteral("{\"text_id\":\"text_%1\"}").arg(i + 1),
                  QStringLiteral("23:%1").arg(10 + i), i + 1});
        }
        sqlite3_close(raw);
        // Portraits for the contacts.
        for (int i = 0; i < 6; ++i) {
            QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so the area around the circle has to be cleared
            // before painting.
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromHsv(i * 60, 120, 150));
            p.drawEllipse(QRectF(2, 2, 196, 196));
            p.setBrush(QColor(236, 232, 225));
            p.drawEllipse(QRectF(66, 40, 68, 68));
            // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half of the
            // ellipse: shoulders from y 118 down to 178, inside the circle.
            p.drawChord(QRectF(36, 118, 128, 120), 0, 180 * 16);
            p.end();
            img.save(dir.filePath(QString("avatar_c%1.png").arg(i)));
            MyAssetManager::getInstance()->enqueue(dir.filePath(QString("avatar_c%1.png").arg(i)));
        }

        start();
        app->addPage("ContainerPage");
        settle();
        timekeeping::Clock::instance().advance(500);
        settle();
        page = app->activeContainerPage();
    }
};

// The floor: every draw call with its final coordinates, opacity and clip, made once.
struct DrawOp {
    // The kind decides which fields count: Fill uses target and color, Picture uses target, source
    // and image, Glyphs uses origin, runs and color. Opacity and clip apply to all three.
    enum Kind { Fill, Picture, Glyphs } kind;
    QRectF target;
    QRectF source;
    std::shared_ptr<QImage> image;
    QColor color;
    QPointF origin;
    // Borrowed from the TextField, not copied: the tree has to outlive the list, and its texts
    // must stay unchanged while the list is painted.
    const QList<QGlyphRun>* runs = nullptr;
    double opacity = 1;
    QRectF clip; // in stage pixels; empty: none
};

// Walks depth first with children in their order, so the list is already in painting order.
// Transform, opacity and clip are handed down by value, which keeps one branch's clip from
// reaching its siblings.
void flatten(DisplayObject* obj, const QTransform& parentWorld, double parentAlpha, QRectF clip,
             std::vector<DrawOp>& ops) {
    if (!obj->hasVisibleArea()) return;
    // Qt applies the left matrix first: a point goes from the object's space to its parent's, then
    // on to the stage.
    const QTransform world = obj->transformationMatrix() * parentWorld;
    // Opacity multiplies down the tree: 0.5 inside a parent at 0.5 is painted at 0.25.
    const double alpha = parentAlpha * obj->alpha();
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj)) {
        if (c->clipRect()) {
            const QRectF own = world.mapRect(*c->clipRect());
            clip = clip.isEmpty() ? own : clip.intersected(own);
        }
        for (DisplayObject* child : c->children()) {
            // What the tree skips wholly outside a clip, the floor skips too.
            if (c->clipRect() && !child->boundsWith(child->transformationMatrix()).intersects(*c->clipRect()))
                continue;
            flatten(child, world, alpha, clip, ops);
        }
        // A container adds no operation of its own; the cases below are for leaves.
        return;
    }
    if (auto* q = dynamic_cast<Quad*>(obj)) {
        ops.push_back({DrawOp::Fill,
                       world.mapRect(q->localBounds()),
                       {},
                       nullptr,
                       q->color(),
                       {},
                       nullptr,
                       alpha,
                       clip});
    } else if (auto* img = dynamic_cast<Image*>(obj)) {
        if (!img->texture()) return;
        const Texture& tex = *img->texture();
        // The tint loop reads each pixel as a 32-bit premultiplied value, which this conversion
        // guarantees whatever format the texture delivers.
        auto pixels =
            std::make_shared<QImage>(tex.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const QColor tint = img->color();
        if (tint != Qt::white) {
            // Premultiplied colour channels take both the tint's channel and its alpha, hence the
            // division by 65025 (255 * 255); alpha takes only the tint's alpha. A red of 200 under
            // a tint of red 128, alpha 255 becomes 200 * 128 * 255 / 65025 = 100.
            const uint r = tint.red(), g = tint.green(), b = tint.blue(), a = tint.alpha();
            for (int y = 0; y < pixels->height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(pixels->scanLine(y));
                for (int x = 0; x < pixels->width(); ++x) {
                    const QRgb p = line[x];
                    line[x] = qRgba(qRed(p) * r * a / 65025, qGreen(p) * g * a / 65025,
                                    qBlue(p) * b * a / 65025, qAlpha(p) * a / 255);
                }
            }
        }
        ops.push_back({DrawOp::Picture,
                       world.mapRect(img->localBounds()),
                       QRectF(pixels->rect()),
                       pixels,
                       {},
                       {},
                       nullptr,
                       alpha,
                       clip});
    } else if (auto* text = dynamic_cast<TextField*>(obj)) {
        if (text->glyphRuns().isEmpty()) return;
        const QRectF box = world.mapRect(text->localBounds());
        // The text's own box becomes a clip only when its glyphs reach beyond it; otherwise the
        // inherited clip is enough and no extra clipping is paid for.
        QRectF textClip = clip;
        if (!text->localBounds().contains(text->textBounds()))
            textClip = clip.isEmpty() ? box : clip.intersected(box);
        // Only the mapped origin positions the glyphs; paintFlat draws the runs at the size they
        // already have.
        ops.push_back({DrawOp::Glyphs,
                       box,
                       {},
                       nullptr,
                       text->format().color,
                       world.map(QPointF(0, 0)),
                       &text->glyphRuns(),
                       alpha,
                       textClip});
    }
}

// The painter must have no transform, since targets, origins and clips are all in stage pixels.
void paintFlat(QPainter& p, const std::vector<DrawOp>& ops, const QColor& background) {
    // Source mode replaces what the reused frame still holds from the last round instead of
    // blending with it; the operations after it need SourceOver for their transparency.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), STAGE), background);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const DrawOp& op : ops) {
        p.setOpacity(op.opacity);
        if (!op.clip.isEmpty()) p.setClipRect(op.clip);
        switch (op.kind) {
        case DrawOp::Fill:
            p.fillRect(op.target, op.color);
            break;
        case DrawOp::Picture:
            p.drawImage(op.target, *op.image, op.source);
            break;
        case DrawOp::Glyphs:
            p.setPen(op.color);
            for (const QGlyphRun& run : *op.runs)
                p.drawGlyphRun(op.origin, run);
            break;
        }
        // Painter state carries over, so the clip is lifted here or it would also cut the next
        // operation that has none.
        if (!op.clip.isEmpty()) p.setClipping(false);
    }
}

// Built on the first call and then shared, so both benchmarks work on the same tree. Each calls it
// before its loop, which keeps the setup out of the measured time.
Home& home() {
    static Home instance;
    return instance;
}

int visibleRows() {
    int n = 0;
    for (ContactListEntry* entry : home().page->contactList()->entries())
        n += entry->visible();
    return n;
}

void BM_ContainerRepaint(benchmark::State& state) {
    Stage& stage = *home().stage;
    for (auto _ : state) {
        // Invalidates the stage in each round, so that the render has a repaint to do.
        stage.markDirty();
        benchmark::DoNotOptimize(stage.renderToImage().constBits());
    }
    state.counters["rows"] = double(home().page->contactList()->entries().size());
    state.counters["rowsDrawn"] = visibleRows();
}
BENCHMARK(BM_ContainerRepaint)->Unit(benchmark::kMillisecond);

void BM_ContainerRepaintFloor(benchmark::State& state) {
    Stage& stage = *home().stage;
    std::vector<DrawOp> ops;
    // Runs once, outside the loop: walking the tree, converting textures and tinting are left out
    // of the floor's time. Identity, opacity 1 and an empty clip are the neutral start.
    flatten(stage.rootObject(), QTransform(), 1, QRectF(), ops);
    QImage frame(STAGE, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        paintFlat(painter, ops, stage.color());
        // The painter has to finish before the frame's pixels are read.
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The floor must draw what the tree draws: count the pixels where they differ.
    stage.markDirty();
    const QImage tree = stage.renderToImage();
    int differing = 0;
    for (int y = 0; y < STAGE.height(); ++y) {
        // Compares the last painted frame pixel by pixel as whole 32-bit values, so a difference
        // of one step in a single channel already counts.
        const auto* a = reinterpret_cast<const QRgb*>(tree.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < STAGE.width(); ++x)
            differing += a[x] != b[x];
    }
    state.counters["drawCalls"] = double(ops.size());
    state.counters["pixelsDiffer"] = differing;
}
BENCHMARK(BM_ContainerRepaintFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
