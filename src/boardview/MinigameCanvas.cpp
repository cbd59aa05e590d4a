#include "boardview/MinigameCanvas.h"

#include "board/Block.h"
#include "board/DefaultBlock.h"
#include "board/PlayingField.h"
#include "boardview/LineBatch.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Image.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

MinigameCanvas::MinigameCanvas(double size, double padding, const BoardLook& look)
    : size_(size), padding_(padding), look_(look) {
    setTouchable(false);
    lineLayer_ = addChild(new display::Sprite);
    lineBatch_ = lineLayer_->addChild(new LineBatch);
    groundLayer_ = addChild(new display::Sprite);
    blockLayer_ = addChild(new display::Sprite);
    animationLayer_ = addChild(new display::Sprite);
    overlayLayer_ = addChild(new display::Sprite);
}

MinigameCanvas::~MinigameCanvas() = default;

double MinigameCanvas::lineSize() {
    return LINE_SIZE * Config::getInstance()->stageScaleY();
}

// ---- lines ----

MinigameCanvas::LineEntry* MinigameCanvas::line(int id) {
    for (LineEntry& entry : lines_)
        if (entry.id == id) return &entry;
    return nullptr;
}

void MinigameCanvas::setLinePos(LineEntry& entry) const {
    const double dx = entry.toX - entry.fromX, dy = entry.toY - entry.fromY;
    const double length = std::sqrt(dx * dx + dy * dy);
    entry.element.clear();
    // Both ends at one point: no direction, nothing to draw until the end moves.
    if (length <= 0) return;
    const double hx = dx * entry.size / (2 * length), hy = dy * entry.size / (2 * length);
    const QPointF side(hy, -hx);
    const QPointF from(entry.fromX, entry.fromY), to(entry.toX, entry.toY);
    entry.element << from + side << from - side << to - side << to + side;
}

void MinigameCanvas::renderLines() {
    std::vector<LineBatch::Band> bands;
    bands.reserve(lines_.size() + 1);
    for (const LineEntry& entry : lines_)
        if (!entry.element.isEmpty()) bands.push_back({entry.element, entry.color});
    if (activeLine_ && !activeLine_->element.isEmpty())
        bands.push_back({activeLine_->element, activeLine_->color});
    lineBatch_->set(std::move(bands));
}

void MinigameCanvas::addLine(int id, int fromX, int fromY, int toX, int toY, QRgb color) {
    LineEntry entry{id, fromX, fromY, toX, toY, lineSize(), QColor::fromRgb(color), {}};
    setLinePos(entry);
    lines_.push_back(std::move(entry));
    renderLines();
}

void MinigameCanvas::moveLineTo(int id, int toX, int toY) {
    LineEntry* entry = line(id);
    if (!entry) return;
    entry->toX = toX;
    entry->toY = toY;
    setLinePos(*entry);
    renderLines();
}

void MinigameCanvas::replaceLine(int id, QRgb color) {
    LineEntry* entry = line(id);
    if (!entry) return;
    entry->color = QColor::fromRgb(color);
    entry->size = lineSize();
    setLinePos(*entry);
    renderLines();
}

void MinigameCanvas::removeLine(int id) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [id](const LineEntry& e) { return e.id == id; });
    if (it != lines_.end()) lines_.erase(it);
    renderLines();
}

void MinigameCanvas::removeLines() {
    lines_.clear();
    renderLines();
}

void MinigameCanvas::setActiveLine(int fromX, int fromY, int toX, int toY, QRgb color) {
    activeLine_ = LineEntry{0, fromX, fromY, toX, toY, lineSize(), QColor::fromRgb(color), {}};
    setLinePos(*activeLine_);
    renderLines();
}

void MinigameCanvas::moveActiveLineTo(int toX, int toY) {
    if (!activeLine_) return;
    activeLine_->toX = toX;
    activeLine_->toY = toY;
    setLinePos(*activeLine_);
    renderLines();
}

void MinigameCanvas::removeActiveLine() {
    if (!activeLine_) return;
    activeLine_.reset();
    renderLines();
}

QPolygonF MinigameCanvas::linePolygon(int id) const {
    for (const LineEntry& entry : lines_)
        if (entry.id == id) return entry.element;
    return {};
}

// ---- block views ----

MinigameCanvas::BlockEntry* MinigameCanvas::block(int id) {
    if (id == 0) return nullptr;
    for (BlockEntry& entry : blocks_)
        if (entry.id == id) return &entry;
    return nullptr;
}

const MinigameCanvas::BlockEntry* MinigameCanvas::block(int id) const {
    return const_cast<MinigameCanvas*>(this)->block(id);
}

display::Sprite* MinigameCanvas::layerFor(RecordKind kind) const {
    switch (kind) {
    case RecordKind::Default:
        return blockLayer_;
    case RecordKind::Colorshift:
    case RecordKind::Water:
    case RecordKind::Fire:
        return groundLayer_;
    default:
        return overlayLayer_;
    }
}

bool MinigameCanvas::addBlock(const PlayingField& board, int index) {
    const BoardRecord& r = board.record(index);
    if (!r.live()) return false;
    Block* view = Block::create(board, index, look_);
    BlockEntry entry;
    entry.id = r.id;
    entry.kind = r.kind;
    entry.element = view;
    entry.x = r.col * board.pitch();
    entry.y = r.row * board.pitch();
    entry.wasHidden = r.isHidden;
    if (r.kind == RecordKind::Default) {
        entry.blockKind = board.blockKind(r);
        entry.texture = QString::fromLatin1(entry.blockKind.texture);
    } else {
        entry.texture = QString::fromLatin1(r.overlayTexture());
    }
    blocks_.push_back(entry);
    layerFor(r.kind)->addChild(view);
    view->setPosition(getRealElementX(entry.x), getRealElementY(entry.y));
    return true;
}

