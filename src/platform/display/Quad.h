#pragma once
// A filled rectangle of one colour, optionally with rounded corners.
#include "platform/display/DisplayObject.h"

#include <QColor>

namespace display {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, const QColor& color = Qt::white);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    // Sets the unscaled size (width()/height() give the scaled one, as for every object).
    void setSize(double width, double height);

    QRectF localBounds() const override { return QRectF(0, 0, w_, h_); }
    void render(QPainter& painter) override;
    // Adds "color" (0xRRGGBB as a number) to what tweens can read and set.
    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;

private:
    double w_, h_;
    QColor color_;
    double radius_ = 0;
};

} // namespace display
