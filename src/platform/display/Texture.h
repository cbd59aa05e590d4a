#pragma once
// A texture is a region of a shared image: a whole baked picture, or one frame of an atlas.
// Atlases are what the asset baker writes: NAME.png beside NAME.json, the JSON being
//   {"image": "NAME.png", "frames": {"region": {"x": 0, "y": 0, "w": 64, "h": 64,
//                                                "scale9": [l, t, w, h]}}}
// where "scale9" (optional) is the stretchable centre of a nine-slice region, in region pixels.
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

namespace display {

class Texture {
public:
    Texture(std::shared_ptr<const QImage> image, QRect region, QString name = QString());

    static std::shared_ptr<Texture> fromImage(const QImage& image, const QString& name = QString());
    // Loads a picture file (PNG, JPEG, SVG rendered at its own size); null when it cannot be read.
    static std::shared_ptr<Texture> load(const QString& path);

    const QImage& image() const { return *image_; }
    std::shared_ptr<const QImage> sharedImage() const { return image_; }
    // How many textures share the pixels: an atlas's regions share one page.
    long pixelOwners() const { return image_.use_count(); }
    QRect region() const { return region_; }
    int width() const { return region_.width(); }
    int height() const { return region_.height(); }
    QString name() const { return name_; }
    // The nine-slice centre in region pixels; empty when the texture is not a nine-slice.
    QRect scale9Grid() const { return scale9_; }
    void setScale9Grid(QRect grid) { scale9_ = grid; }
    // A standalone copy of the region's pixels.
    QImage toImage() const { return image_->copy(region_); }
    // Whether every pixel of the region is fully opaque; read once, on the first question.
    bool isOpaque() const;

private:
    std::shared_ptr<const QImage> image_;
    QRect region_;
    QString name_;
    QRect scale9_;
    mutable std::optional<bool> opaque_;
};

using TexturePtr = std::shared_ptr<Texture>;

class TextureAtlas {
public:
    // Reads NAME.json and the size of the picture it names; nullopt (with *error set) when either
    // is broken. The picture's pixels are read on the first texture asked for.
    static std::optional<TextureAtlas> load(const QString& jsonPath, QString* error = nullptr);

    QString name() const { return name_; }
    // In name order (frame sequences are numbered by name).
    QStringList names() const;
    bool contains(const QString& region) const { return frames_.contains(region); }
    // The region's texture, null for a name the atlas lacks or a picture that can no longer be
    // read. The pixels live as long as a texture of the atlas does: an atlas no view shows holds
    // only its regions' places, and the next texture asked for reads the picture again.
    TexturePtr texture(const QString& region) const;
    // Whether the picture's pixels are in memory now.
    bool isResident() const { return !image_.expired(); }

private:
    struct Frame {
        QRect region;
        QRect scale9;
    };
    std::shared_ptr<const QImage> pixels() const;

    QString name_;
    QString imagePath_;
    QHash<QString, Frame> frames_;
    // Weak: the textures handed out own the pixels, and a texture asked for twice while shown is
    // the same object.
    mutable std::weak_ptr<const QImage> image_;
    mutable QHash<QString, std::weak_ptr<Texture>> live_;
};

} // namespace display
