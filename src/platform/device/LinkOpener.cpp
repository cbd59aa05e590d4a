/*
 * Checks an address, records the outcome in the trace and then hands the link to the installed
 * handler or, without one, to the desktop's browser; a refused address reaches neither.
 */
#include "platform/device/LinkOpener.h"

#include "platform/Log.h"
#include "platform/Trace.h"

#include <QDesktopServices>
#include <QJsonObject>

namespace device {

namespace {
// A function-local static is built on first use, so setHandler works even during static start-up
// in other files.
LinkOpener::Handler& handler() {
    static LinkOpener::Handler h;
    return h;
}
} // namespace

bool LinkOpener::isSafe(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

bool LinkOpener::open(const QString& address) {
    if (!isSafe(address)) {
        // Cut to 200 characters so that an overlong address does not flood the log.
        qCWarning(logPlatform).noquote() << "refused to open link" << address.left(200);
        platform::trace(QStringLiteral("error"), QStringLiteral("openLink"),
                        QJsonObject{{QStringLiteral("message"), QStringLiteral("refused")},
                                    {QStringLiteral("url"), address.left(200)}});
        return false;
    }
    platform::trace(QStringLiteral("log"), QStringLiteral("openLink"),
                    QJsonObject{{QStringLiteral("url"), address}});
    const QUrl url(address, QUrl::StrictMode);
    if (handler()) return handler()(url);
    return QDesktopServices::openUrl(url);
}

void LinkOpener::setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace device
