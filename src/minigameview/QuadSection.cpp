/*
 * Draws the swept part of a rectangle from a triangle fan. rebuild() turns ratio, size and
 * direction into vertices and indices, with setVertex() mirroring points and filling texture
 * coordinates and cutPoint() finding where the hand crosses the outline. Changes of ratio,
 * direction or texture go through rebuild(), while a new colour needs just a redraw. render() uses
 * the finished mesh as a clip path and paints the texture or the plain colour through it.
 */
#include "minigameview/QuadSection.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {
// The ratio at which a clockwise sweep from 12 o'clock reaches each outline point of a square.
constexpr std::array<double, 6> kSliceRatio = {0, 0.125, 0.375, 0.625, 0.875, 1};
} // namespace

QuadSection::QuadSection(double width, double height, QRgb color)
    : width_(width), height_(height), color_(color & 0xFFFFFF) {
    // The outline runs clockwise from 12 o'clock back to it, so the top edge is split in two.
    // rebuild() reads these points, so they must be set before it is called.
    slices_ = {QPointF(width / 2, 0), QPointF(width, 0), QPointF(width, height),
               QPointF(0, height),    QPointF(0, 0),     QPointF(width / 2, 0)};
    vertices_.reserve(MAX_VERTICES);
    indices_.reserve(MAX_INDICES);
    rebuild();
}

QuadSection* QuadSection::fromTexture(display::TexturePtr texture) {
    // The size is read before the texture is moved away; a null texture gives a 0 by 0 section,
    // which draws nothing.
    auto* section = new QuadSection(texture ? texture->width() : 0, texture ? texture->height() : 0);
    section->setTexture(std::move(texture));
    return section;
}

void QuadSection::setRatio(double ratio) {
    if (ratio == ratio_) return;
    ratio_ = ratio;
    rebuild();
}

void QuadSection::setClockwise(bool clockwise) {
    if (clockwise == clockwise_) return;
    clockwise_ = clockwise;
    rebuild();
}

void QuadSection::setColor(QRgb color) {
    color_ = color & 0xFFFFFF;
    setRequiresRedraw();
}

void QuadSection::setTexture(display::TexturePtr texture) {
    texture_ = std::move(texture);
    rebuild();
}

// For 100 by 100 at ratio 0.25 the angle is 0: the first triangle reaches the corner (100, 0) in
// full, the second is cut at (100, 50), leaving 4 vertices and 6 indices. A ratio above 1 never
// meets a cut and gives the whole rectangle.
void QuadSection::rebuild() {
    ++rebuilds_;
    vertices_.clear();
    indices_.clear();
    setRequiresRedraw();
    // Not above 0 (NaN included): nothing is drawn.
    if (!(ratio_ > 0) || width_ <= 0 || height_ <= 0) return;
    const double angle = ratio_ * 2 * std::numbers::pi - std::numbers::pi / 2;
    vertices_.resize(1);
    setVertex(0, QPointF(width_ / 2, height_ / 2));
    for (int i = 1; i <= 5; ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
        vertices_.resize(std::size_t(i + 2));
        setVertex(i, slices_[std::size_t(i - 1)]);
        if (ratio_ <= kSliceRatio[std::size_t(i)]) {
            // The corner stands in when cutPoint() finds no crossing and leaves its output
            // untouched.
            QPointF cut = slices_[std::size_t(i)];
            cutPoint(slices_[std::size_t(i - 1)], slices_[std::size_t(i)], angle, cut);
            setVertex(i + 1, cut);
            return;
        }
        setVertex(i + 1, slices_[std::size_t(i)]);
    }
}

void QuadSection::setVertex(int k, QPointF point) {
    // Counterclockwise is the clockwise figure mirrored about the vertical centre line.
    if (!clockwise_) point.setX(width_ - point.x());
    Vertex& v = vertices_[std::size_t(k)];
    v.position = point;
    v.uv = QPointF(point.x() / width_, point.y() / height_);
}

// Solves centre + t * (cos, sin) for the line through a and b; den is 0 when the two are parallel.
bool QuadSection::cutPoint(QPointF a, QPointF b, double angle, QPointF& out) const {
    if (a == b) return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double den = std::sin(angle) * dx - std::cos(angle) * dy;
    if (den == 0) return false;
    const double cx = width_ / 2, cy = height_ / 2;
    const double t = (dy * (cx - a.x()) - dx * (cy - a.y())) / den;
    out = QPointF(cx + t * std::cos(angle), cy + t * std::sin(angle));
    return true;
}

void QuadSection::render(QPainter& painter) {
    if (indices_.empty()) return;
    QPainterPath fan;
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        QPolygonF triangle;
        for (std::size_t k = 0; k < 3; ++k)
            triangle << vertices_[std::size_t(indices_[i + k])].position;
        fan.addPolygon(triangle);
        fan.closeSubpath();
    }
    fan.setFillRule(Qt::WindingFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(fan, Qt::IntersectClip);
    if (texture_) {
        QImage picture = texture_->toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (color_ != 0xFFFFFF) {
            // The texture multiplied by the vertex colour.
            QPainter tint(&picture);
            tint.setCompositionMode(QPainter::CompositionMode_Multiply);
            tint.fillRect(picture.rect(), QColor::fromRgb(color_));
            // Multiply paints the plain colour where the picture is transparent, so the original
            // alpha is applied again to cut that away.
            tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tint.drawImage(0, 0, texture_->toImage());
        }
        painter.drawImage(QRectF(0, 0, width_, height_), picture);
    } else {
        painter.fillPath(fan, QColor::fromRgb(color_));
    }
    painter.restore();
}

double QuadSection::animProperty(const QString& name) const {
    if (name == QLatin1String("ratio")) return ratio_;
    return DisplayObject::animProperty(name);
}

void QuadSection::setAnimProperty(const QString& name, double value) {
    if (name == QLatin1String("ratio")) return setRatio(value);
    DisplayObject::setAnimProperty(name, value);
}
