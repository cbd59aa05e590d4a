/*
 * Loads pictures and atlases, hands their textures out by name and records where sounds lie. Paths
 * queued with enqueue are read by loadQueue, which reports on a later clock turn. A picture is
 * remembered by its path and a weak reference, while the warm set owns recently used textures; one
 * that has left memory is read again from its file when lookup needs it. Use counts pair
 * getTexture with removeMyTexture. A change to the atlases must also renew the region index, which
 * points into them.
 */
#include "core/MyAssetManager.h"
#include "core/Log.h"

#include "platform/Guard.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>
#include <algorithm>
#include <utility>

namespace {

// Lower case and without the dot, because loadQueue lowers each suffix before it compares.
const QStringList kPictureSuffixes{"png", "jpg", "jpeg"};
const QStringList kSoundSuffixes{"mp3", "wav", "ogg"};

bool isWebAddress(const QString& path) {
    return path.startsWith("http://", Qt::CaseInsensitive) ||
           path.startsWith("https://", Qt::CaseInsensitive);
}

// Cuts the folders and the last suffix only: "img/card.v2.png" is named "card.v2". Files of the
// same name in different folders therefore share one entry, and the one loaded later takes it.
QString assetName(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

// An atlas's place in the warm set; no picture's name holds a slash.
QString atlasKey(const QString& atlas) {
    return QStringLiteral("atlas/") + atlas;
}

// Pixels that only the warm set's texture keeps, which a view does not show.
bool keptOnlyWarm(const display::TexturePtr& texture) {
    return texture.use_count() == 1 && texture->pixelOwners() == 1;
}

} // namespace

MyAssetManager* MyAssetManager::getInstance() {
    static MyAssetManager* instance = new MyAssetManager(); // lives as long as the process
    return instance;
}

QString MyAssetManager::assetsRoot() const {
    if (!assetsRoot_.isEmpty()) return assetsRoot_;
    return QDir(device::Storage::applicationFolder()).filePath("assets");
}

void MyAssetManager::setAssetsRoot(const QString& dir) {
    assetsRoot_ = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString MyAssetManager::resolve(const QString& path) const {
    if (QDir::isAbsolutePath(path)) return QDir::cleanPath(path);
    // Cleaned before the prefix is compared, so "./assets/img//a.png" becomes "assets/img/a.png"
    // and then, without its first 7 characters, "img/a.png" below the root.
    QString relative = QDir::cleanPath(path);
    if (relative == "assets" || relative == ".") return assetsRoot();
    if (relative.startsWith("assets/")) relative = relative.mid(7);
    // Paths come from content and the database: none may point outside the shipped files.
    return device::Storage::resolveInside(assetsRoot(), relative);
}

void MyAssetManager::enqueue(const QString& path) {
    if (!path.isEmpty()) queue_.append(path);
}

// Reads everything before it returns, yet calls nobody back until the clock's next turn, so a
// caller can finish its own set-up first. A bad entry adds an error and the rest still load;
// onComplete comes in either case.
void MyAssetManager::loadQueue(std::function<void()> onComplete, std::function<void(double)> onProgress,
                               std::function<void(const QString&)> onError) {
    QStringList errors;
    QStringList files;
    // The exchange empties the queue before the work starts, so paths added from now on belong to
    // the next load.
    for (const QString& entry : std::exchange(queue_, {})) {
        if (isWebAddress(entry)) {
            errors.append(QStringLiteral("web addresses cannot be loaded into the asset store: ") + entry);
            continue;
        }
        const QString path = resolve(entry);
        const QFileInfo info(path);
        // An empty path is resolve's answer for an entry outside the root; it is tested first so
        // that it gets its own message.
        if (path.isEmpty()) {
            errors.append(QStringLiteral("asset path outside the assets folder: ") + entry);
        } else if (info.isDir()) {
            QStringList inFolder;
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                inFolder.append(it.next());
            inFolder.sort(); // the same order on every file system
            files += inFolder;
        } else if (info.isFile()) {
            files.append(info.absoluteFilePath());
        } else {
            errors.append(QStringLiteral("asset not found: ") + entry);
        }
    }

    // Atlases first: the picture an atlas names is part of it, not a texture of its own.
    QSet<QString> atlasPictures;
    for (const QString& file : std::as_const(files)) {
        if (QFileInfo(file).suffix().toLower() != "json") continue;
        QFile json(file);
        if (!json.open(QIODevice::ReadOnly)) {
            errors.append(file + ": cannot be read");
            continue;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(json.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            errors.append(file + ": broken JSON (" + parseError.errorString() + ")");
            continue;
        }
        const QJsonObject root = doc.object();
        if (!root.contains("frames") || !root.contains("image")) continue; // some other description
        // Noted before the atlas is loaded: even if that fails, its picture is not taken for a
        // standalone texture below.
        atlasPictures.insert(
            QFileInfo(QFileInfo(file).dir().filePath(root.value("image").toString())).absoluteFilePath());
        QString error;
        if (auto atlas = display::TextureAtlas::load(file, &error))
            atlases_.insert(atlas->name(), std::move(*atlas));
        else
            errors.append(error);
    }
    // Inserting may move or replace atlases, so the index's pointers are renewed before any lookup
    // can follow them.
    if (!atlasPictures.isEmpty()) indexAtlases();

    QList<double> progress;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (kPictureSuffixes.contains(suffix) && !atlasPictures.contains(file)) {
            const QString name = assetName(file);
            // Skipped only if the same file is still in memory. An expired texture is read anew,
            // and a different file of the same name replaces the entry.
            auto known = textures_.find(name);
            if (known != textures_.end() && known->path == file && !known->live.expired()) {
                // Loaded again while in use: the views keep sharing it.
            } else if (auto texture = display::Texture::load(file)) {
                textures_.insert(name, Picture{file, texture});
                // The entry in textures_ holds only a weak reference; without the warm set the
                // texture would be gone at the end of this pass.
                keepWarm(name, texture);
            } else {
                errors.append(file + ": broken picture");
            }
        } else if (kSoundSuffixes.contains(suffix)) {
            sounds_.insert(assetName(file), file);
        }
        // Every file counts, also descriptions and broken pictures: four files give 0.25, 0.5,
        // 0.75 and 1.
        progress.append(double(i + 1) / double(files.size()));
    }
    // With no files at all the list is empty, and listeners still get a final 1.
    if (progress.isEmpty() || progress.last() < 1.0) progress.append(1.0);

    // Captured by value, since the locals are gone when this runs. Progress comes first, then the
    // errors, then completion.
    timekeeping::Clock::instance().singleShot(0, [progress, errors, onComplete, onProgress, onError] {
        if (onProgress)
            for (double share : progress)
                platform::guarded("asset load progress", [&] { onProgress(share); });
        for (const QString& error : errors) {
            if (onError)
                platform::guarded("asset load error", [&] { onError(error); });
            else
                qCWarning(logAssets).noquote() << "MyAssetManager:" << error;
        }
        if (onComplete) platform::guarded("asset load complete", onComplete);
    });
}

// A standalone picture wins over an atlas region of the same name. If its texture has expired the
// file is read again; should that fail, the atlases are still asked.
display::TexturePtr MyAssetManager::lookup(const QString& name) const {
    if (auto picture = textures_.constFind(name); picture != textures_.constEnd()) {
        display::TexturePtr texture = picture->live.lock();
        if (!texture) {
            texture = display::Texture::load(picture->path);
            picture->live = texture;
        }
        if (texture) {
            keepWarm(name, texture);
            return texture;
        }
    }
    if (const auto holder = atlasOfRegion_.constFind(name); holder != atlasOfRegion_.constEnd()) {
        if (auto region = holder->atlas->texture(name)) {
            // All regions of an atlas share one warm key, so a newly requested region takes the
            // place of the previous one.
            keepWarm(holder->warmKey, region);
            return region;
        }
    }
    return nullptr;
}

void MyAssetManager::indexAtlases() {
    // The atlases stay where they are in atlases_ until it changes, and then this runs again.
    atlasOfRegion_.clear();
    // When two atlases hold a region of the same name, the first one met keeps it.
    for (const display::TextureAtlas& atlas : std::as_const(atlases_)) {
        const Holder holder{&atlas, atlasKey(atlas.name())};
        for (const QString& region : atlas.names())
            if (!atlasOfRegion_.contains(region)) atlasOfRegion_.insert(region, holder);
    }
}

void MyAssetManager::warnMissing(const QString& name) {
    // One warning per name, so a view that asks again and again does not fill the log.
    if (warned_.contains(name)) return;
    warned_.insert(name);
    qCWarning(logAssets).noquote() << "MyAssetManager: no texture named"
                                   << (name.isEmpty() ? QStringLiteral("\"\"") : name);
}

display::TexturePtr MyAssetManager::getTexture(const QString& name) {
    display::TexturePtr texture = lookup(name);
    if (!texture) {
        warnMissing(name);
        return nullptr;
    }
    // Counts successful requests only. After two of them the first removeMyTexture merely lowers
    // the count to 1, and the second lets the picture go.
    ++useCounts_[name];
    return texture;
}

display::Image* MyAssetManager::getTextureAsImage(const QString& name) {
    display::TexturePtr texture = getTexture(name);
    return texture ? new display::Image(texture) : nullptr;
}

QStringList MyAssetManager::getTextureNames(const QString& prefix) const {
    QStringList names;
    auto collect = [&](const QStringList& candidates) {
        for (const QString& n : candidates)
            if (n.startsWith(prefix)) names.append(n);
    };
    collect(textures_.keys());
    for (const display::TextureAtlas& atlas : atlases_)
        collect(atlas.names());
    names.sort();
    // A standalone picture and an atlas region, or two atlases, may share a name; it is listed
    // once.
    names.removeDuplicates();
    return names;
}

bool MyAssetManager::checkStandaloneTextureName(const QString& name) const {
    // A listed name is a hit (its file was read when loaded); an atlas answers from its
    // frames without reading its picture.
    if (name.isEmpty()) return false;
    return textures_.contains(name) || atlasOfRegion_.contains(name);
}

void MyAssetManager::keepWarm(const QString& key, const display::TexturePtr& texture) const {
    // Removing the old entry keeps keys unique and moves a reused texture to the front, so the
    // list runs from latest to oldest.
    dropWarm(key);
    warm_.prepend({key, texture});
    // Only what no view shows costs memory here, and the latest is weighed as such: its caller may
    // let it go at once. The oldest of the rest go while that is over the bound.
    qint64 unshown = texture->image().sizeInBytes() + warmBytes(); // the caller holds the latest
    // Walks from the oldest and stops before index 0, the latest. With a bound of 100, a latest of
    // 60 and unshown ones of 30 and 40 (the oldest), 130 is too much; dropping the 40 leaves 90
    // and ends it. Textures in use are passed over, as dropping them would free nothing.
    for (qsizetype i = warm_.size() - 1; i >= 1 && unshown > WARM_BYTES; --i) {
        if (!keptOnlyWarm(warm_[i].second)) continue;
        unshown -= warm_[i].second->image().sizeInBytes();
        warm_.removeAt(i);
    }
}

void MyAssetManager::dropWarm(const QString& key) const {
    for (qsizetype i = 0; i < warm_.size(); ++i)
        if (warm_[i].first == key) {
            warm_.removeAt(i);
            return;
        }
}

void MyAssetManager::letWarmGo() {
    // Entries in use stay. Pictures let go here keep their path in textures_, so lookup can load
    // them again.
    warm_.removeIf([](const auto& entry) { return keptOnlyWarm(entry.second); });
}

qint64 MyAssetManager::warmBytes() const {
    qint64 bytes = 0;
    // By reference, because a copied pointer would raise the use count to 2 and make every entry
    // look shown.
    for (const auto& [key, texture] : warm_)
        if (keptOnlyWarm(texture)) bytes += texture->image().sizeInBytes();
    return bytes;
}

void MyAssetManager::dropStandalone(const QString& name) {
    // Images that still show the texture keep their own reference; the pixels go with the last.
    textures_.remove(name);
    // Otherwise the warm set would go on holding the pixels.
    dropWarm(name);
}

void MyAssetManager::removeMyTexture(const QString& name, bool dispose) {
    Q_UNUSED(dispose);
    // A name never requested has no count and is dropped at once. For an atlas region
    // dropStandalone finds no entry, so the atlas stays whole.
    auto count = useCounts_.find(name);
    if (count != useCounts_.end()) {
        *count = std::max(0, *count - 1);
        if (*count > 0) return;
    }
    dropStandalone(name);
}

void MyAssetManager::removeTexture(const QString& name, bool dispose) {
    removeMyTexture(name, dispose);
}

void MyAssetManager::removeTexturesByPattern(const QString& prefix, bool dispose) {
    // Works on a copied list of names, so removing entries does not disturb the loop. Each match
    // loses one use, and those still counted stay.
    for (const QString& name : getTextureNames(prefix))
        removeMyTexture(name, dispose);
}

const display::TextureAtlas* MyAssetManager::getTextureAtlas(const QString& name) const {
    auto it = atlases_.constFind(name);
    // The pointer leads into atlases_ and must not be kept across a load, a removal or a purge.
    return it == atlases_.constEnd() ? nullptr : &it.value();
}

void MyAssetManager::removeTextureAtlas(const QString& name, bool dispose) {
    Q_UNUSED(dispose);
    atlases_.remove(name);
    // Drops the pointers to the removed atlas and lets another atlas answer for a region name that
    // both held.
    indexAtlases();
    dropWarm(atlasKey(name));
}

// Forgets use counts and given warnings too, so a missing name is reported anew; the assets root
// stays as set.
void MyAssetManager::purge() {
    queue_.clear();
    textures_.clear();
    warm_.clear();
    atlases_.clear();
    atlasOfRegion_.clear();
    sounds_.clear();
    useCounts_.clear();
    warned_.clear();
}
