#pragma once
// Filled shapes drawn in code (circles, rectangles, polygons): the badges, dots and bars that
// need no texture. Each shape takes the fill colour current when it is added.
#include "platform/display/DisplayObject.h"

#include <QColor>
#include <QPainterPath>
#include <vector>

namespace display {

class Canvas : public DisplayObject {
public:
    Canvas() = default;

    void beginFill(const QColor& color);
    void endFill(); // back to transparent: shapes added now are not drawn
    void drawRectangle(double x, double y, double width, double height);
    void drawRoundRectangle(double x, double y, double width, double height, double radius);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawPolygon(const QPolygonF& polygon);
    void drawPath(const QPainterPath& path);
    void clear();

    QRectF localBounds() const override;
    DisplayObject* hitTest(QPointF localPoint) override;
    void render(QPainter& painter) override;

private:
    struct Shape {
        QPainterPath path;
        QColor color;
    };
    std::vector<Shape> shapes_;
    QColor fill_ = Qt::transparent;
};

} // namespace display
