#pragma once
// A pie section of a rectangle: the part that a hand sweeping from 12 o'clock around the centre
// has passed after the fraction `ratio` of a full turn, clockwise unless told otherwise. With a
// texture it shows that part of the texture, so a ring becomes a radial progress indicator.
//
// It is a small mesh: a fan of at most 5 triangles around the centre over at most 7 vertices,
// kept in lists that are sized for that once, so the ratio can change every frame.
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

#include <QColor>
#include <array>
#include <vector>

class QuadSection : public display::DisplayObject {
public:
    struct Vertex {
        QPointF position;
        QPointF uv; // texture coordinates, 0..1 over the rectangle (within the texture's region)
    };
    static constexpr int MAX_VERTICES = 7;
    static constexpr int MAX_INDICES = 15;

    QuadSection(double width, double height, QRgb color = 0xFFFFFF);
    static QuadSection* fromTexture(display::TexturePtr texture);

    double ratio() const { return ratio_; }
    void setRatio(double ratio);
    bool clockwise() const { return clockwise_; }
    void setClockwise(bool clockwise);
    QRgb color() const { return color_; }
    void setColor(QRgb color);
    void setTexture(display::TexturePtr texture);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // How often the mesh was rebuilt (a same-value write rebuilds nothing).
    int rebuilds() const { return rebuilds_; }

    QRectF localBounds() const override { return QRectF(0, 0, width_, height_); }
    void render(QPainter& painter) override;
    double animProperty(const QString& name) const override;
    void setAnimProperty(const QString& name, double value) override;

private:
    void rebuild();
    void setVertex(int k, QPointF point);
    bool cutPoint(QPointF a, QPointF b, double angle, QPointF& out) const;

    double width_, height_;
    QRgb color_;
    double ratio_ = 1;
    bool clockwise_ = true;
    display::TexturePtr texture_;
    std::array<QPointF, 6> slices_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int rebuilds_ = 0;
};
