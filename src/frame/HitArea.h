#pragma once
// An invisible rectangle that takes touches: the hit areas of buttons, tabs and rows. The
// display tree never hits a fully transparent object, so a hit area is drawn as nothing instead.
#include "platform/display/DisplayObject.h"

class HitArea : public display::DisplayObject {
public:
    HitArea(double width = 0, double height = 0) : w_(width), h_(height) {}

    void setSize(double width, double height) {
        w_ = width;
        h_ = height;
        setRequiresRedraw();
    }

    QRectF localBounds() const override { return QRectF(0, 0, w_, h_); }
    void render(QPainter&) override {}

private:
    double w_, h_;
};
