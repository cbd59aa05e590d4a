#include "boardview/PlayingFieldView.h"

#include "board/Block.h"
#include "board/ChainBlock.h"
#include "board/DefaultBlock.h"
#include "board/PlayingField.h"
#include "boardview/MinigameCanvas.h"
#include "boardview/PlayingFieldBg.h"
#include "core/Config.h"
#include "platform/anim/Juggler.h"
#include "platform/anim/Tween.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <cmath>

PlayingFieldView::PlayingFieldView(PlayingField& board, const BoardLook& look) : board_(board), look_(look) {
    bg_ = addChild(new PlayingFieldBg);
    canvas_ = addChild(new MinigameCanvas(board.size(), board.padding(), look));
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) { onTouch(event); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { stopBlockHighlightAnimation(); });
}

void PlayingFieldView::setup() {
    board_.setupField();
    const int pitch = board_.pitch();
    for (int row = 0; row < board_.rows(); ++row)
        for (int col = 0; col < board_.cols(); ++col)
            bg_->addBg(col * pitch, row * pitch, board_.size() + board_.padding(), !board_.hasCell(col, row));
}

double PlayingFieldView::boardWidth() const {
    return board_.cols() * board_.pitch();
}

double PlayingFieldView::boardHeight() const {
    return board_.rows() * board_.pitch();
}

QRectF PlayingFieldView::localBounds() const {
    return QRectF(0, 0, boardWidth(), boardHeight());
}

// The whole board takes the finger, whatever is drawn where it lands.
display::DisplayObject* PlayingFieldView::hitTest(QPointF localPoint) {
    if (!touchable() || !hasVisibleArea()) return nullptr;
    return localBounds().contains(localPoint) ? this : nullptr;
}

std::pair<int, int> PlayingFieldView::cellAt(QPointF boardPoint) const {
    // Whole pixels, cut toward zero; then the cell that holds the pixel, no nearest-cell help.
    const int x = int(boardPoint.x()), y = int(boardPoint.y());
    const int pitch = board_.pitch();
    const int col = int(std::floor(double(x) / pitch)), row = int(std::floor(double(y) / pitch));
    if (col < 0 || row < 0 || col >= board_.cols() || row >= board_.rows()) return {-1, -1};
    return {col, row};
}

QPointF PlayingFieldView::cellCenterOnStage(int col, int row) const {
    const double pitch = board_.pitch();
    return localToGlobal(QPointF(col * pitch + pitch / 2, row * pitch + pitch / 2));
}

QPoint PlayingFieldView::blockCenter(int index) const {
    const BoardRecord& r = board_.record(index);
    const double half = (board_.size() + board_.padding()) / 2;
    return QPoint(int(r.col * board_.pitch() + half), int(r.row * board_.pitch() + half));
}

void PlayingFieldView::onTouch(const display::Event& event) {
    const display::TouchEvent* touches = display::TouchEvent::from(event);
    if (!touches || touches->touches().empty()) return;
    const display::Touch& touch = touches->touches().front();
    if (inputAllowed_ && !inputAllowed_()) return;
    if (board_.isProcessing()) return;
    const QPointF finger = globalToLocal(touch.globalPos);
    const auto [col, row] = cellAt(finger);
    switch (touch.phase) {
    case display::TouchPhase::Began:
        canvas_->removeActiveLine();
        activeFrom_ = -1;
        board_.onTouchBeginn(col, row);
        syncActiveLine(finger);
        break;
    case display::TouchPhase::Moved:
        if (board_.activeBoost() != BoardBoost::None) return;
        board_.onTouchMoved(col, row);
        syncActiveLine(finger);
        break;
    case display::TouchPhase::Ended:
        if (board_.activeBoost() != BoardBoost::None) return;
        canvas_->removeActiveLine();
        activeFrom_ = -1;
        board_.onTouchEnded();
        break;
    default:
        break;
    }
}

