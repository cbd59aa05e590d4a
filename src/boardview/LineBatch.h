#pragma once
// Every chain line of a board in one display object: bands of one colour each, painted in list
// order (a later one over an earlier one) in one pass.
#include "platform/display/DisplayObject.h"

#include <QColor>
#include <QPolygonF>
#include <vector>

class LineBatch : public display::DisplayObject {
public:
    struct Band {
        QPolygonF polygon;
        QColor color;
    };

    void set(std::vector<Band> bands);
    const std::vector<Band>& bands() const { return bands_; }

    QRectF localBounds() const override;
    DisplayObject* hitTest(QPointF) override { return nullptr; }
    void render(QPainter& painter) override;

private:
    std::vector<Band> bands_;
};
