#include "boardview/LineBatch.h"

#include <QPainter>

void LineBatch::set(std::vector<Band> bands) {
    bands_ = std::move(bands);
    setRequiresRedraw();
}

QRectF LineBatch::localBounds() const {
    QRectF box;
    for (const Band& band : bands_)
        box = box.united(band.polygon.boundingRect());
    return box;
}

void LineBatch::render(QPainter& painter) {
    if (bands_.empty()) return;
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Band& band : bands_) {
        painter.setBrush(band.color);
        painter.drawPolygon(band.polygon);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}
