#include "data/Network.h"

#include "core/Config.h"
#include "data/NetworkRequest.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/net/FormPost.h"
#include "platform/net/ServerAddress.h"

#include <QMetaObject>

Network* Network::getInstance() {
    static Network* instance = new Network();
    return instance;
}

Network::Network() : poster_(new net::FormPoster(this)) {}

QString Network::url() const {
    // Read at every request, not once: the address comes from the command line or storage and
    // may be set after the first model holds the client.
    const QString base = Config::getInstance()->url();
    if (base.isEmpty()) return QString();
    return base + Config::API_PATH;
}

void Network::setUserdataProvider(std::function<QJsonObject()> provider) {
    userdataProvider_ = std::move(provider);
}

void Network::setLoaderHooks(std::function<void()> show, std::function<void()> hide) {
    showLoader_ = std::move(show);
    hideLoader_ = std::move(hide);
}

void Network::setErrorPopupHook(std::function<void(int code)> popup) {
    errorPopup_ = std::move(popup);
}

void Network::setMessagePopupHook(std::function<void(const QString& messageKey)> popup) {
    messagePopup_ = std::move(popup);
}

QJsonObject Network::buildUserdata() const {
    QJsonObject settings;
    if (userdataProvider_) platform::guarded("Network userdata", [&] { settings = userdataProvider_(); });
    auto setting = [&](const char* key, const QJsonValue& fallback) {
        const QJsonValue v = settings.value(QLatin1String(key));
        return v.isUndefined() ? fallback : v;
    };
    return QJsonObject{
        {"app_version", Config::APP_VERSION},
        {"env", Config::ENV},
        {"abtest_env", Config::ABTEST_ENV},
        {"os", Config::getInstance()->os()},
        {"lang", setting("lang", QString())},
        {"app_id", setting("app_id", QJsonValue::Null)},
        {"abtest_id", setting("abtest_id", QJsonValue::Null)},
        {"appupdate_id", setting("appupdate_id", QJsonValue::Null)},
    };
}

void Network::sendRequest(const QString& path, const QJsonObject& data, NetworkCallback cb, bool showLoader,
                          bool showError, const QObject* owner) {
    send(path, QJsonValue(data), std::move(cb), showLoader, showError, owner);
}

void Network::sendRequestValue(const QString& path, const QJsonValue& data, NetworkCallback cb,
                               bool showLoader, bool showError, const QObject* owner) {
    send(path, data, std::move(cb), showLoader, showError, owner);
}

void Network::send(const QString& path, const QJsonValue& data, NetworkCallback cb, bool showLoader,
                   bool showError, const QObject* owner) {
    if (pending_.contains(path) || waiting_.contains(path)) {
        if (reportPaths().contains(path)) {
            // Behind the pending one and the reports already waiting, so they go out in order.
            waiting_[path].append(
                Waiting{data, std::move(cb), showLoader, showError, owner, owner != nullptr});
            platform::trace(QStringLiteral("request"), path, {{"sent", false}, {"reason", "waiting"}});
            return;
        }
        if (pending_.contains(path)) {
            platform::trace(QStringLiteral("request"), path, {{"sent", false}, {"reason", "pending"}});
            return;
        }
    }
    post(path, data, std::move(cb), showLoader, showError, owner);
}

void Network::post(const QString& path, const QJsonValue& data, NetworkCallback cb, bool showLoader,
                   bool showError, const QObject* owner) {
    const QString base = url();
    if (base.isEmpty()) {
        // Offline: nothing is sent and the caller hears of it on the next turn, as it would
        // of a refused connection.
        platform::trace(QStringLiteral("request"), path, {{"sent", false}, {"reason", "offline"}});
        failSoon(path, CON_ERROR_TRANSPORT, std::move(cb), showLoader, showError, owner);
        return;
    }
    const QUrl baseUrl(base);
    const QUrl address(base + path);
    // The address must be https (or http on loopback), and the path must not reach another host.
    if (!net::isAllowedServerUrl(baseUrl) || !address.isValid() || address.scheme() != baseUrl.scheme() ||
        address.host() != baseUrl.host() || address.port() != baseUrl.port()) {
        platform::trace(QStringLiteral("request"), path, {{"sent", false}, {"reason", "insecure address"}});
        failSoon(path, CON_ERROR_SECURITY, std::move(cb), showLoader, showError, owner);
        return;
    }

    QList<net::FormField> fields{
        {QByteArrayLiteral("userdata"), NetworkRequest::encodeRecord(buildUserdata())}};
    if (!data.isUndefined() && !data.isNull())
        fields.append({QByteArrayLiteral("data"), NetworkRequest::encodeRecord(data)});

    pending_.append(path);
    auto* request =
        new NetworkRequest(this, path, address, showLoader, showError, std::move(cb), owner, true);
    platform::trace(QStringLiteral("request"), path);
    if (showLoader) this->showLoader();
    QPointer<NetworkRequest> guard(request);
    auto finished = [guard](const net::PostResult& result) {
        if (guard) guard->onExchangeFinished(result);
    };
    if (exchange_) {
        exchange_(address, fields, finished);
        return;
    }
    request->start(poster_->post(address, fields, idleTimeoutMs_, answerCap(path), finished));
}

