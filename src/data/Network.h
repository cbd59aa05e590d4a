#pragma once
// The one client through which every request to the game server goes. It wraps the caller's
// record and an envelope that identifies the installation into one form POST, decodes the
// answer and hands it to the caller's callback, on the main thread through the event loop.
//
// A callback gets the decoded answer record, or {"con_error": code} on a failure:
//   1571 no connection, the idle time-out, an HTTP error status, an answer longer than its
//        path's cap (answerCap), or no server configured;
//   1561 TLS refused (certificate, handshake) or a server address that is not secure;
//   1521 the body is not Base64 of JSON;
//   1551 the answer is null, not a record, or its "success" is neither true/1 nor false/0.
// A request to a path whose earlier request is still pending is not sent, and its callback
// never runs; only the reports (reportPaths) wait instead and go out in order, one at a time,
// each with its own answer. Nothing of the envelope, the data or the answer is logged or traced.
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace net {
class FormPoster;
struct FormField;
struct PostResult;
} // namespace net
class NetworkRequest;

using NetworkCallback = std::function<void(const QJsonObject& answer)>;

class Network : public QObject {
public:
    static constexpr int CON_ERROR_TRANSPORT = 1571;
    static constexpr int CON_ERROR_SECURITY = 1561;
    static constexpr int CON_ERROR_DECODE = 1521;
    static constexpr int CON_ERROR_NULL = 1551;
    static constexpr int IDLE_TIMEOUT_MS = 120000;
    // What an answer body may weigh unless its path carries more (answerCap).
    static constexpr qint64 DEFAULT_ANSWER_CAP = 256 * 1024;

    static Network* getInstance();

    // One request to url() + path with the record data. showLoader: the loading view shows
    // while it runs. showError: failures show a popup instead of reaching cb. owner, when given:
    // an answer that comes after owner is gone is dropped (the path is freed all the same).
    void sendRequest(const QString& path, const QJsonObject& data, NetworkCallback cb,
                     bool showLoader = false, bool showError = false, const QObject* owner = nullptr);
    // The same with a list, a single value, or none (undefined or null: the body has no "data").
    void sendRequestValue(const QString& path, const QJsonValue& data, NetworkCallback cb,
                          bool showLoader = false, bool showError = false, const QObject* owner = nullptr);

    // Takes the first occurrence of path out of the pending list; called when a request ends.
    // A report waiting for the path goes out on the next turn.
    void removeRequest(const QString& path);
    // The paths whose requests report something that must reach the server (a used life, a
    // tracking event): one sent while another is pending waits behind it instead of being dropped.
    static const QStringList& reportPaths();
    int waitingCount(const QString& path) const { return int(waiting_.value(path).size()); }
    bool isPending(const QString& path) const { return pending_.contains(path); }
    const QStringList& pendingPaths() const { return pending_; }

    // The request base: the configured server address followed by API_PATH; empty when offline.
    QString url() const;

    // The settings behind the envelope: lang, app_id, abtest_id, appupdate_id, each as stored (a
    // number or a text, null when the setting has no value). Asked anew for every request.
    // Without a provider lang is "" and the others are null.
    void setUserdataProvider(std::function<QJsonObject()> provider);
    // The loading view (showLoader); both do nothing until set.
    void setLoaderHooks(std::function<void()> show, std::function<void()> hide);
    // The error popup for a failure code (showError); App shows the text of "con_error_1571"
    // followed by " (code)".
    void setErrorPopupHook(std::function<void(int code)> popup);
    // The popup for an answer with "success" false and a "message" text key (showError); App
    // shows the text of that key.
    void setMessagePopupHook(std::function<void(const QString& messageKey)> popup);

    // The most bytes an answer to path may have, by what it carries; a longer one (announced or
    // as it streams in) is cut off as it passes the cap and fails as a transport failure
    // (1571), logged, with nothing of it handed on.
    static qint64 answerCap(const QString& path);

    // The time without any data after which a request fails (1571).
    void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }
    int idleTimeout() const { return idleTimeoutMs_; }

    // The envelope as it would be sent now.
    QJsonObject buildUserdata() const;

    // What carries a request's form in place of HTTP, so that a harness can hand answer bytes
    // to the same decoding and callbacks a real reply reaches. It must call finished once, on a
    // later turn. Unset (the game): the form goes out over HTTP.
    using Exchange = std::function<void(const QUrl& address, const QList<net::FormField>& fields,
                                        std::function<void(const net::PostResult& result)> finished)>;
    void setExchange(Exchange exchange) { exchange_ = std::move(exchange); }

private:
    friend class NetworkRequest;
    Network();
    struct Waiting {
        QJsonValue data;
        NetworkCallback cb;
        bool showLoader, showError;
        QPointer<const QObject> owner;
        bool hasOwner;
    };
    void send(const QString& path, const QJsonValue& data, NetworkCallback cb, bool showLoader,
              bool showError, const QObject* owner);
    // Sends without the pending-path gate.
    void post(const QString& path, const QJsonValue& data, NetworkCallback cb, bool showLoader,
              bool showError, const QObject* owner);
    void sendWaiting(const QString& path);
    void failSoon(const QString& path, int code, NetworkCallback cb, bool showLoader, bool showError,
                  const QObject* owner);
    void showLoader() const;
    void hideLoader() const;
    void errorPopup(int code) const;
    void messagePopup(const QString& key) const;

    QStringList pending_;
    QHash<QString, QList<Waiting>> waiting_; // reports behind a pending request, in order
    net::FormPoster* poster_ = nullptr;
    Exchange exchange_;
    int idleTimeoutMs_ = IDLE_TIMEOUT_MS;
    std::function<QJsonObject()> userdataProvider_;
    std::function<void()> showLoader_;
    std::function<void()> hideLoader_;
    std::function<void(int)> errorPopup_;
    std::function<void(const QString&)> messagePopup_;
};
