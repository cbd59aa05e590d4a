#include "platform/display/StageWindow.h"

#include "platform/display/Stage.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

namespace display {

StageWindow::StageWindow(Stage& stage) : stage_(stage) {
    setTitle(QStringLiteral(" "));
}

void StageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    stage_.paint(painter);
}

void StageWindow::resizeEvent(QResizeEvent*) {
    stage_.setSize(size());
}

void StageWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    stage_.injectTouch(TouchPhase::Began, event->position());
}

void StageWindow::mouseMoveEvent(QMouseEvent* event) {
    stage_.injectTouch(pressed_ ? TouchPhase::Moved : TouchPhase::Hover, event->position());
}

void StageWindow::wheelEvent(QWheelEvent* event) {
    // Pixel deltas where the device gives them (touchpads), else 40 pixels per notch.
    QPointF delta = event->pixelDelta();
    if (delta.isNull()) delta = QPointF(event->angleDelta()) / 120.0 * 40.0;
    stage_.injectWheel(event->position(), delta.x(), delta.y());
}

void StageWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    stage_.injectTouch(TouchPhase::Ended, event->position());
}

void StageWindow::keyPressEvent(QKeyEvent* event) {
    stage_.injectKey(event->key(), event->text(), true, int(event->modifiers()));
}

void StageWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) stage_.injectKey(event->key(), event->text(), false, int(event->modifiers()));
}

bool StageWindow::event(QEvent* event) {
    // Composed text (accents, other scripts) arrives as input-method commits, not key presses.
    if (event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (!im->commitString().isEmpty()) stage_.injectKey(0, im->commitString(), true, 0);
        event->accept();
        return true;
    }
    if (event->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, stage_.textInputEnabled());
        query->accept();
        return true;
    }
    return QRasterWindow::event(event);
}

} // namespace display
