#pragma once
// One request to the game server in flight: made by Network for each request it sends, gone
// when the request has ended. It owns the HTTP exchange, decodes the answer and reports it.
#include "data/Network.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace net {
class FormPost;
struct PostResult;
} // namespace net

class NetworkRequest : public QObject {
public:
    // What an answer body came to.
    struct Decoded {
        enum class Kind { Success, Declined, Failure };
        Kind kind = Kind::Failure;
        int code = 0;       // the con_error code of a failure
        QJsonObject answer; // the server's record for Success and Declined
    };

    // The form value of a record: Base64 (standard alphabet, padded, one line) of its JSON text.
    static QByteArray encodeRecord(const QJsonValue& record);
    // Base64 of JSON, "success" true or 1 (Success), false or 0 (Declined); anything else fails.
    static Decoded decodeAnswer(const QByteArray& body);

    const QString& path() const { return path_; }
    const QUrl& address() const { return address_; }

private:
    friend class Network;
    NetworkRequest(Network* network, const QString& path, const QUrl& address, bool showLoader,
                   bool showError, NetworkCallback cb, const QObject* owner, bool listed);
    void start(net::FormPost* exchange);
    void onExchangeFinished(const net::PostResult& result);
    // Logs an answer refused for its size.
    void tooLarge(const QString& reason) const;
    // Ends the request: frees the path, then reports to the loader, popups and callback.
    void end(const Decoded& outcome, int httpStatus);

    Network* network_;
    QString path_;
    QUrl address_;
    bool showLoader_;
    bool showError_;
    NetworkCallback cb_;
    QPointer<const QObject> owner_;
    bool hasOwner_;
    bool listed_; // whether the path stands in the pending list for this request
    bool ended_ = false;
    QPointer<net::FormPost> exchange_;
};
