/*
 * Keeps a list of paths, each with the fill colour of its moment, and paints them in the order
 * they were added. The draw methods build a path and hand it to drawPath, which stores it and asks
 * for a redraw. Shapes added with a transparent fill are neither painted nor hit, yet they still
 * count in localBounds.
 */
#include "platform/display/Canvas.h"

#include <QPainter>

namespace display {

void Canvas::beginFill(const QColor& color) {
    fill_ = color;
}
void Canvas::endFill() {
    fill_ = Qt::transparent;
}

void Canvas::drawRectangle(double x, double y, double width, double height) {
    QPainterPath p;
    p.addRect(x, y, width, height);
    drawPath(p);
}

void Canvas::drawRoundRectangle(double x, double y, double width, double height, double radius) {
    QPainterPath p;
    p.addRoundedRect(x, y, width, height, radius, radius);
    drawPath(p);
}

void Canvas::drawCircle(double x, double y, double radius) {
    QPainterPath p;
    // x and y are the centre here, while drawEllipse takes the top left corner of the enclosing
    // box.
    p.addEllipse(QPointF(x, y), radius, radius);
    drawPath(p);
}

void Canvas::drawEllipse(double x, double y, double width, double height) {
    QPainterPath p;
    p.addEllipse(x, y, width, height);
    drawPath(p);
}

void Canvas::drawPolygon(const QPolygonF& polygon) {
    QPainterPath p;
    p.addPolygon(polygon);
    p.closeSubpath();
    drawPath(p);
}

void Canvas::drawPath(const QPainterPath& path) {
    shapes_.push_back({path, fill_});
    setRequiresRedraw();
}

void Canvas::clear() {
    // The fill colour stays, so shapes drawn next still use it.
    shapes_.clear();
    setRequiresRedraw();
}

QRectF Canvas::localBounds() const {
    QRectF r;
    for (const Shape& s : shapes_)
        r = r.united(s.path.boundingRect());
    return r;
}

DisplayObject* Canvas::hitTest(QPointF localPoint) {
    if (!touchable() || !hasVisibleArea()) return nullptr;
    if (hasMask() && !maskContains(localPoint)) return nullptr;
    for (const Shape& s : shapes_)
        if (s.color.alpha() > 0 && s.path.contains(localPoint)) return this;
    return nullptr;
}

void Canvas::render(QPainter& painter) {
    if (shapes_.empty()) return;
    painter.setRenderHint(QPainter::Antialiasing, true); // curves need it
    painter.setPen(Qt::NoPen);
    for (const Shape& s : shapes_)
        if (s.color.alpha() > 0) painter.fillPath(s.path, s.color);
    // The painter is shared with whatever is drawn next, which finds antialiasing off.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace display