// The loose line runs from the chain's last block to the finger, in that block's colour; a new
// last block (joined, gone back to, a loop closed) or a new colour starts a new line.
void PlayingFieldView::syncActiveLine(QPointF finger) {
    const std::vector<int>& chain = board_.connections();
    if (chain.empty()) {
        canvas_->removeActiveLine();
        activeFrom_ = -1;
        return;
    }
    const int last = chain.back();
    const quint32 color = board_.colorOf(board_.record(last));
    const int x = int(finger.x()), y = int(finger.y());
    if (last != activeFrom_ || color != activeColor_ || !canvas_->hasActiveLine()) {
        const QPoint from = blockCenter(last);
        canvas_->setActiveLine(from.x(), from.y(), x, y, color);
        activeFrom_ = last;
        activeColor_ = color;
    } else {
        canvas_->moveActiveLineTo(x, y);
    }
}

void PlayingFieldView::boardEvent(const BoardEvent& e) {
    using T = BoardEvent::Type;
    switch (e.type) {
    case T::ViewAdded:
        canvas_->addBlock(board_, e.index);
        break;
    case T::ViewRemoved:
        canvas_->removeBlock(e.id, e.animated);
        break;
    case T::ViewMoved:
        moveView(e.index, e.id, e.motion);
        break;
    case T::ColorShifted: {
        const BoardRecord& r = board_.record(e.index);
        canvas_->shiftColorTo(e.id, board_.blockKind(r), r.is_wildcard, e.playUnselect, e.animateUnselect);
        break;
    }
    case T::BlockSelected:
        canvas_->playBlockSelect(e.id);
        break;
    case T::BlockUnselected:
        canvas_->playBlockUnselect(e.id);
        break;
    case T::BlockHidden:
        if (Block* view = canvas_->getBlockElement(e.id)) view->setHidden(true);
        break;
    case T::ChainShaken:
        if (auto* rock = dynamic_cast<ChainBlock*>(canvas_->getBlockElement(e.id))) rock->playShake();
        break;
    case T::Pulse:
        canvas_->startPulse(e.id);
        break;
    case T::LineAdded: {
        const QPoint from = blockCenter(e.other), to = blockCenter(e.index);
        canvas_->addLine(e.id, from.x(), from.y(), to.x(), to.y(), e.color);
        break;
    }
    case T::LineRecolored:
        canvas_->replaceLine(e.id, e.color);
        break;
    case T::LineRemoved:
        canvas_->removeLine(e.id);
        break;
    case T::LinesCleared:
        canvas_->removeLines();
        if (board_.connections().empty()) {
            canvas_->removeActiveLine();
            activeFrom_ = -1;
        }
        break;
    case T::WaterTile:
        addWater(e.index);
        break;
    case T::DeadBoardShuffled:
        flyAbout();
        break;
    case T::HintShown:
    case T::Sound:
    case T::StepRun:
        break;
    }
}

void PlayingFieldView::addWater(int index) {
    const BoardRecord& water = board_.record(index);
    QString direction;
    switch (water.direction) {
    case 't':
        direction = QStringLiteral("top");
        break;
    case 'b':
        direction = QStringLiteral("bottom");
        break;
    case 'l':
        direction = QStringLiteral("left");
        break;
    case 'r':
        direction = QStringLiteral("right");
        break;
    default:
        break;
    }
    const int pitch = board_.pitch();
    bg_->addWaterblock(water.col * pitch, water.row * pitch, board_.size() + board_.padding(),
                       PlayingField::COLOR_WATERBLOCK, direction);
}

void PlayingFieldView::viewsMoved(std::span<const BoardEvent::Moved> moved, BoardEvent::Motion motion) {
    for (const BoardEvent::Moved& m : moved)
        moveView(m.index, m.id, motion);
}

