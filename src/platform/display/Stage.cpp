#include "platform/display/Stage.h"

#include "platform/display/StageWindow.h"
#include "platform/display/TouchEvent.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QScreen>
#include <QVariantMap>

namespace display {

namespace {
// A second tap within this time and distance of the first counts as a double tap.
constexpr qint64 MULTI_TAP_MS = 300;
constexpr double MULTI_TAP_DISTANCE = 25;

void collectFrameListeners(DisplayObject* obj, std::vector<QPointer<DisplayObject>>& out) {
    if (obj->hasEventListener(DisplayObject::ENTER_FRAME)) out.emplace_back(obj);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj))
        for (DisplayObject* child : c->children())
            collectFrameListeners(child, out);
}
} // namespace

Stage::Stage(QSize size) : size_(size) {
    setStageFlag(true);
}

Stage::~Stage() {
    stop();
    // The children must no longer see a stage, but they go while it still stands whole: a
    // focused input that is dropped hands back the stage's input method, which lives here.
    setStageFlag(false);
    deleteChildren();
    window_.reset();
}

void Stage::setRootObject(DisplayObject* root) {
    if (root == root_) return;
    if (root_) root_->removeFromParent(true);
    root_ = root;
    if (root) addChildAt(root, 0);
}

void Stage::setSize(QSize size) {
    if (size == size_ || size.isEmpty()) return;
    size_ = size;
    markDirty();
    dispatchEventWith(RESIZE, false, QVariantMap{{"width", size.width()}, {"height", size.height()}});
}

void Stage::setColor(const QColor& color) {
    color_ = color;
    markDirty();
}

QSize Stage::phoneWindowSize() {
    // The design's portrait shape, as tall as most of the screen allows.
    QSize size(640, 1136);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int maxHeight = screen->availableGeometry().height() * 9 / 10;
        if (maxHeight > 0 && maxHeight < size.height()) size = QSize(640 * maxHeight / 1136, maxHeight);
    }
    return size;
}

void Stage::showWindow(QSize windowSize) {
    if (!window_) window_ = std::make_unique<StageWindow>(*this);
    if (windowSize.isEmpty()) windowSize = phoneWindowSize();
    window_->resize(windowSize);
    window_->show();
    markDirty();
}

QWindow* Stage::window() const {
    return window_.get();
}

void Stage::start() {
    if (frameTimer_.active()) return;
    lastFrameAt_ = timekeeping::Clock::instance().elapsed();
    frameTimer_.start(
        FRAME_MS, [this] { advanceFrame(); }, true);
}

void Stage::stop() {
    if (!frameTimer_.active()) return;
    frameTimer_.stop();
}

void Stage::advanceFrame() {
    const qint64 now = timekeeping::Clock::instance().elapsed();
    const double passed = lastFrameAt_ < 0 ? 0.0 : double(now - lastFrameAt_);
    lastFrameAt_ = now;
    ++frameCount_;
    dispatchEnterFrame(passed);
    if (!dirty_) return;
    if (window_ && window_->isExposed()) {
        window_->update();
    } else {
        renderToImage();
    }
}

void Stage::dispatchEnterFrame(double passedMs) {
    WalkGuard guard;
    std::vector<QPointer<DisplayObject>> listeners;
    collectFrameListeners(this, listeners);
    const QVariant data(passedMs);
    for (auto& obj : listeners)
        if (obj && obj->stage() == this) obj->dispatchEventWith(ENTER_FRAME, false, data);
}

QImage Stage::renderToImage() {
    if (frame_.size() != size_) {
        frame_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
        dirty_ = true;
    }
    if (dirty_ || window_) {
        QPainter painter(&frame_);
        paint(painter);
    }
    return frame_;
}

bool Stage::saveScreenshot(const QString& path) {
    return renderToImage().save(path);
}

void Stage::paint(QPainter& painter) {
    QElapsedTimer timer; // measures the paint itself, for the frame statistics only
    timer.start();
    dirty_ = false; // a change made while painting shows in the next frame
    // Under a first picture that hides the whole stage (a page's background) the clear would be
    // painted over at once, and on a phone-sized frame it is a tenth of a page's first paint.
    const QRect all(QPoint(0, 0), size_);
    if (!coversOpaquely(painter.worldTransform(), painter.worldTransform().mapRect(QRectF(all)))) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(all, color_);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    {
        WalkGuard guard;
        render(painter);
    }
    lastPaintMs_ = timer.nsecsElapsed() / 1e6;
    ++paintCount_;
}

