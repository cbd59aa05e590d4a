#pragma once
// Where the game server lives. The base address is a run setting, never a constant: the command
// line's --server, else the "server" entry of config.json in storage, else none (offline).
// Only https:// is accepted, and plain http:// for this machine's loopback addresses.
#include <QString>
#include <QUrl>

namespace net {

bool isLoopbackHost(const QString& host);

// https with a host, or http to a loopback host; no fragment.
bool isAllowedServerUrl(const QUrl& url);

// The address with user name, password and query removed, for logs and messages.
QString redactedUrl(const QUrl& url);

struct ServerAddress {
    QString url;     // the accepted base address without a trailing "/"; empty: offline
    QString source;  // "command line", "config file" or "none"
    QString problem; // why a given address was refused or the file unreadable; empty when fine

    static inline const QString CONFIG_FILE = QStringLiteral("config.json");

    // commandLine wins when given; otherwise storageDir/config.json {"server": "https://..."}.
    static ServerAddress resolve(const QString& commandLine, const QString& storageDir);
};

} // namespace net
