// Painting a chat-like screen of 300 display objects at 640 by 1136: through the display tree
// (BM_PaintTree), and the same pixels from a flat list of precomputed QPainter calls
// (BM_PaintTreeFloor), which is what the tree walk costs on top of the drawing itself. Scaled and
// sliced pictures are drawn from copies at their size on screen in both.
#include "BenchMain.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <deque>
#include <memory>
#include <vector>

using namespace display;

namespace {
// The layout in buildStage adds up to this height: header from 0 to 100, list from 100 to 1036,
// bar from 1036 to 1136. A new size needs those numbers changed as well.
constexpr QSize STAGE(640, 1136);

// The rectangle is inset by 1 because half of the 2 pixel pen falls outside it, which fills the 60
// by 40 image exactly. The grid leaves corners 18 wide and 16 high (18 + 24 + 18 = 60, 16 + 8 + 16
// = 40), so the rounding of radius 14 lies wholly inside them and is not distorted when the middle
// is stretched.
TexturePtr bubbleTexture() {
    QImage img(60, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 200, 215), 2));
    p.setBrush(QColor(235, 242, 255));
    p.drawRoundedRect(QRectF(1, 1, 58, 38), 14, 14);
    p.end();
    auto tex = Texture::fromImage(img, "bubble");
    tex->setScale9Grid(QRect(18, 16, 24, 8));
    return tex;
}

TexturePtr circleTexture(const QColor& color, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, size, size));
    p.end();
    return Texture::fromImage(img);
}

// buildStage picks from these with i % 6, so the number of entries and that divisor must change
// together.
const char* const messages[] = {
    "Are you still there? The lights went out on the third floor again.",
    "I heard it too. Stay where you are, I'm coming up.",
    "Don't. Someone is walking in the corridor and it isn't the guard.",
    "Call me when you can.",
    "The door was locked from the inside. How did they get in?",
    "Check the cameras. Channel four shows the stairwell.",
};

// The screen: a header, a clipped list of 48 message cards, a bottom bar.
std::unique_ptr<Stage> buildStage() {
    // The tree holds 300 objects: stage and page, 5 for the header, the list, 48 cards of 6
    // objects each (288) and 4 for the bar. Of these, 53 are containers and 247 draw something,
    // which is the number of operations flatten makes from it.
    auto stage = std::make_unique<Stage>(STAGE);
    stage->setColor(QColor(245, 245, 248));
    auto* page = new Sprite;
    stage->setRootObject(page);
    const TexturePtr bubble = bubbleTexture();
    const TexturePtr avatar = circleTexture(QColor(200, 80, 90), 48);
    const TexturePtr icon = circleTexture(QColor(255, 255, 255), 32);

    auto* header = page->addChild(new Sprite);
    header->addChild(new Quad(640, 100, QColor(40, 44, 60)));
    TextFormat title;
    title.font = "Lato-Bold";
    title.size = 34;
    title.color = Qt::white;
    header->addChild(new TextField(640, 100, "Night Shift", title));
    header->addChild(new Image(icon))->setPosition(20, 34);
    header->addChild(new Image(icon))->setPosition(588, 34);

    auto* list = page->addChild(new Sprite);
    list->setY(100);
    // The clip is in the list's own coordinates, so on screen it runs from 100 to 1036. The last
    // row of cards ends at 872 + 56 = 928, inside the 936, which matters because the flat list has
    // no operation for this clip: a card that crossed the edge would be cut in the tree only.
    list->setClipRect(QRectF(0, 0, 640, 936));
    TextFormat body;
    body.size = 13;
    body.hAlign = HAlign::Left;
    body.vAlign = VAlign::Top;
    body.color = QColor(30, 30, 40);
    // Copied after body is filled in, so it keeps the top alignment and differs only in what is
    // set below.
    TextFormat time = body;
    time.size = 10;
    time.hAlign = HAlign::Right;
    time.color = QColor(120, 120, 130);
    for (int i = 0; i < 48; ++i) {
        auto* card = list->addChild(new Sprite);
        // Three columns filled row by row: card 47 is in column 2 and row 15, at (432, 872), and
        // its 200 pixel width ends at 632, within the stage.
        card->setPosition(8 + (i % 3) * 212, 2 + (i / 3) * 58);
        auto* back = card->addChild(new Image(bubble));
        back->readjustSize(200, 56);
        auto* face = card->addChild(new Image(avatar));
        face->setPosition(6, 6);
        // Shrinks the 48 pixel circle to 24, so that the scene also contains plainly scaled
        // pictures and not just sliced ones.
        face->setScale(0.5);
        card->addChild(new TextField(160, 36, messages[i % 6], body))->setPosition(34, 4);
        card->addChild(new TextField(60, 14, QString("23:%1").arg(10 + i), time))->setPosition(130, 40);
        card->addChild(new Quad(6, 6, i % 2 ? QColor(60, 180, 90) : QColor(200, 200, 200)))
            ->setPosition(188, 46);
    }

    auto* bar = page->addChild(new Sprite);
    bar->setY(1036);
    bar->addChild(new Quad(640, 100, QColor(40, 44, 60)));
    bar->addChild(new Image(icon))->setPosition(150, 34);
    bar->addChild(new Image(icon))->setPosition(458, 34);
    return stage;
}

