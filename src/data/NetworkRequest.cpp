#include "data/NetworkRequest.h"

#include "core/Log.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/net/FormPost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QByteArray NetworkRequest::encodeRecord(const QJsonValue& record) {
    QByteArray json;
    if (record.isObject()) {
        json = QJsonDocument(record.toObject()).toJson(QJsonDocument::Compact);
    } else if (record.isArray()) {
        json = QJsonDocument(record.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A lone value has no document of its own: write it inside a list and drop the brackets.
        const QByteArray wrapped = QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact);
        json = wrapped.mid(1, wrapped.size() - 2);
    }
    return json.toBase64();
}

NetworkRequest::Decoded NetworkRequest::decodeAnswer(const QByteArray& body) {
    Decoded d;
    d.code = Network::CON_ERROR_DECODE;
    const QByteArray text = body.trimmed();
    if (text.isEmpty()) return d;
    const auto base64 = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!base64) return d;
    // Read inside a list so that every JSON value parses, null and lone texts included.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + base64.decoded + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) return d;
    const QJsonValue value = doc.array().at(0);

    // null, a list, a lone value, and a record without a clear "success" all come to 1551: a
    // caller that waits for its answer must hear of it.
    d.code = Network::CON_ERROR_NULL;
    if (!value.isObject()) return d;
    const QJsonObject answer = value.toObject();
    const QJsonValue success = answer.value(QStringLiteral("success"));
    if (success.isBool()) {
        d.kind = success.toBool() ? Decoded::Kind::Success : Decoded::Kind::Declined;
    } else if (success.isDouble() && (success.toDouble() == 1 || success.toDouble() == 0)) {
        d.kind = success.toDouble() == 1 ? Decoded::Kind::Success : Decoded::Kind::Declined;
    } else {
        return d;
    }
    d.code = 0;
    d.answer = answer;
    return d;
}

NetworkRequest::NetworkRequest(Network* network, const QString& path, const QUrl& address, bool showLoader,
                               bool showError, NetworkCallback cb, const QObject* owner, bool listed)
    : QObject(network), network_(network), path_(path), address_(address), showLoader_(showLoader),
      showError_(showError), cb_(std::move(cb)), owner_(owner), hasOwner_(owner != nullptr), listed_(listed) {
}

void NetworkRequest::start(net::FormPost* exchange) {
    exchange_ = exchange;
}

void NetworkRequest::onExchangeFinished(const net::PostResult& result) {
    exchange_ = nullptr;
    Decoded outcome;
    switch (result.outcome) {
    case net::PostResult::Outcome::TransportFailure:
        outcome.code = Network::CON_ERROR_TRANSPORT;
        if (result.tooLarge) tooLarge(result.reason);
        break;
    case net::PostResult::Outcome::SecurityFailure:
        outcome.code = Network::CON_ERROR_SECURITY;
        break;
    case net::PostResult::Outcome::Answered:
        // A body that comes with an error status is a proxy's or server's error page, not an
        // answer of the game server: the request failed on the way.
        if (result.httpStatus < 200 || result.httpStatus > 299) {
            outcome.code = Network::CON_ERROR_TRANSPORT;
        } else if (const qint64 cap = Network::answerCap(path_); result.body.size() > cap) {
            // The same cap for an answer handed over whole (an exchange in place of HTTP).
            outcome.code = Network::CON_ERROR_TRANSPORT;
            tooLarge(QStringLiteral("answer too large: more than the cap of %1 bytes").arg(cap));
        } else {
            outcome = decodeAnswer(result.body);
        }
        break;
    }
    end(outcome, result.httpStatus);
}

void NetworkRequest::tooLarge(const QString& reason) const {
    // Said in the log: a server (or something posing as one) that answers without end is worth
    // knowing of. The path and the cap only, never the answer.
    qCWarning(logData).noquote() << "the answer to" << path_ << "was refused:" << reason;
    platform::trace(QStringLiteral("error"), path_, {{"message", reason}});
}

void NetworkRequest::end(const Decoded& outcome, int httpStatus) {
    if (ended_) return;
    ended_ = true;
    if (listed_) network_->removeRequest(path_);

    QJsonObject line{{"code", outcome.kind == Decoded::Kind::Failure ? outcome.code : 0}};
    if (outcome.kind != Decoded::Kind::Failure)
        line.insert("success", outcome.kind == Decoded::Kind::Success);
    if (httpStatus > 0) line.insert("status", httpStatus);
    platform::trace(QStringLiteral("answer"), path_, line);

    // A caller that is gone must not act on an answer meant for its old state.
    NetworkCallback cb = (hasOwner_ && owner_.isNull()) ? NetworkCallback() : std::move(cb_);
    cb_ = nullptr;
    auto call = [&](const QJsonObject& record) {
        if (cb) platform::guarded("Network answer", [&] { cb(record); });
    };

    switch (outcome.kind) {
    case Decoded::Kind::Success:
        // The loading view is the caller's to hide.
        call(outcome.answer);
        break;
    case Decoded::Kind::Declined: {
        if (showError_) {
            const QJsonValue message = outcome.answer.value(QStringLiteral("message"));
            QString key;
            if (message.isString())
                key = message.toString();
            else if (message.isDouble() && message.toDouble() != 0)
                key = QString::number(message.toDouble());
            else if (message.isBool() && message.toBool())
                key = QStringLiteral("true");
            if (!key.isEmpty()) network_->messagePopup(key);
        }
        if (showLoader_) network_->hideLoader();
        if (!showError_) call(outcome.answer);
        break;
    }
    case Decoded::Kind::Failure:
        if (showError_) {
            network_->errorPopup(outcome.code);
            if (showLoader_) network_->hideLoader();
        } else {
            call(QJsonObject{{"con_error", outcome.code}});
        }
        break;
    }
    deleteLater();
}
