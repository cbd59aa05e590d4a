#pragma once
// A texture on screen. Its size starts as the texture's; setting width/height scales it like
// any object. With a nine-slice grid (from the texture, or set here) the corners keep their
// texture size on screen at any scale and only the edges and the centre stretch.
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

#include <QColor>
#include <QImage>

namespace display {

class Image : public DisplayObject {
public:
    explicit Image(TexturePtr texture);

    TexturePtr texture() const { return texture_; }
    // Keeps the image's size; call readjustSize() to take the new texture's own size.
    void setTexture(TexturePtr texture);
    // Sets the unscaled size: the texture's own size, or the given one where >= 0.
    void readjustSize(double width = -1, double height = -1);

    // The stretchable centre in texture pixels; empty for a plain image.
    QRectF scale9Grid() const { return scale9_; }
    void setScale9Grid(const QRectF& grid);

    // Multiplies the texture's colours; white leaves them as they are.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // Smooth (bilinear) scaling; off gives hard pixels.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);

    QRectF localBounds() const override { return QRectF(0, 0, w_, h_); }
    void render(QPainter& painter) override;
    // A plain image of an opaque texture whose box lies on whole pixels around area.
    bool coversOpaquely(const QTransform& toDevice, const QRectF& area) const override;
    void dispose() override;
    void dropDrawingCaches() override;

protected:
    // Draws texture over target (in local space); shared by MovieClip frames.
    void drawTexture(QPainter& painter, const Texture& texture, const QRectF& target);

private:
    const QImage& sourceImage(const Texture& texture);
    void paintTexture(QPainter& painter, const QImage& img, const QRectF& src, const QRectF& target,
                      double ax, double ay);
    // What the copy at screen size was drawn from; any change draws it again.
    struct ScreenCopyKey {
        qint64 image = 0;
        QRectF source;
        QSize size;
        QRectF grid;
        QSizeF ownScale;
        bool smooth = true;
        bool operator==(const ScreenCopyKey&) const = default;
    };
    // A quarter of a 640 by 1136 screen: bubbles, pictures and bars, not whole backgrounds.
    static constexpr qint64 kMaxScreenCopyPixels = 640 * 1136 / 4;
    TexturePtr texture_;
    double w_ = 0, h_ = 0;
    QRectF scale9_;
    QColor color_ = Qt::white;
    bool smoothing_ = true;
    // The tinted copy of the texture's region, made once per colour and texture.
    QImage tinted_;
    const Texture* tintedFor_ = nullptr;
    QImage screenCopy_;
    ScreenCopyKey screenCopyKey_;
    ScreenCopyKey lastDrawnKey_;
};

} // namespace display
