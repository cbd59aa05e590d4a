#pragma once
// One frame of the largest board, as the page shows it: the page background and an 8 by 10 board
// with every kind of cell, water, a chain being drawn (its lines, the loose line to the finger,
// lit blocks and pulses) and a block in the middle of its removal. Built once through the display
// tree (BM_BoardFrame paints the tree), and flattened into the plain QPainter calls that draw the
// same pixels (BM_BoardFrameFloor); a test compares the two frames pixel by pixel.
#include "board/PlayingField.h"
#include "boardview/LineBatch.h"
#include "boardview/MinigameCanvas.h"
#include "boardview/PlayingFieldView.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"

#include <QPainter>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace boardframe {

inline constexpr QSize STAGE(640, 1136);

// Every kind of cell; two positions without a cell; wildcards among the blocks.
inline BoardLevel largestLevel() {
    BoardLevel level;
    level.id = 1;
    const char* rows[] = {
        "1 1 g4 g3 g2 g1 1 1",
        "c1 c2 1 l1 l2 1 o1 o2",
        "chain-t chain-r chain-b chain-l 1 ank 1 wc",
        "wass wass 1 1 fire 1 cs 1",
        "b-1-0 1 1 porte-1 1 b-3-0 1 1",
        "0 1 1 1 1 1 1 0",
        "1 1 1 porta-1 1 1 1 1",
        "1 1 wc 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
    };
    for (const char* row : rows)
        level.playingfield.append(QString::fromLatin1(row).split(u' '));
    for (std::uint32_t color : BlockKind::AVAILABLE_COLORS)
        level.colors.append({color, 100, std::nullopt});
    level.bonus_chance = 30;
    level.difficulty = QStringLiteral("schwer");
    return level;
}

// The board's events go to its view, as the level play controller passes them.
struct Forward : PlayingFieldListener {
    PlayingFieldView* view = nullptr;
    void boardEvent(const BoardEvent& event) override {
        if (view) view->boardEvent(event);
    }
};

struct Scene {
    BoardLevel level = largestLevel();
    Forward forward;
    std::unique_ptr<PlayingField> board;
    std::unique_ptr<display::Stage> stage;
    PlayingFieldView* view = nullptr;
    int chainLength = 0;
    int removing = 0; // the view id whose removal runs
};

// The longest chain of one colour from the cell, depth first.
inline void longest(const PlayingField& board, std::vector<std::pair<int, int>>& path,
                    std::vector<std::pair<int, int>>& best) {
    if (path.size() > best.size()) best = path;
    if (path.size() >= 7) return;
    const auto [col, row] = path.back();
    const std::uint32_t color = board.colorOf(board.record(board.getBlockByIndex(col, row)));
    for (const auto& step : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
        const std::pair<int, int> next{col + step.first, row + step.second};
        const int index = board.getBlockByIndex(next.first, next.second, RecordKind::Default, true);
        if (index < 0 || board.record(index).is_wildcard ||
            !board.isBlockConnectable(next.first, next.second) ||
            board.colorOf(board.record(index)) != color ||
            std::find(path.begin(), path.end(), next) != path.end())
            continue;
        path.push_back(next);
        longest(board, path, best);
        path.pop_back();
    }
}

// Built on the manual clock, which the caller has switched to; the clock then stands still, so
// every frame painted shows the same moment.
inline std::unique_ptr<Scene> buildScene(const QString& assetsDir) {
    auto scene = std::make_unique<Scene>();
    Config* config = Config::getInstance();
    config->updateMetrics(STAGE.width(), STAGE.height());
    config->seed(5);
    MyAssetManager* assets = MyAssetManager::getInstance();
    assets->setAssetsRoot(assetsDir);
    assets->enqueue(QStringLiteral("graphics/atlases/minigame.json"));
    assets->enqueue(QStringLiteral("graphics/content/bgs/minigame_bg.png"));
    assets->loadQueue([] {});
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    clock.advance(0);

    scene->stage = std::make_unique<display::Stage>(STAGE);
    auto* root = new display::Sprite;
    scene->stage->setRootObject(root);
    root->addChild(new display::Image(assets->getTexture(QStringLiteral("minigame_bg"))));
    scene->board = std::make_unique<PlayingField>(scene->level, *config, clock, &scene->forward);
    scene->view = root->addChild(new PlayingFieldView(*scene->board, BoardLook{}));
    scene->forward.view = scene->view;
    scene->view->setPosition(0, 250);
    scene->view->setup();
    // Let the water and the fire come in.
    for (int t = 0; t < 100; ++t)
        clock.advance(16);

    // A finger draws the longest chain it finds and rests beside its last block.
    const PlayingField& board = *scene->board;
    std::vector<std::pair<int, int>> best;
    for (int row = 0; row < board.rows(); ++row)
        for (int col = 0; col < board.cols(); ++col) {
            const int index = board.getBlockByIndex(col, row, RecordKind::Default, true);
            if (index < 0 || board.record(index).is_wildcard || !board.isBlockSelectable(col, row)) continue;
            std::vector<std::pair<int, int>> path{{col, row}};
            longest(board, path, best);
        }
    display::Stage& stage = *scene->stage;
    stage.injectTouch(display::TouchPhase::Began,
                      scene->view->cellCenterOnStage(best[0].first, best[0].second));
    for (std::size_t k = 1; k < best.size(); ++k)
        stage.injectTouch(display::TouchPhase::Moved,
                          scene->view->cellCenterOnStage(best[k].first, best[k].second));
    stage.injectTouch(display::TouchPhase::Moved,
                      scene->view->cellCenterOnStage(best.back().first, best.back().second) +
                          QPointF(31, 27));
    scene->chainLength = int(best.size());

    // A block that leaves the board meanwhile, half way through its shrinking.
    for (int index = 0; index < int(board.blocks().size()); ++index) {
        const BoardRecord& r = board.record(index);
        if (r.kind != RecordKind::Default || !r.live() || r.row != board.rows() - 1) continue;
        if (std::find(best.begin(), best.end(), std::pair<int, int>(r.col, r.row)) != best.end()) continue;
        scene->removing = r.id;
        scene->view->canvas()->removeBlock(r.id, true);
        break;
    }
    for (int t = 0; t < 9; ++t)
        clock.advance(16);
    return scene;
}

