// The hub's loading view, its update-error panel and the link to the support contact form.
#include "app/App.h"
#include "core/Log.h"

#include "core/Config.h"
#include "data/DBConnection.h"
#include "data/SettingsModel.h"
#include "frame/LoadingView.h"
#include "frame/Popup.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/device/LinkOpener.h"
#include "platform/time/Clock.h"
#include "story/Node.h"
#include "story/NodesModel.h"
#include "storyview/SavegamesModel.h"

#include <QDebug>
#include <QHostAddress>
#include <QUrl>

LoadingView* App::loadingView() const {
    return _loading.data();
}

void App::startLoading(const QVariantMap& /*options*/) {
    if (!_loading) {
        _loading = new LoadingView();
        addChild(_loading.data());
    } else if (_topLayer && getChildIndex(_loading.data()) < getChildIndex(_topLayer)) {
        // Layers built after the view (a new start) would cover it.
        setChildIndex(_loading.data(), numChildren() - 1);
    }
    _loading->setLoading(true, QVariantMap{{QStringLiteral("mode"), QStringLiteral("black")}});
}

void App::stopLoading() {
    if (_loading) _loading->setLoading(false);
}

void App::setLoadingProgress(const QString& text, double pct) {
    if (_loading) _loading->setProgress(text, pct);
}

void App::setLoadingSkip(std::function<void()> onSkip) {
    loadingSkip_ = std::move(onSkip);
}

void App::showLoadingError(std::function<void()> onSkip) {
    if (onSkip) loadingSkip_ = std::move(onSkip);
    if (_loading) _loading->showLoadingError();
}

void App::skipLoadingError() {
    if (_loading) _loading->hideLoadingError();
    // Taken before it runs: the continuation goes on once, and a later failure names its own.
    std::function<void()> next = std::move(loadingSkip_);
    loadingSkip_ = nullptr;
    if (next)
        platform::guarded("App::skipLoadingError", next);
    else
        stopLoading();
}

QString App::contactFormUrl() const {
    const QString language = settingsModel_ ? settingsModel_->getLangugeString() : config_->device_lang();
    const QString page = language == QStringLiteral("de") ? Config::CONTACT_PAGE : Config::CONTACT_PAGE_EN;
    auto setting = [this](const QString& key) {
        return settingsModel_ ? settingsModel_->getSettingString(key) : QStringLiteral("null");
    };
    QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("identifier"), QStringLiteral("Tallowick")},
        {QStringLiteral("os"), config_->os()},
        {QStringLiteral("app_id"), setting(QStringLiteral("app_id"))},
        {QStringLiteral("db_version"), setting(QStringLiteral("version"))},
        {QStringLiteral("app_version"), Config::APP_VERSION},
        {QStringLiteral("latest_sort"),
         QString::number(settingsModel_ ? settingsModel_->getSettingInt(QStringLiteral("node_sort")) : 0)},
    };
    if (nodesModel_) {
        if (const Node* latest = nodesModel_->getLatestNodeBySort()) {
            pairs.append({QStringLiteral("latest_node_id"), QString::number(latest->id)});
            pairs.append({QStringLiteral("latest_node_chapter_id"), QString::number(latest->chapter_id)});
            pairs.append({QStringLiteral("latest_node_sort"), QString::number(latest->sort)});
        }
    }
    // Every value is percent-encoded, so a name or text with "&", "#", "+" or spaces cannot
    // break the query; the Base64 is encoded again, since "+", "/" and "=" mean something in an
    // address too.
    QStringList parts;
    for (const auto& [key, value] : pairs)
        parts << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    const QByteArray base64 = parts.join(QLatin1Char('&')).toUtf8().toBase64();
    return page + QStringLiteral("?data=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(base64)));
}

void App::gotoContactForm() {
    const QString url = contactFormUrl();
    if (savegamesModel_) savegamesModel_->saveGame({}, true);
    if (settingsModel_)
        settingsModel_->saveEvent(QJsonObject{{QStringLiteral("kind"), QStringLiteral("contact_clicked")}});
    openLink(url);
}

bool App::openLink(const QString& address) {
    return device::LinkOpener::open(address);
}

void App::wireLoadingServices() {
    DBConnection* connection = DBConnection::getInstance();
    connection->setProgressHandler(
        [this](const QString& text, double fraction) { setLoadingProgress(text, fraction); });
    // The failed step has named its way on with setLoadingSkip before it began.
    connection->setLoadingErrorHandler([this] { showLoadingError(); });
    // The game plays on (a write that failed is reported as any other); the player must know
    // that what they play now is not kept.
    // The connection outlives this hub (a test's next game): the handler holds it weakly.
    connection->setStorageFullHandler([hub = HubPointer(this)] {
        qCWarning(logApp) << "the storage is full: the game's progress is not saved until there is space";
        platform::trace(QStringLiteral("log"), QStringLiteral("storage full"));
        if (hub) static_cast<App*>(hub.get())->tellStorageFull();
    });
}

QString App::storageFullText(const QString& language) {
    // Built in: with a full disk there may be no way to the texts of the database either.
    if (language == QLatin1String("en"))
        return QStringLiteral("Your phone's storage is full. Your progress cannot be saved until there "
                              "is space again.");
    if (language == QLatin1String("fr"))
        return QStringLiteral("La mémoire de ton téléphone est pleine. Ta progression ne pourra pas être "
                              "sauvegardée tant qu'il n'y aura pas de place.");
    return QStringLiteral("Der Speicher deines Handys ist voll. Dein Spielstand kann erst wieder "
                          "gespeichert werden, wenn Platz frei ist.");
}

void App::tellStorageFull() {
    // A popup on screen belongs to the story or a question; replacing it would lose its answer.
    // Before the start has built its pages there is no screen to tell it on yet.
    Popup* shown = popup();
    if (!isStarted() || (shown && shown->isOnStage() && shown->visible())) {
        HubPointer hub(this);
        timekeeping::Clock::instance().singleShot(1000, [hub] {
            if (hub) static_cast<App*>(hub.get())->tellStorageFull();
        });
        return;
    }
    const QString language = settingsModel_ ? settingsModel_->getLangugeString() : config_->device_lang();
    showPopup(storageFullText(language), QStringLiteral("info"));
}
