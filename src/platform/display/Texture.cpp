/*
 * Loads pictures and atlases and hands out textures that share their pixels. Both loading paths
 * convert to premultiplied ARGB32, the one format with alpha that isOpaque() scans. An atlas
 * checks its frames against the size in the picture's header at load, and texture() decodes the
 * pixels when first needed. Textures own the image while the atlas holds only weak pointers, so
 * the picture is freed once its last holder lets go.
 */
#include "platform/display/Texture.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace display {

// A null region stands for the whole picture.
Texture::Texture(std::shared_ptr<const QImage> image, QRect region, QString name)
    : image_(std::move(image)), region_(region), name_(std::move(name)) {
    if (region_.isNull() && image_) region_ = image_->rect();
}

TexturePtr Texture::fromImage(const QImage& image, const QString& name) {
    if (image.isNull()) return nullptr;
    auto shared = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    auto texture = std::make_shared<Texture>(shared, shared->rect(), name);
    // The source image is asked, since the converted copy has an alpha channel whatever it was
    // made from.
    if (!image.hasAlphaChannel()) texture->opaque_ = true; // known now: no scan at the first paint
    return texture;
}

// The answer is kept for good, which holds because the pixels are const and the region never
// changes. An empty region, or a format with alpha other than the one scanned, counts as not
// opaque.
bool Texture::isOpaque() const {
    if (opaque_) return *opaque_;
    bool opaque = !image_->hasAlphaChannel();
    if (!opaque && image_->format() == QImage::Format_ARGB32_Premultiplied) {
        opaque = !region_.isEmpty();
        for (int y = region_.top(); opaque && y <= region_.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image_->constScanLine(y));
            for (int x = region_.left(); x <= region_.right(); ++x)
                if (qAlpha(line[x]) != 255) {
                    // The break leaves only this row; the outer loop stops because its condition
                    // tests the flag too.
                    opaque = false;
                    break;
                }
        }
    }
    opaque_ = opaque;
    return opaque;
}

TexturePtr Texture::load(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return fromImage(image, QFileInfo(path).completeBaseName());
}

namespace {
std::shared_ptr<const QImage> readAtlasPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(logPlatform).noquote()
            << "TextureAtlas: the picture" << path << "cannot be read:" << reader.errorString();
        return nullptr;
    }
    return std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
} // namespace

// One bad frame rejects the whole atlas, so a loaded one has only regions that lie inside the
// picture as measured here.
std::optional<TextureAtlas> TextureAtlas::load(const QString& jsonPath, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<TextureAtlas> {
        if (error) *error = jsonPath + QStringLiteral(": ") + why;
        return std::nullopt;
    };
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot be read"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) return fail(QStringLiteral("not a JSON object (") + parseError.errorString() + ")");
    const QJsonObject root = doc.object();
    // The picture's name is taken relative to the JSON file's folder, not the working directory.
    const QString imagePath = QFileInfo(jsonPath).dir().filePath(root.value("image").toString());
    // The header gives the size the frames are checked against; the pixels wait for their use.
    QImageReader reader(imagePath);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        return fail(QStringLiteral("its picture cannot be read: ") + imagePath);
    const QRect bounds(QPoint(0, 0), size);

    TextureAtlas atlas;
    atlas.name_ = QFileInfo(jsonPath).completeBaseName();
    atlas.imagePath_ = imagePath;
    const QJsonObject frames = root.value("frames").toObject();
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        const QJsonObject f = it.value().toObject();
        const QRect region(f.value("x").toInt(), f.value("y").toInt(), f.value("w").toInt(),
                           f.value("h").toInt());
        // Missing numbers read as 0, so a frame without a size fails here as empty. In a picture
        // 64 wide, x 32 with w 32 ends on pixel 63 and passes; x 33 fails.
        if (region.isEmpty() || !bounds.contains(region))
            return fail(QStringLiteral("frame outside the picture: ") + it.key());
        Frame frame{region, QRect()};
        const QJsonArray grid = f.value("scale9").toArray();
        if (grid.size() == 4)
            frame.scale9 = QRect(grid[0].toInt(), grid[1].toInt(), grid[2].toInt(), grid[3].toInt());
        atlas.frames_.insert(it.key(), frame);
    }
    return atlas;
}

std::shared_ptr<const QImage> TextureAtlas::pixels() const {
    if (auto image = image_.lock()) return image;
    auto image = readAtlasPicture(imagePath_);
    // A failed read stores null, so the next request tries the file again.
    image_ = image;
    return image;
}

QStringList TextureAtlas::names() const {
    // The hash has no useful order. Sorting goes character by character, "walk10" before "walk2",
    // so numbered frames need leading zeros.
    QStringList sorted = frames_.keys();
    sorted.sort();
    return sorted;
}

TexturePtr TextureAtlas::texture(const QString& region) const {
    const auto frame = frames_.constFind(region);
    if (frame == frames_.constEnd()) return nullptr;
    // Callers asking for the same region share one object, so a scale-9 grid changed on it changes
    // for all of them.
    if (TexturePtr alive = live_.value(region).lock()) return alive;
    std::shared_ptr<const QImage> image = pixels();
    // The file may have been replaced by a smaller picture since load() measured it.
    if (!image || !image->rect().contains(frame->region)) return nullptr;
    auto texture = std::make_shared<Texture>(image, frame->region, region);
    texture->setScale9Grid(frame->scale9);
    // Overwrites the expired entry of the same name, so the table never outgrows the frame list.
    live_.insert(region, texture);
    return texture;
}

} // namespace display