// ---- the floor: the same pixels from a flat list of QPainter calls ----

struct DrawOp {
    enum Kind { Fill, Picture, Bands } kind;
    QRectF target;
    QRectF source;
    const QImage* image = nullptr;
    QColor color;
    double opacity = 1;
    std::vector<LineBatch::Band> bands; // in stage pixels
};

struct Flat {
    std::vector<DrawOp> ops;
    std::deque<QImage> images; // tinted pictures and pictures at their size on screen
};

// A tinted picture as the display tree tints it: every channel scaled by the colour.
inline const QImage& tinted(const display::Texture& texture, const QColor& color,
                            std::deque<QImage>& images) {
    QImage& out = images.emplace_back(texture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    const uint r = color.red(), g = color.green(), b = color.blue(), a = color.alpha();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p) * r * a / 65025, qGreen(p) * g * a / 65025, qBlue(p) * b * a / 65025,
                            qAlpha(p) * a / 255);
        }
    }
    return out;
}

inline void flatten(const display::DisplayObject* obj, QTransform world, double opacity, Flat& flat) {
    if (!obj->hasVisibleArea()) return;
    world = obj->transformationMatrix() * world;
    opacity *= obj->alpha();
    if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(obj)) {
        for (const display::DisplayObject* child : container->children())
            flatten(child, world, opacity, flat);
        return;
    }
    if (const auto* quad = dynamic_cast<const display::Quad*>(obj)) {
        flat.ops.push_back(
            {DrawOp::Fill, world.mapRect(quad->localBounds()), {}, nullptr, quad->color(), opacity, {}});
    } else if (const auto* image = dynamic_cast<const display::Image*>(obj)) {
        if (!image->texture()) return;
        const display::Texture& texture = *image->texture();
        const bool plainColour = image->color() == QColor(Qt::white);
        const QImage& source = plainColour ? texture.image() : tinted(texture, image->color(), flat.images);
        const QRectF src = plainColour ? QRectF(texture.region()) : QRectF(source.rect());
        const QRectF target = image->localBounds();
        const QRectF onScreen = world.mapRect(target);
        const QSize size(qRound(onScreen.width()), qRound(onScreen.height()));
        if (size == src.size().toSize()) {
            flat.ops.push_back({DrawOp::Picture, onScreen, src, &source, {}, opacity, {}});
            return;
        }
        // Scaled: drawn once at its size on screen, as the tree does from its second frame on.
        QImage& copy = flat.images.emplace_back(size, QImage::Format_ARGB32_Premultiplied);
        copy.fill(Qt::transparent);
        QPainter p(&copy);
        p.setRenderHint(QPainter::SmoothPixmapTransform, image->smoothing());
        p.scale(size.width() / target.width(), size.height() / target.height());
        p.translate(-target.topLeft());
        p.drawImage(target, source, src);
        p.end();
        flat.ops.push_back({DrawOp::Picture,
                            QRectF(QPointF(qRound(onScreen.x()), qRound(onScreen.y())), QSizeF(size)),
                            QRectF(copy.rect()),
                            &copy,
                            {},
                            opacity,
                            {}});
    } else if (const auto* lines = dynamic_cast<const LineBatch*>(obj)) {
        DrawOp op{DrawOp::Bands, {}, {}, nullptr, {}, opacity, {}};
        for (const LineBatch::Band& band : lines->bands())
            op.bands.push_back({world.map(band.polygon), band.color});
        flat.ops.push_back(std::move(op));
    }
}

inline Flat flatten(const display::Stage& stage) {
    Flat flat;
    flatten(stage.rootObject(), QTransform(), 1, flat);
    return flat;
}

inline void paintFlat(QPainter& p, const Flat& flat, const QColor& background) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), STAGE), background);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    double opacity = 1;
    for (const DrawOp& op : flat.ops) {
        if (op.opacity != opacity) p.setOpacity(opacity = op.opacity);
        switch (op.kind) {
        case DrawOp::Fill:
            p.fillRect(op.target, op.color);
            break;
        case DrawOp::Picture:
            p.drawImage(op.target, *op.image, op.source);
            break;
        case DrawOp::Bands:
            p.setPen(Qt::NoPen);
            p.setRenderHint(QPainter::Antialiasing, true);
            for (const LineBatch::Band& band : op.bands) {
                p.setBrush(band.color);
                p.drawPolygon(band.polygon);
            }
            p.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
    }
}

inline QImage frameImage() {
    return QImage(STAGE, QImage::Format_ARGB32_Premultiplied);
}

// The tree's frame as play shows it: painted twice, so scaled pictures come from their copies.
inline QImage treeFrame(display::Stage& stage) {
    QImage frame = frameImage();
    for (int pass = 0; pass < 2; ++pass) {
        QPainter painter(&frame);
        stage.paint(painter);
    }
    return frame;
}

inline int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < STAGE.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < STAGE.width(); ++x)
            differing += pa[x] != pb[x];
    }
    return differing;
}

} // namespace boardframe
