/*
 * Fits one stage into a window of any size. A single transform, worked out afresh from both sizes
 * at each use, places the painted frame, and its inverse carries mouse and wheel positions back to
 * stage pixels. Screen painting and renderFrame() share one routine, so bars and frame match in
 * both. The stage is held by reference and has to outlive the window; the one piece of state added
 * here is whether the left button is down.
 */
#include "platform/display/StageWindow.h"

#include "platform/display/Stage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace display {

StageWindow::StageWindow(Stage& stage) : stage_(stage) {
    setTitle(QStringLiteral("Vesperine"));
}

// The smaller ratio wins, so the whole frame fits. A 640x1136 stage in a 1000x568 window gives
// min(1.5625, 0.5) = 0.5, a shift of (1000 - 320) / 2 = 340 across and 0 down.
QTransform StageWindow::stageToWindow() const {
    const QSizeF stageSize(stage_.size());
    const QSizeF windowSize(size());
    // An empty size would divide by zero or give a scale of 0, which has no inverse for toStage();
    // the identity keeps both directions usable.
    if (stageSize.isEmpty() || windowSize.isEmpty()) return QTransform();
    const double scale =
        std::min(windowSize.width() / stageSize.width(), windowSize.height() / stageSize.height());
    const double dx = (windowSize.width() - stageSize.width() * scale) / 2;
    const double dy = (windowSize.height() - stageSize.height() * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

// Points on the bars map outside the stage rather than being clamped: with a shift of 340 and
// scale 0.5, window x 0 becomes -680.
QPointF StageWindow::toStage(QPointF windowPos) const {
    return stageToWindow().inverted().map(windowPos);
}

void StageWindow::paintFrame(QPainter& painter) {
    const QTransform transform = stageToWindow();
    const QRectF shown = transform.mapRect(QRectF(QPointF(0, 0), QSizeF(stage_.size())));
    // The bars: whatever of the window the frame leaves free.
    const QRegion bars = QRegion(QRect(QPoint(0, 0), size())) - QRegion(shown.toAlignedRect());
    for (const QRect& bar : bars)
        painter.fillRect(bar, Qt::black);
    // The clip comes before the transform because it is given in window pixels; set afterwards it
    // would be scaled and shifted twice. It keeps objects reaching past the stage's edge off the
    // bars.
    painter.setClipRect(shown);
    painter.setTransform(transform);
    stage_.paint(painter);
}

void StageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
}

QImage StageWindow::renderFrame() {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintFrame(painter);
    return image;
}

void StageWindow::resizeEvent(QResizeEvent*) {
    stage_.markDirty();
    update();
    // The caret sits elsewhere in the window now.
    if (stage_.inputMethodClient()) stage_.updateInputMethod(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

void StageWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    stage_.injectTouch(TouchPhase::Began, toStage(event->position()));
}

void StageWindow::mouseMoveEvent(QMouseEvent* event) {
    stage_.injectTouch(pressed_ ? TouchPhase::Moved : TouchPhase::Hover, toStage(event->position()));
}

void StageWindow::wheelEvent(QWheelEvent* event) {
    // Pixel deltas where the device gives them (touchpads), else 40 pixels per notch; both in
    // window pixels, so they shrink or grow with the frame.
    QPointF delta = event->pixelDelta();
    // One notch is 120 angle units, so it gives 40 window pixels, and 80 stage pixels at scale
    // 0.5.
    if (delta.isNull()) delta = QPointF(event->angleDelta()) / 120.0 * 40.0;
    const double scale = stageToWindow().m11();
    if (scale > 0) delta /= scale;
    stage_.injectWheel(toStage(event->position()), delta.x(), delta.y());
}

void StageWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press seen here, so the stage gets no Ended without its Began.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    stage_.injectTouch(TouchPhase::Ended, toStage(event->position()));
}

void StageWindow::keyPressEvent(QKeyEvent* event) {
    stage_.injectKey(event->key(), event->text(), true, int(event->modifiers()));
}

void StageWindow::keyReleaseEvent(QKeyEvent* event) {
    // A held key may repeat its release as well as its press; only the final release is passed on.
    if (!event->isAutoRepeat()) stage_.injectKey(event->key(), event->text(), false, int(event->modifiers()));
}

void StageWindow::answerInputMethodQuery(QInputMethodQueryEvent& query) const {
    const QTransform transform = stageToWindow();
    // The event can ask several things at once, one per bit. Each is answered alone, and
    // rectangles go from stage to window pixels on the way.
    for (int bit = 0; bit < 32; ++bit) {
        const auto q = Qt::InputMethodQuery(1u << bit);
        if (!(query.queries() & q)) continue;
        QVariant value = stage_.inputMethodQuery(q);
        if (value.typeId() == QMetaType::QRectF)
            value = transform.mapRect(value.toRectF());
        else if (value.typeId() == QMetaType::QRect)
            value = transform.mapRect(QRectF(value.toRect()));
        query.setValue(q, value);
    }
}

bool StageWindow::event(QEvent* event) {
    // Composed text (accents, other scripts) arrives from the input method, not as key presses.
    if (event->type() == QEvent::InputMethod) {
        stage_.injectInputMethod(*static_cast<QInputMethodEvent*>(event));
        event->accept();
        return true;
    }
    if (event->type() == QEvent::InputMethodQuery) {
        answerInputMethodQuery(*static_cast<QInputMethodQueryEvent*>(event));
        event->accept();
        return true;
    }
    return QRasterWindow::event(event);
}

} // namespace display