void PlayingFieldView::moveView(int index, int id, BoardEvent::Motion motion) {
    Block* view = canvas_->getBlockElement(id);
    if (!view) return;
    const BoardRecord& r = board_.record(index);
    const double x = r.col * board_.pitch(), y = r.row * board_.pitch();
    const QPointF from(view->x(), motion == BoardEvent::Motion::Refill
                                      ? canvas_->getRealElementY(REFILL_FROM_Y)
                                      : view->y());
    anim::Juggler::main().removeTweens(view);
    canvas_->moveBlockTo(id, x, y);
    // A portal moves a block at once; gravity and the refill let it glide in.
    if (motion == BoardEvent::Motion::Portal) return;
    const QPointF to = QPointF(view->x(), view->y());
    view->setPosition(from.x(), from.y());
    anim::Juggler::main().tween(view, FALL_SECONDS,
                                {{"x", to.x()}, {"y", to.y()}, {"easing", "easeOutBack"}});
}

// A board without a move: every coloured block flies to the middle, out towards the edge on its
// own side and back to its cell, while the board deals new colours.
void PlayingFieldView::flyAbout() {
    Config* config = Config::getInstance();
    const double scale = config->stageScaleY();
    const QSizeF screen = stage() ? QSizeF(stage()->stageWidth(), stage()->stageHeight())
                                  : QSizeF(config->stageWidth(), config->stageHeight());
    const QPointF middle(screen.width() / 2, screen.height() / 2);
    anim::Juggler& juggler = anim::Juggler::main();
    for (int index = 0; index < int(board_.blocks().size()); ++index) {
        const BoardRecord& r = board_.record(index);
        if (r.kind != RecordKind::Default || !r.live()) continue;
        Block* view = canvas_->getBlockElement(r.id);
        if (!view) continue;
        const QPointF home = QPointF(view->x(), view->y());
        const QPointF onStage = canvas_->localToGlobal(home);
        // One draw after the other: the order of two draws in one call's arguments is the
        // compiler's choice, and the same seed must scatter the same way on every build.
        const double offsetY = config->randomRange(-15, 15) * scale;
        const double offsetX = config->randomRange(-15, 15) * scale;
        const QPointF centre = canvas_->globalToLocal(middle + QPointF(offsetX, offsetY));
        const double inX = config->randomRange(0, int(120 * scale));
        const double inY = config->randomRange(int(200 * scale), int(650 * scale));
        const QPointF edge =
            canvas_->globalToLocal(QPointF(onStage.x() < middle.x() ? inX : screen.width() - inX,
                                           onStage.y() < middle.y() ? inY : screen.height() - inY));
        juggler.removeTweens(view);
        auto* in = new anim::Tween(view, 0.3, QStringLiteral("linear"));
        in->moveTo(centre.x(), centre.y());
        auto* out = new anim::Tween(view, 0.4, QStringLiteral("easeOutBack"));
        out->moveTo(edge.x(), edge.y());
        out->setDelay(0.3);
        auto* back = new anim::Tween(view, 0.6, QStringLiteral("easeInBack"));
        back->moveTo(home.x(), home.y());
        back->setDelay(0.8);
        juggler.add(in);
        juggler.add(out);
        juggler.add(back);
    }
}

void PlayingFieldView::startBlockHighlightAnimation() {
    highlightTimer_.start(
        HIGHLIGHT_STEP_MS, [this] { placeBlocks(true); }, true);
}

void PlayingFieldView::stopBlockHighlightAnimation() {
    if (!highlightTimer_.active()) return;
    highlightTimer_.stop();
    placeBlocks(false);
}

void PlayingFieldView::placeBlocks(bool jitter) {
    Config* config = Config::getInstance();
    const int pitch = board_.pitch();
    for (const BoardRecord& r : board_.blocks()) {
        if (r.kind != RecordKind::Default || !r.live()) continue;
        // One draw after the other, x first: the order of two draws in one call's arguments is the
        // compiler's choice.
        const int dx = jitter ? config->randomRange(-1, 1) : 0;
        const int dy = jitter ? config->randomRange(-1, 1) : 0;
        canvas_->moveBlockTo(r.id, r.col * pitch + dx, r.row * pitch + dy);
    }
}