int countObjects(DisplayObject* obj) {
    int n = 1;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj))
        for (DisplayObject* child : c->children())
            n += countObjects(child);
    return n;
}

// The floor: every draw call with its final coordinates, made once from the built tree.
struct DrawOp {
    // The kind decides which fields count: Fill uses target and color, Picture uses target, source
    // and image, Glyphs uses color, origin and runs, and target only when clip is set.
    enum Kind { Fill, Picture, Glyphs } kind;
    QRectF target;
    QRectF source;
    // Borrowed, like runs below: it points into a texture or into one of FlatScene's copies, so an
    // operation must not outlive its scene.
    const QImage* image = nullptr;
    QColor color;
    QPointF origin;
    const QList<QGlyphRun>* runs = nullptr;
    bool clip = false; // text that overflows its box is cut at the box (target)
};

struct FlatScene {
    std::unique_ptr<Stage> stage; // keeps the textures and the laid-out glyphs alive
    std::vector<DrawOp> ops;
    // The operations keep pointers to these images. A deque leaves its elements where they are
    // when it grows at the end, whereas a vector would move them and leave earlier pointers
    // dangling.
    std::deque<QImage> copies; // scaled and sliced pictures, drawn once at their size on screen
    QColor background;
};

// A scaled or sliced picture's pieces drawn once into a copy at its size on screen, which a
// frame then only blends, as the tree does from its second frame on.
DrawOp screenCopy(const std::vector<DrawOp>& pieces, const QRectF& dst, std::deque<QImage>& copies) {
    // A frame can blend the copy without resampling only if it covers whole pixels, so size and
    // position are rounded. The pieces are given in screen coordinates: the painter first shifts
    // them to the copy's origin, then scales them to the rounded size. A width of 24.4, for
    // example, becomes 24 with a factor of 24 / 24.4.
    const QSize size(qRound(dst.width()), qRound(dst.height()));
    QImage& copy = copies.emplace_back(size, QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    QPainter p(&copy);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(size.width() / dst.width(), size.height() / dst.height());
    p.translate(-dst.topLeft());
    for (const DrawOp& piece : pieces)
        p.drawImage(piece.target, *piece.image, piece.source);
    return {DrawOp::Picture,
            QRectF(QPointF(qRound(dst.x()), qRound(dst.y())), QSizeF(size)),
            QRectF(copy.rect()),
            &copy,
            {},
            {},
            nullptr};
}

// Walks depth first with children in their order, so the operations come out back to front and
// later ones cover earlier ones. Containers add no operation of their own; the stage's colour is
// therefore taken separately in buildFlat. A new kind of display object needs a branch here, or it
// is silently left out of the floor.
void flatten(DisplayObject* obj, std::vector<DrawOp>& ops, std::deque<QImage>& copies) {
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj)) {
        for (DisplayObject* child : c->children())
            flatten(child, ops, copies);
        return;
    }
    // Every transform in this scene is a scale and a move.
    const QTransform world = obj->getTransformationMatrix(nullptr);
    // mapRect gives the exact target only for scales and moves; for a rotated object it would
    // return the bounding box.
    if (auto* q = dynamic_cast<Quad*>(obj)) {
        ops.push_back({DrawOp::Fill, world.mapRect(q->localBounds()), {}, nullptr, q->color(), {}, nullptr});
    } else if (auto* img = dynamic_cast<Image*>(obj)) {
        const Texture& tex = *img->texture();
        const QRectF src(tex.region());
        const QRectF dst = world.mapRect(img->localBounds());
        const QRectF grid = img->scale9Grid();
        if (grid.isEmpty()) {
            const DrawOp whole{DrawOp::Picture, dst, src, &tex.image(), {}, {}, nullptr};
            // The 32 pixel icons are shown at their own size and are drawn straight from the
            // texture, while an avatar going from 48 to 24 gets a copy.
            ops.push_back(dst.size().toSize() == src.size().toSize() ? whole
                                                                     : screenCopy({whole}, dst, copies));
            return;
        }
        // Slice edges in the source, offset by the texture's region. For the bubble, sx is 0, 18,
        // 42, 60 and sy is 0, 16, 24, 40.
        const double sx[4] = {src.left(), src.left() + grid.left(), src.left() + grid.right(), src.right()};
        const double sy[4] = {src.top(), src.top() + grid.top(), src.top() + grid.bottom(), src.bottom()};
        // The outer slices keep their source size and the middle takes the rest. For the first
        // card, which spans 8 to 208, tx is 8, 26, 190, 208, so the middle grows from 24 to 164.
        // The target must be at least as large as both corners together, 36 by 32 for the bubble,
        // or the middle gets a negative size.
        const double tx[4] = {dst.left(), dst.left() + grid.left(),
                              dst.right() - (src.width() - grid.right()), dst.right()};
        const double ty[4] = {dst.top(), dst.top() + grid.top(),
                              dst.bottom() - (src.height() - grid.bottom()), dst.bottom()};
        std::vector<DrawOp> pieces;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                pieces.push_back({DrawOp::Picture,
                                  QRectF(tx[col], ty[r], tx[col + 1] - tx[col], ty[r + 1] - ty[r]),
                                  QRectF(sx[col], sy[r], sx[col + 1] - sx[col], sy[r + 1] - sy[r]),
                                  &tex.image(),
                                  {},
                                  {},
                                  nullptr});
        // The nine pieces are merged here once, so a bubble costs a single picture per frame.
        ops.push_back(screenCopy(pieces, dst, copies));
    } else if (auto* text = dynamic_cast<TextField*>(obj)) {
        const QRectF box = text->localBounds();
        ops.push_back({DrawOp::Glyphs,
                       world.mapRect(box),
                       {},
                       nullptr,
                       text->format().color,
                       world.map(QPointF(0, 0)),
                       &text->glyphRuns(),
                       !box.contains(text->textBounds())});
    }
}

