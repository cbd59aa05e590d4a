#pragma once
// An image that shows its texture only up to a clip edge: the fill of the download bars. The edge
// is in the texture's own pixels, so a bar drawn at any size is filled by the same share.
#include "platform/display/Image.h"

class ScrollImage : public display::Image {
public:
    explicit ScrollImage(display::TexturePtr texture);

    double clipMaskRight() const { return clipRight_; }
    // Moves the right edge of the part shown to x (texture pixels); the part is cut, not squeezed.
    void setClipMaskRight(double x);

    void render(QPainter& painter) override;

private:
    double textureWidth() const;
    double clipRight_ = 0;
};