DisplayObject* Stage::hitTestStage(QPointF stagePos) {
    if (!QRectF(QPointF(0, 0), QSizeF(size_)).contains(stagePos)) return nullptr;
    DisplayObject* hit = hitTest(stagePos);
    return hit == this ? nullptr : hit;
}

void Stage::injectTouch(TouchPhase phase, QPointF stagePos, int touchId) {
    WalkGuard guard;
    const qint64 now = timekeeping::Clock::instance().elapsed();
    auto it = touches_.find(touchId);
    const bool known = it != touches_.end();
    if (!known) {
        if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) return; // never began
        Touch t;
        t.id = touchId;
        t.globalPos = t.previousGlobalPos = t.startGlobalPos = stagePos;
        it = touches_.emplace(touchId, t).first;
    }
    Touch& touch = it->second;
    // A hover that turns into a press starts afresh.
    if (phase == TouchPhase::Began && known && touch.phase == TouchPhase::Hover)
        touch.startGlobalPos = touch.previousGlobalPos = stagePos;
    touch.previousGlobalPos = known ? touch.globalPos : stagePos;
    touch.globalPos = stagePos;
    touch.phase = phase;
    touch.timestamp = now;

    QPointer<DisplayObject> previousTarget = touch.target;
    // Moves and the end go where the touch began, even when it has wandered off.
    if (phase == TouchPhase::Began || phase == TouchPhase::Hover || !known) {
        touch.target = hitTestStage(stagePos);
    }
    if (phase == TouchPhase::Began) {
        touch.startGlobalPos = stagePos;
        const bool again =
            now - lastTapAt_ <= MULTI_TAP_MS && QLineF(lastTapPos_, stagePos).length() <= MULTI_TAP_DISTANCE;
        touch.tapCount = again ? lastTapCount_ + 1 : 1;
        lastTapAt_ = now;
        lastTapPos_ = stagePos;
        lastTapCount_ = touch.tapCount;
    }
    QPointer<DisplayObject> target = touch.target;
    // The object a hover left learns of it: its event holds no touch on it any more.
    if (phase == TouchPhase::Hover && previousTarget && previousTarget != target)
        dispatchTouch(previousTarget, touchId);
    if (target && target->stage() == this) dispatchTouch(target, touchId);
    if (phase == TouchPhase::Ended) touches_.erase(touchId);
}

void Stage::dispatchTouch(DisplayObject* target, int changedId) {
    std::vector<Touch> list;
    for (auto& [id, t] : touches_) {
        list.push_back(t);
        if (id != changedId && list.back().phase != TouchPhase::Hover)
            list.back().phase = TouchPhase::Stationary;
    }
    TouchEvent event(std::move(list));
    target->dispatchEvent(event);
}

void Stage::tap(QPointF stagePos) {
    injectTouch(TouchPhase::Began, stagePos);
    injectTouch(TouchPhase::Ended, stagePos);
}

void Stage::setInputMethodClient(InputMethodClient* client) {
    if (client == inputMethodClient()) return;
    imClient_ = client;
    imOwner_ = dynamic_cast<QObject*>(client);
    // The input method asks the focus object again only when told that it changed.
    updateInputMethod(Qt::ImQueryAll);
}

void Stage::injectInputMethod(const QInputMethodEvent& event) {
    if (InputMethodClient* client = inputMethodClient()) client->inputMethodEvent(event);
}

QVariant Stage::inputMethodQuery(Qt::InputMethodQuery query) const {
    InputMethodClient* client = inputMethodClient();
    if (!client) return query == Qt::ImEnabled ? QVariant(false) : QVariant();
    return client->inputMethodQuery(query);
}

void Stage::updateInputMethod(Qt::InputMethodQueries queries) {
    if (window_ && QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(queries);
}

void Stage::injectWheel(QPointF stagePos, double deltaX, double deltaY) {
    DisplayObject* target = hitTestStage(stagePos);
    if (!target) target = this;
    WalkGuard guard;
    target->dispatchEventWith(WHEEL, true, QVariantMap{{"deltaX", deltaX}, {"deltaY", deltaY}});
}

void Stage::injectKey(int key, const QString& text, bool down, int modifiers) {
    dispatchEventWith(down ? KEY_DOWN : KEY_UP, false,
                      QVariantMap{{"key", key}, {"text", text}, {"modifiers", modifiers}});
}

} // namespace display
