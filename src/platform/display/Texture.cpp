#include "platform/display/Texture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace display {

Texture::Texture(std::shared_ptr<const QImage> image, QRect region, QString name)
    : image_(std::move(image)), region_(region), name_(std::move(name)) {
    if (region_.isNull() && image_) region_ = image_->rect();
}

TexturePtr Texture::fromImage(const QImage& image, const QString& name) {
    if (image.isNull()) return nullptr;
    auto shared = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return std::make_shared<Texture>(shared, shared->rect(), name);
}

TexturePtr Texture::load(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return fromImage(image, QFileInfo(path).completeBaseName());
}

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
    const QString imagePath = QFileInfo(jsonPath).dir().filePath(root.value("image").toString());
    QImage image(imagePath);
    if (image.isNull()) return fail(QStringLiteral("its picture cannot be read: ") + imagePath);
    auto shared = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    TextureAtlas atlas;
    atlas.name_ = QFileInfo(jsonPath).completeBaseName();
    const QJsonObject frames = root.value("frames").toObject();
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        const QJsonObject f = it.value().toObject();
        const QRect region(f.value("x").toInt(), f.value("y").toInt(), f.value("w").toInt(),
                           f.value("h").toInt());
        if (region.isEmpty() || !shared->rect().contains(region))
            return fail(QStringLiteral("frame outside the picture: ") + it.key());
        auto texture = std::make_shared<Texture>(shared, region, it.key());
        const QJsonArray grid = f.value("scale9").toArray();
        if (grid.size() == 4)
            texture->setScale9Grid(QRect(grid[0].toInt(), grid[1].toInt(), grid[2].toInt(), grid[3].toInt()));
        atlas.frames_.insert(it.key(), texture);
    }
    return atlas;
}

} // namespace display