bool MinigameCanvas::removeBlock(int id, bool animated) {
    auto it =
        std::find_if(blocks_.begin(), blocks_.end(), [id](const BlockEntry& e) { return id && e.id == id; });
    if (it == blocks_.end()) return false;
    Block* view = it->element;
    const RecordKind kind = it->kind;
    // The id is dead from here on; a removal effect runs on its own.
    blocks_.erase(it);
    if (view->parent()) {
        if (animated && Block::hasRemovalEffect(kind))
            view->playRemove([](Block* done) { done->removeFromParent(true); });
        else
            view->removeFromParent(true);
    }
    return true;
}

void MinigameCanvas::moveBlockTo(int id, double toX, double toY) {
    BlockEntry* entry = block(id);
    if (!entry) return;
    entry->x = int(toX);
    entry->y = int(toY);
    entry->element->setPosition(getRealElementX(entry->x), getRealElementY(entry->y));
}

Block* MinigameCanvas::getBlockElement(int id) const {
    const BlockEntry* entry = block(id);
    return entry ? entry->element : nullptr;
}

void MinigameCanvas::shiftColorTo(int id, const BlockKind& kind, bool isWildcard, bool playUnselect,
                                  bool animateUnselect) {
    BlockEntry* entry = block(id);
    if (!entry || entry->kind != RecordKind::Default) return;
    entry->blockKind = kind;
    entry->texture = QString::fromLatin1(kind.texture);
    auto* view = static_cast<DefaultBlock*>(entry->element);
    view->setWildcard(isWildcard);
    view->shiftColorTo(kind, playUnselect, animateUnselect);
}

void MinigameCanvas::playBlockSelect(int id) {
    BlockEntry* entry = block(id);
    if (!entry || entry->kind != RecordKind::Default || entry->wasHidden) return;
    static_cast<DefaultBlock*>(entry->element)->playBlockSelect();
}

void MinigameCanvas::playBlockUnselect(int id) {
    BlockEntry* entry = block(id);
    if (!entry || entry->kind != RecordKind::Default || entry->wasHidden) return;
    static_cast<DefaultBlock*>(entry->element)->playBlockUnselect();
}

// ---- pulses ----

int MinigameCanvas::addAnimation(int blockId, double size, double alpha) {
    const BlockEntry* entry = block(blockId);
    if (!entry) return -1;
    // The plain picture even while colour-blind pictures are on: the pulse is a glow of colour.
    auto* glow = new display::Image(MyAssetManager::getInstance()->getTexture(entry->texture));
    const double side = std::trunc(size);
    glow->readjustSize(size_, size_);
    glow->setPivotX(size_ / 2);
    glow->setPivotY(size_ / 2);
    glow->setWidth(side);
    glow->setHeight(side);
    glow->setAlpha(alpha);
    glow->setTouchable(false);
    if (entry->kind == RecordKind::Default) glow->setColor(QColor::fromRgb(entry->blockKind.color));
    glow->setPosition(getRealElementX(entry->x), getRealElementY(entry->y));
    const int id = nextAnimationId_++;
    animations_.push_back({id, blockId, glow, side, alpha});
    animationLayer_->addChild(glow);
    return id;
}

void MinigameCanvas::updateAnimation(int id, double size, double alpha) {
    for (PulseEntry& entry : animations_)
        if (entry.id == id) {
            entry.size = std::trunc(size);
            entry.alpha = alpha;
            entry.element->setWidth(entry.size);
            entry.element->setHeight(entry.size);
            entry.element->setAlpha(alpha);
            return;
        }
}

void MinigameCanvas::removeAnimation(int id) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [id](const PulseEntry& e) { return e.id == id; });
    if (it == animations_.end()) return;
    display::Image* glow = it->element;
    animations_.erase(it);
    glow->removeFromParent(true);
}

// A small animatable that passes the tween's values on to the canvas.
namespace {
class PulseDriver : public QObject, public anim::Animatable {
public:
    PulseDriver(MinigameCanvas* canvas, int id, double size) : canvas_(canvas), id_(id), size_(size) {}
    double animProperty(const QString& name) const override {
        return name == QLatin1String("size") ? size_ : alpha_;
    }
    void setAnimProperty(const QString& name, double value) override {
        (name == QLatin1String("size") ? size_ : alpha_) = value;
    }
    void push() {
        if (canvas_) canvas_->updateAnimation(id_, size_, alpha_);
    }
    void finish() {
        if (canvas_) canvas_->removeAnimation(id_);
    }

private:
    QPointer<MinigameCanvas> canvas_;
    int id_;
    double size_;
    double alpha_ = 1;
};
} // namespace

void MinigameCanvas::startPulse(int blockId) {
    for (const PulseEntry& entry : animations_)
        if (entry.blockId == blockId) return;
    const int id = addAnimation(blockId, size_, 1);
    if (id <= 0) return;
    auto* driver = new PulseDriver(this, id, size_);
    driver->setParent(this);
    auto* tween = new anim::Tween(driver, PULSE_SECONDS);
    tween->animate(QStringLiteral("size"), size_ * PULSE_GROWTH);
    tween->animate(QStringLiteral("alpha"), 0);
    tween->setOwner(driver);
    tween->onUpdate = [driver] { driver->push(); };
    tween->onComplete = [driver] {
        driver->finish();
        driver->deleteLater();
    };
    anim::Juggler::main().add(tween);
}
