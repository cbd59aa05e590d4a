/*
 * Turns a path under the application into the absolute path of a file that exists, or into an
 * empty string. shipped() and stored() each resolve the path inside their own root and accept
 * regular files only. storedCopy() and the picture functions build on these two and settle which
 * place, language or ending comes first. Only storedCopy() writes to the disk.
 */
#include "core/AssetFiles.h"

#include "core/MyAssetManager.h"
#include "platform/device/DurableFile.h"
#include "platform/device/Storage.h"

#include <QDir>
#include <QFileInfo>

namespace assetFiles {

QString shipped(const QString& relative) {
    QString inside = QDir::cleanPath(relative);
    // The root already is the assets folder, so "assets/sound/click.mp3" is looked up as
    // "sound/click.mp3". Storage keeps the prefix, which is why stored() does not cut it.
    if (inside.startsWith(QStringLiteral("assets/"))) inside = inside.mid(7);
    const QString path = device::Storage::resolveInside(MyAssetManager::getInstance()->assetsRoot(), inside);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool isShipped(const QString& file) {
    if (file.isEmpty()) return false;
    const QString root = QDir::cleanPath(MyAssetManager::getInstance()->assetsRoot());
    // The added slash keeps a neighbour such as "/game/assets2/x" from passing as part of
    // "/game/assets".
    return !root.isEmpty() && QDir::cleanPath(file).startsWith(root + QLatin1Char('/'));
}

QString stored(const QString& relative) {
    const QString path = device::Storage::resolveInside(device::Storage::applicationStorage(), relative);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString storedCopy(const QString& relative) {
    if (const QString inStorage = stored(relative); !inStorage.isEmpty()) return inStorage;
    const QString fromShipped = shipped(relative);
    if (fromShipped.isEmpty()) return QString();
    const QString target = device::Storage::resolveInside(device::Storage::applicationStorage(), relative);
    if (target.isEmpty()) return fromShipped;
    // The first copy into a folder has to create that folder in storage.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Put in place whole, so a copy cut short is never played; a failed copy plays the shipped
    // file.
    if (!device::DurableFile::copyWhole(fromShipped, target, false).isEmpty()) return fromShipped;
    return target;
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral(".."));
}

QStringList pictureCandidates(const QString& folder, const QString& name) {
    QStringList found;
    if (!isPlainName(name)) return found;
    for (bool storedCopy : {true, false})
        for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
            const QString relative = QStringLiteral("assets/picture/") + folder + name + ext;
            const QString file = storedCopy ? stored(relative) : shipped(relative);
            if (!file.isEmpty()) found << file;
        }
    return found;
}

QStringList localizedPicture(const QString& language, const QString& name, QString* textureName) {
    QStringList files;
    QString texture = name;
    // The language becomes a folder name, so it must be plain too; pictureCandidates() checks the
    // picture's name itself.
    if (!name.isEmpty() && !language.isEmpty() && language != QLatin1String("de") && isPlainName(language)) {
        texture = name + QLatin1Char('_') + language;
        files = pictureCandidates(language + QLatin1Char('/'), texture);
    }
    // Also reached when the language has no version: "pic" in "fr" looks for fr/pic_fr first, then
    // for pic, and the texture name goes back to "pic".
    if (files.isEmpty()) {
        texture = name;
        files = pictureCandidates(QString(), name);
    }
    if (textureName) *textureName = texture;
    return files;
}

QString baseName(const QString& filename) {
    const qsizetype dot = filename.indexOf(QLatin1Char('.'));
    return dot < 0 ? filename : filename.left(dot);
}

} // namespace assetFiles