// The stage is stored in the scene before flattening because the operations point into its
// textures and text fields.
FlatScene buildFlat() {
    FlatScene scene;
    scene.stage = buildStage();
    scene.background = scene.stage->color();
    flatten(scene.stage.get(), scene.ops, scene.copies);
    return scene;
}

void paintFlat(QPainter& p, const FlatScene& scene) {
    // The frame is reused and starts out uninitialised, so the background replaces what is there
    // instead of being blended with it. The pictures and text after it need normal blending again.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), STAGE), scene.background);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A default QColor is invalid and differs from any real colour, so the first text sets the
    // pen. After that it is set only when the colour changes.
    QColor pen;
    for (const DrawOp& op : scene.ops) {
        switch (op.kind) {
        case DrawOp::Fill:
            p.fillRect(op.target, op.color);
            break;
        case DrawOp::Picture:
            p.drawImage(op.target, *op.image, op.source);
            break;
        case DrawOp::Glyphs:
            if (op.color != pen) {
                pen = op.color;
                p.setPen(pen);
            }
            if (op.clip) {
                p.setClipRect(op.target);
                for (const QGlyphRun& run : *op.runs)
                    p.drawGlyphRun(op.origin, run);
                // Without this the box of one text would also cut the operations after it.
                // Switching clipping off is enough, since nothing else in the flat list clips.
                p.setClipping(false);
            } else {
                for (const QGlyphRun& run : *op.runs)
                    p.drawGlyphRun(op.origin, run);
            }
            break;
        }
    }
}

QImage frameImage() {
    return QImage(STAGE, QImage::Format_ARGB32_Premultiplied);
}

void BM_PaintTree(benchmark::State& state) {
    // Built outside the loop, so laying out the scene is not timed; the painter's set-up inside
    // the loop is, here and in the floor alike.
    auto stage = buildStage();
    QImage frame = frameImage();
    for (auto _ : state) {
        QPainter painter(&frame);
        stage->paint(painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["objects"] = countObjects(stage.get());
}
BENCHMARK(BM_PaintTree)->Unit(benchmark::kMillisecond);

void BM_PaintTreeFloor(benchmark::State& state) {
    const FlatScene scene = buildFlat();
    QImage frame = frameImage();
    for (auto _ : state) {
        QPainter painter(&frame);
        paintFlat(painter, scene);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The floor must draw what the tree draws on the frames timed above, from its second on:
    // count the pixels where they differ.
    QImage tree = frameImage();
    // Inside this loop frame is the counter and hides the image of that name, which still holds
    // the last flat frame and is compared below.
    for (int frame = 0; frame < 2; ++frame) {
        QPainter painter(&tree);
        scene.stage->paint(painter);
    }
    // Compares whole 32-bit pixels, alpha included, so a difference of one step in one channel
    // already counts. Zero means the two pictures are identical; the maximum is 640 * 1136 =
    // 727,040. The timed loop has ended by now, so the comparison does not affect the figure.
    int differing = 0;
    for (int y = 0; y < STAGE.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(tree.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < STAGE.width(); ++x)
            differing += a[x] != b[x];
    }
    state.counters["drawCalls"] = double(scene.ops.size());
    state.counters["pixelsDiffer"] = differing;
}
BENCHMARK(BM_PaintTreeFloor)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
