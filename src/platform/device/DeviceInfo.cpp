/*
 * Answers questions about the device from Qt's system classes, and makes two identifiers: a random
 * one kept in a file, and one worked out purely from the caller's numbers, with nothing stored.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/device/DurableFile.h"
#include "platform/device/Storage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUuid>
#include <algorithm>

namespace device {

QString DeviceInfo::platformName() {
    return QSysInfo::productType();
}

QString DeviceInfo::osString() {
    return QSysInfo::prettyProductName();
}

QString DeviceInfo::manufacturer() {
    return QString();
}

QString DeviceInfo::language() {
    const QString name = QLocale::system().name(); // "de_DE", or "C" without a locale
    // "de_DE" gives "de"; "C" gives only one character and falls back to "en".
    const QString code = name.left(2).toLower();
    if (code.size() != 2 || !code.at(0).isLetter() || !code.at(1).isLetter()) return QStringLiteral("en");
    return code;
}

qint64 DeviceInfo::freeStorageBytes(const QString& dir) {
    const QStorageInfo info(dir.isEmpty() ? Storage::applicationStorage() : dir);
    if (!info.isValid() || !info.isReady()) return -1;
    return info.bytesAvailable();
}

QString DeviceInfo::stableId() {
    // The form Id128 writes, 32 digits without dashes; a file holding anything else is treated
    // like a missing one and replaced by a new identifier.
    static const QRegularExpression valid(QStringLiteral("^[0-9a-f]{32}$"));
    const QString path = QDir(Storage::applicationStorage()).filePath(QStringLiteral("device_id"));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromLatin1(existing.readAll()).trimmed();
        if (valid.match(id).hasMatch()) return id;
    }
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    if (!DurableFile::writeWhole(path, id.toLatin1()).isEmpty()) return QString();
    return id;
}

QString DeviceInfo::installationId(qint64 nowMs, qint64 randomNumber, int offset, int length) {
    const QByteArray source = QByteArray::number(nowMs) + QByteArray::number(randomNumber);
    const QString hex =
        QString::fromLatin1(QCryptographicHash::hash(source, QCryptographicHash::Md5).toHex());
    // An MD5 has 32 digits and the furthest cut ends at 3 + 20 = 23, so the result always has the
    // full length; offset 5 and length 30 become 3 and 20.
    offset = std::clamp(offset, 0, 3);
    length = std::clamp(length, 12, 20);
    return hex.mid(offset, length);
}

} // namespace device
