// Each service of the hub is the hub seen through one interface: the hub's object cast to it, so
// the hub registers nothing and a service is there exactly while the hub is.
#include "core/hub/DeviceServices.h"
#include "core/hub/Downloads.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/MinigameCalls.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"
#include "core/hub/StoryHandovers.h"

#include "core/AssetFiles.h"
#include "core/Hub.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

namespace {

template <class Service> Service* activeAs() {
    return dynamic_cast<Service*>(Hub::active());
}

template <class Service> Service& currentAs(const char* name) {
    Service* service = dynamic_cast<Service*>(&Hub::current());
    // Not an assertion: those are compiled out of the builds the tests run in.
    if (!service) qFatal("%s::current: the hub does not serve it", name);
    return *service;
}

} // namespace

Navigation& Navigation::current() {
    return currentAs<Navigation>("Navigation");
}

Navigation* Navigation::active() {
    return activeAs<Navigation>();
}

Overlays& Overlays::current() {
    return currentAs<Overlays>("Overlays");
}

Overlays* Overlays::active() {
    return activeAs<Overlays>();
}

SoundAndVideo& SoundAndVideo::current() {
    return currentAs<SoundAndVideo>("SoundAndVideo");
}

SoundAndVideo* SoundAndVideo::active() {
    return activeAs<SoundAndVideo>();
}

EconomyCalls& EconomyCalls::current() {
    return currentAs<EconomyCalls>("EconomyCalls");
}

EconomyCalls* EconomyCalls::active() {
    return activeAs<EconomyCalls>();
}

MinigameCalls& MinigameCalls::current() {
    return currentAs<MinigameCalls>("MinigameCalls");
}

MinigameCalls* MinigameCalls::active() {
    return activeAs<MinigameCalls>();
}

StoryHandovers& StoryHandovers::current() {
    return currentAs<StoryHandovers>("StoryHandovers");
}

StoryHandovers* StoryHandovers::active() {
    return activeAs<StoryHandovers>();
}

Downloads& Downloads::current() {
    return currentAs<Downloads>("Downloads");
}

Downloads* Downloads::active() {
    return activeAs<Downloads>();
}

DeviceServices& DeviceServices::current() {
    return currentAs<DeviceServices>("DeviceServices");
}

DeviceServices* DeviceServices::active() {
    return activeAs<DeviceServices>();
}

FlowTestHooks& FlowTestHooks::current() {
    return currentAs<FlowTestHooks>("FlowTestHooks");
}

FlowTestHooks* FlowTestHooks::active() {
    return activeAs<FlowTestHooks>();
}

bool Navigation::isSafeLink(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return true;
    if (scheme != QStringLiteral("http")) return false;
    // Plain http only to this machine (the tests' fake server).
    const QString host = url.host().toLower();
    return host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
}

QString SoundAndVideo::resolveVideoFile(const QString& name, const QString& language,
                                        const QString& filepath) {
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

std::function<display::DisplayObject*()>& FlowTestHooks::ablauftestFactory() {
    static std::function<display::DisplayObject*()> factory;
    return factory;
}
