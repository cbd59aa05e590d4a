#include "platform/display/Image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace display {

Image::Image(TexturePtr texture) : texture_(std::move(texture)) {
    if (texture_) scale9_ = texture_->scale9Grid();
    readjustSize();
}

void Image::setTexture(TexturePtr texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    if (texture_ && !texture_->scale9Grid().isEmpty()) scale9_ = texture_->scale9Grid();
    tintedFor_ = nullptr;
    tinted_ = QImage();
    setRequiresRedraw();
}

void Image::readjustSize(double width, double height) {
    w_ = width >= 0 ? width : (texture_ ? texture_->width() : 0);
    h_ = height >= 0 ? height : (texture_ ? texture_->height() : 0);
    setRequiresRedraw();
}

void Image::setScale9Grid(const QRectF& grid) {
    scale9_ = grid;
    setRequiresRedraw();
}

void Image::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    tintedFor_ = nullptr;
    tinted_ = QImage();
    setRequiresRedraw();
}

void Image::setSmoothing(bool on) {
    if (on == smoothing_) return;
    smoothing_ = on;
    setRequiresRedraw();
}

const QImage& Image::sourceImage(const Texture& texture) {
    if (color_ == Qt::white) return texture.image();
    if (tintedFor_ != &texture) {
        tinted_ = texture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const uint r = color_.red(), g = color_.green(), b = color_.blue(), a = color_.alpha();
        for (int y = 0; y < tinted_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(tinted_.scanLine(y));
            for (int x = 0; x < tinted_.width(); ++x) {
                const QRgb p = line[x];
                // Premultiplied: scaling every channel, alpha too, keeps the pixel valid.
                line[x] = qRgba(qRed(p) * r * a / 65025, qGreen(p) * g * a / 65025, qBlue(p) * b * a / 65025,
                                qAlpha(p) * a / 255);
            }
        }
        tintedFor_ = &texture;
    }
    return tinted_;
}

void Image::drawTexture(QPainter& painter, const Texture& texture, const QRectF& target) {
    const QImage& img = sourceImage(texture);
    const QRectF src = (&img == &texture.image()) ? QRectF(texture.region()) : QRectF(img.rect());
    const double ax = std::max(std::abs(scaleX()), 1e-6), ay = std::max(std::abs(scaleY()), 1e-6);
    // Scaled or sliced, the texture is filtered over every pixel it covers on each frame; drawn
    // once at its size on screen, a frame only blends it. Worth it while the transform is a plain
    // scale (no rotation or mirror) and the copy stays small.
    const QTransform world = painter.worldTransform();
    if (world.type() <= QTransform::TxScale && world.m11() > 0 && world.m22() > 0) {
        const QRectF onScreen = world.mapRect(target);
        const QSize size(qRound(onScreen.width()), qRound(onScreen.height()));
        const bool plainCopy = scale9_.isEmpty() && size == src.size().toSize();
        if (!plainCopy && !size.isEmpty() && qint64(size.width()) * size.height() <= kMaxScreenCopyPixels) {
            const ScreenCopyKey key{img.cacheKey(), src, size, scale9_, QSizeF(ax, ay), smoothing_};
            // An animation changes the key every frame; copy only what held still for a frame.
            const bool steady = key == screenCopyKey_ || key == lastDrawnKey_;
            lastDrawnKey_ = key;
            if (steady && key != screenCopyKey_) {
                screenCopy_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
                screenCopy_.fill(Qt::transparent);
                QPainter copy(&screenCopy_);
                copy.scale(size.width() / target.width(), size.height() / target.height());
                copy.translate(-target.topLeft());
                paintTexture(copy, img, src, target, ax, ay);
                screenCopyKey_ = key;
            }
            if (steady) {
                painter.setWorldTransform(QTransform());
                painter.drawImage(QPointF(qRound(onScreen.x()), qRound(onScreen.y())), screenCopy_);
                painter.setWorldTransform(world);
                return;
            }
        }
    }
    paintTexture(painter, img, src, target, ax, ay);
}

void Image::paintTexture(QPainter& painter, const QImage& img, const QRectF& src, const QRectF& target,
                         double ax, double ay) {
    if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smoothing_)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing_);
    if (scale9_.isEmpty()) {
        painter.drawImage(target, img, src);
        return;
    }
    // Source columns and rows of the nine pieces, in the source image.
    const double sx[4] = {src.left(), src.left() + scale9_.left(), src.left() + scale9_.right(), src.right()};
    const double sy[4] = {src.top(), src.top() + scale9_.top(), src.top() + scale9_.bottom(), src.bottom()};
    // Corners keep their texture size on screen: ax and ay undo this object's own scale.
    double left = (sx[1] - sx[0]) / ax, right = (sx[3] - sx[2]) / ax;
    double top = (sy[1] - sy[0]) / ay, bottom = (sy[3] - sy[2]) / ay;
    // Too small for its corners: shrink them in proportion.
    if (left + right > target.width() && left + right > 0) {
        const double k = target.width() / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > target.height() && top + bottom > 0) {
        const double k = target.height() / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const double tx[4] = {target.left(), target.left() + left, target.right() - right, target.right()};
    const double ty[4] = {target.top(), target.top() + top, target.bottom() - bottom, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        if (ty[row + 1] <= ty[row] || sy[row + 1] <= sy[row]) continue;
        for (int col = 0; col < 3; ++col) {
            if (tx[col + 1] <= tx[col] || sx[col + 1] <= sx[col]) continue;
            painter.drawImage(QRectF(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]), img,
                              QRectF(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]));
        }
    }
}

void Image::render(QPainter& painter) {
    if (texture_) drawTexture(painter, *texture_, QRectF(0, 0, w_, h_));
}

bool Image::coversOpaquely(const QTransform& toDevice, const QRectF& area) const {
    // A subclass (a film, a scrolling picture) paints in its own way.
    if (typeid(*this) != typeid(Image) || !texture_ || color_.alpha() < 255) return false;
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) return false;
    // Edges on whole pixels: a fractional edge is blended with what lies under it.
    const QRectF box = toDevice.mapRect(QRectF(0, 0, w_, h_));
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(box.left()) || !whole(box.top()) || !whole(box.right()) || !whole(box.bottom())) return false;
    return box.contains(area) && texture_->isOpaque();
}

void Image::dispose() {
    texture_.reset();
    dropDrawingCaches();
    DisplayObject::dispose();
}

void Image::dropDrawingCaches() {
    tinted_ = QImage();
    tintedFor_ = nullptr;
    screenCopy_ = QImage();
    screenCopyKey_ = {};
    lastDrawnKey_ = {};
}

} // namespace display
