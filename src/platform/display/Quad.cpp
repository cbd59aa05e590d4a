/*
 * Fills a rectangle from the local origin in one colour, with a separate path for rounded corners.
 * The colour is also open to animation as a number; other property names go on to DisplayObject.
 */
#include "platform/display/Quad.h"

#include <QPainter>

namespace display {

Quad::Quad(double width, double height, const QColor& color) : w_(width), h_(height), color_(color) {}

void Quad::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    setRequiresRedraw();
}

void Quad::setCornerRadius(double radius) {
    radius_ = radius;
    setRequiresRedraw();
}

void Quad::setSize(double width, double height) {
    w_ = width;
    h_ = height;
    setRequiresRedraw();
}

void Quad::render(QPainter& painter) {
    if (radius_ <= 0) {
        painter.fillRect(QRectF(0, 0, w_, h_), color_);
        return;
    }
    // Rounded corners look jagged without anti-aliasing, so turn it on just for them.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(0, 0, w_, h_), radius_, radius_);
    // Stage::paint() sets this hint once per paint, so it must be off again for whatever is drawn
    // next.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

double Quad::animProperty(const QString& name) const {
    // The mask drops the alpha byte, so opaque red reads as 0xff0000, or 16711680.
    if (name == QLatin1String("color")) return double(color_.rgb() & 0xffffff);
    return DisplayObject::animProperty(name);
}

void Quad::setAnimProperty(const QString& name, double value) {
    // fromRgb() ignores alpha, so a colour set this way is opaque.
    if (name == QLatin1String("color"))
        setColor(QColor::fromRgb(QRgb(quint32(value) & 0xffffff)));
    else
        DisplayObject::setAnimProperty(name, value);
}

} // namespace display
