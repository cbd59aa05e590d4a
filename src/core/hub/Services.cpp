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

// Every service's current() and active(), one line each.
#define VESPERINE_SERVICE_OF_THE_HUB(Service)                                                                \
    Service& Service::current() {                                                                            \
        return currentAs<Service>(#Service);                                                                 \
    }                                                                                                        \
    Service* Service::active() {                                                                             \
        return activeAs<Service>();                                                                          \
    }

VESPERINE_SERVICE_OF_THE_HUB(Navigation)
VESPERINE_SERVICE_OF_THE_HUB(Overlays)
VESPERINE_SERVICE_OF_THE_HUB(SoundAndVideo)
VESPERINE_SERVICE_OF_THE_HUB(EconomyCalls)
VESPERINE_SERVICE_OF_THE_HUB(MinigameCalls)
VESPERINE_SERVICE_OF_THE_HUB(StoryHandovers)
VESPERINE_SERVICE_OF_THE_HUB(Downloads)
VESPERINE_SERVICE_OF_THE_HUB(DeviceServices)
VESPERINE_SERVICE_OF_THE_HUB(FlowTestHooks)

#undef VESPERINE_SERVICE_OF_THE_HUB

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