void Network::failSoon(const QString& path, int code, NetworkCallback cb, bool showLoader, bool showError,
                       const QObject* owner) {
    auto* request =
        new NetworkRequest(this, path, QUrl(), showLoader, showError, std::move(cb), owner, false);
    if (showLoader) this->showLoader();
    QPointer<NetworkRequest> guard(request);
    QMetaObject::invokeMethod(
        this,
        [guard, code] {
            NetworkRequest::Decoded failure;
            failure.code = code;
            if (guard) guard->end(failure, 0);
        },
        Qt::QueuedConnection);
}

void Network::removeRequest(const QString& path) {
    const qsizetype i = pending_.indexOf(path);
    if (i >= 0) pending_.removeAt(i);
    if (!waiting_.contains(path) || pending_.contains(path)) return;
    // On the next turn: the ended request first reports its own answer.
    QMetaObject::invokeMethod(
        this, [this, path] { sendWaiting(path); }, Qt::QueuedConnection);
}

qint64 Network::answerCap(const QString& path) {
    // Answers are Base64 of JSON, a third larger than the record. Most are a flag, a code or a
    // few fields; these carry lists.
    constexpr qint64 MiB = 1024 * 1024;
    static const QHash<QString, qint64> caps{
        // A whole savegame: every node that is not closed, the media, the variables, the levels.
        {QStringLiteral("savegames/apply"), 64 * MiB},
        // The theme list, every theme's description with it.
        {QStringLiteral("testthemes/get"), 8 * MiB},
        // The server settings: switches, texts, lives offers, episodes, the update announcement.
        {QStringLiteral("devices/saveInfo"), 2 * MiB},
        // The link cards.
        {QStringLiteral("reflinks/get"), 2 * MiB},
        // The advert units.
        {QStringLiteral("adunits/get"), 1 * MiB},
    };
    return caps.value(path, DEFAULT_ANSWER_CAP);
}

const QStringList& Network::reportPaths() {
    static const QStringList paths{QStringLiteral("devices/lifeUsed"), QStringLiteral("devices/saveEvent")};
    return paths;
}

void Network::sendWaiting(const QString& path) {
    if (pending_.contains(path)) return;
    auto it = waiting_.find(path);
    if (it == waiting_.end()) return;
    Waiting next = it->takeFirst();
    if (it->isEmpty()) waiting_.erase(it);
    // The report still goes when its sender is gone (a reload dropped the model that used a
    // life); only its answer has nobody left to hear it.
    const bool senderGone = next.hasOwner && next.owner.isNull();
    post(path, next.data, senderGone ? NetworkCallback() : std::move(next.cb), next.showLoader,
         next.showError, senderGone ? nullptr : next.owner.data());
    // A report that could not go out at all (offline) holds no path: the next one follows.
    if (!pending_.contains(path) && waiting_.contains(path))
        QMetaObject::invokeMethod(
            this, [this, path] { sendWaiting(path); }, Qt::QueuedConnection);
}

void Network::showLoader() const {
    if (showLoader_) platform::guarded("Network loader", showLoader_);
}

void Network::hideLoader() const {
    if (hideLoader_) platform::guarded("Network loader", hideLoader_);
}

void Network::errorPopup(int code) const {
    if (errorPopup_) platform::guarded("Network error popup", [&] { errorPopup_(code); });
}

void Network::messagePopup(const QString& key) const {
    if (messagePopup_) platform::guarded("Network message popup", [&] { messagePopup_(key); });
}
