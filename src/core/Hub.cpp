#include "core/Hub.h"

#include "core/AssetFiles.h"
#include "platform/display/Sprite.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

namespace {
Hub* active_ = nullptr;
} // namespace

Hub::Hub() {
    if (!active_) active_ = this;
}

Hub::~Hub() {
    deactivate();
}

void Hub::deactivate() {
    if (active_ == this) active_ = nullptr;
}

Hub& Hub::current() {
    // Not an assertion: those are compiled out of the builds the tests run in.
    if (!active_) qFatal("Hub::current: no hub exists");
    return *active_;
}

Hub* Hub::active() {
    return active_;
}

HubPointer::HubPointer(Hub* hub) : hub_(hub), alive_(hub ? &hub->sprite() : nullptr) {}

bool Hub::isSafeLink(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return true;
    if (scheme != QStringLiteral("http")) return false;
    // Plain http only to this machine (the tests' fake server).
    const QString host = url.host().toLower();
    return host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
}

QString Hub::resolveVideoFile(const QString& name, const QString& language, const QString& filepath) {
    if (name.isEmpty() || !assetFiles::isPlainName(name)) return QString();
    QString folder = filepath.isEmpty() ? QStringLiteral("assets/video/") : filepath;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QStringLiteral("mp4") : info.suffix();
    QStringList candidates;
    if (language != QStringLiteral("de") && assetFiles::isPlainName(language))
        candidates << folder + language + QLatin1Char('/') + base + QLatin1Char('_') + language +
                          QLatin1Char('.') + ext;
    candidates << folder + base + QLatin1Char('.') + ext;
    for (const QString& candidate : candidates) {
        // The shipped copy wins over the one in storage.
        if (const QString shipped = assetFiles::shipped(candidate); !shipped.isEmpty()) return shipped;
        if (const QString stored = assetFiles::stored(candidate); !stored.isEmpty()) return stored;
    }
    return QString();
}

std::function<display::DisplayObject*()>& Hub::ablauftestFactory() {
    static std::function<display::DisplayObject*()> factory;
    return factory;
}
