/*
 * Turns the command line or the stored config into one checked base address. resolve() picks the
 * source and hands its text to accept(), which parses it, applies the scheme and host rule and
 * trims the result. A refusal comes back as an empty url with source "none" and a problem text,
 * while a plainly absent setting leaves the problem empty too.
 */
#include "platform/net/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

namespace net {

bool isLoopbackHost(const QString& host) {
    QString h = host;
    // QHostAddress takes IPv6 without brackets, so "[::1]" is cut to "::1" first.
    if (h.startsWith('[') && h.endsWith(']')) h = h.mid(1, h.size() - 2);
    if (h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(h);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedServerUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || url.hasFragment()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return true;
    return scheme == QStringLiteral("http") && isLoopbackHost(url.host());
}

QString redactedUrl(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

namespace {
ServerAddress accept(const QString& text, const QString& source) {
    ServerAddress result;
    // StrictMode makes a malformed address invalid, and so refused, where the default mode would
    // try to repair it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isAllowedServerUrl(url)) {
        result.source = QStringLiteral("none");
        result.problem = source +
                         QStringLiteral(": refused server address (https:// only, http:// for "
                                        "loopback): ") +
                         redactedUrl(url);
        return result;
    }
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith('/'))
        base.chop(1);
    result.url = base;
    result.source = source;
    return result;
}
} // namespace

ServerAddress ServerAddress::resolve(const QString& commandLine, const QString& storageDir) {
    // A refused command line is returned as it is; the config file is not tried in its place.
    if (!commandLine.trimmed().isEmpty()) return accept(commandLine, QStringLiteral("command line"));

    ServerAddress none;
    none.source = QStringLiteral("none");
    if (storageDir.isEmpty()) return none;
    QFile file(QDir(storageDir).filePath(CONFIG_FILE));
    if (!file.exists()) return none;
    if (!file.open(QIODevice::ReadOnly)) {
        none.problem = CONFIG_FILE + QStringLiteral(": cannot be read");
        return none;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        none.problem = CONFIG_FILE + QStringLiteral(": not a JSON object");
        return none;
    }
    const QJsonValue server = doc.object().value(QStringLiteral("server"));
    // A missing, null or blank entry means offline by choice and reports no problem, unlike an
    // entry of another type below.
    if (server.isUndefined() || server.isNull() ||
        (server.isString() && server.toString().trimmed().isEmpty()))
        return none;
    if (!server.isString()) {
        none.problem = CONFIG_FILE + QStringLiteral(": \"server\" is not a text");
        return none;
    }
    return accept(server.toString(), QStringLiteral("config file"));
}

} // namespace net
