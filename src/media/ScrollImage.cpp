/*
 * Draws a texture cut off at a movable right edge, which starts at the full width so that the
 * whole image shows until setClipMaskRight moves it.
 */
#include "media/ScrollImage.h"

#include <QPainter>
#include <algorithm>

ScrollImage::ScrollImage(display::TexturePtr texture) : display::Image(std::move(texture)) {
    clipRight_ = textureWidth();
}

double ScrollImage::textureWidth() const {
    return texture() ? double(texture()->width()) : 0;
}

void ScrollImage::setClipMaskRight(double x) {
    if (isDisposed()) return;
    const double clipped = std::clamp(x, 0.0, textureWidth());
    // A bar hears every progress report of the queue, while its share moves far less often.
    if (clipped == clipRight_) return;
    clipRight_ = clipped;
    setRequiresRedraw();
}

void ScrollImage::render(QPainter& painter) {
    const double full = textureWidth();
    // Also keeps the division below from running with a width of 0 when there is no texture.
    if (full <= 0 || clipRight_ <= 0) return;
    const QRectF bounds = localBounds();
    painter.save();
    // With the edge at 50 of 200 texture pixels and bounds 400 wide, 100 units stay visible.
    // Intersecting keeps a clip the painter already has.
    painter.setClipRect(
        QRectF(bounds.left(), bounds.top(), bounds.width() * clipRight_ / full, bounds.height()),
        Qt::IntersectClip);
    display::Image::render(painter);
    painter.restore();
}
