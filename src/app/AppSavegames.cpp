// The savegame popups, the store links and the end-of-episode pages of the hub.
#include "app/App.h"

#include "apps/Reflinks.h"

#include "core/Config.h"
#include "core/Start.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/Page.h"
#include "frame/Popup.h"
#include "frame/ViewSupport.h"
#include "platform/time/Clock.h"
#include "storyview/EpisodeWaitEN.h"
#include "storyview/GameOver.h"
#include "storyview/PopupSavegame.h"
#include "storyview/PopupSavegameEnter.h"
#include "storyview/SavegamesModel.h"

#include <QPointer>

namespace {
// Time between closing the current popup and opening the code entry in enterSavegameCode.
constexpr qint64 ENTER_CODE_DELAY_MS = 500;
// These two pages are held at file level, not by the App. The QPointers do not own them and turn
// null when a page is destroyed.
QPointer<EpisodeWaitEN> episodeWait;
QPointer<GameOver> gameOver;
} // namespace

// Finds or builds the page for a name and returns it. A null result means that there is no bottom
// layer or that the name is not one of the three handled here.
Page* App::endAreaPage(const QString& name, const QVariantMap& chatType, const QVariantMap& options) {
    Q_UNUSED(chatType);
    if (!_bottomLayer) return nullptr;
    if (name == QLatin1String("Episodewait")) {
        // Having a page is not enough: one that hangs on another layer, or on none, would not
        // appear in this hub, so a new one is built for the current bottom layer.
        if (!episodeWait || episodeWait->parent() != _bottomLayer) {
            episodeWait = new EpisodeWaitEN();
            _bottomLayer->addChild(episodeWait.data());
        }
        // Set on every call, so a reused page also shows the episode now asked for. Without the
        // option it is episode 1.
        episodeWait->setEpisode(options.value(QStringLiteral("episode"), 1).toInt());
        return episodeWait.data();
    }
    if (name == QLatin1String("GameOver")) {
        if (!gameOver || gameOver->parent() != _bottomLayer) {
            gameOver = new GameOver();
            _bottomLayer->addChild(gameOver.data());
        }
        return gameOver.data();
    }
    if (name == QLatin1String("Reflinks")) {
        // Once per start: later openings show the same page with the cards of its first.
        if (!reflinksPage_ || reflinksPage_->parent() != _bottomLayer) {
            reflinksPage_ = new Reflinks();
            _bottomLayer->addChild(reflinksPage_.data());
        }
        return reflinksPage_.data();
    }
    return nullptr;
}

// Must stay in step with the branches of endAreaPage: a name added to only one of them is either
// listed without a page or built without being listed.
const QStringList& App::endAreaPageNames() {
    static const QStringList names{QStringLiteral("Episodewait"), QStringLiteral("GameOver"),
                                   QStringLiteral("Reflinks")};
    return names;
}

void App::showPopupSavegame() {
    showPopupSprite(Popup::freedWhenLetGo(new PopupSavegame()), QStringLiteral("info"), {},
                    QVariantMap{{"btn_ok", viewsupport::lang(QStringLiteral("schließen"))}});
}

void App::enterSavegameCode() {
    hidePopup();
    QPointer<App> self(this);
    // Tied to the start scope and guarded by the QPointer, so the entry does not open on a hub
    // that has gone in the meantime.
    timekeeping::Clock::instance().singleShot(
        ENTER_CODE_DELAY_MS,
        [self] {
            if (!self) return;
            self->showPopupSprite(Popup::freedWhenLetGo(new PopupSavegameEnter()), QStringLiteral("info"), {},
                                  QVariantMap{{"btn_ok", viewsupport::lang(QStringLiteral("Abbrechen"))}});
        },
        startScope());
}

// The answer is ignored here; the empty callback only fills the parameter.
void App::enterSavegameCodeStart(const QString& code) {
    if (savegamesModel_) savegamesModel_->applySavegame(code, [](const QJsonObject&) {});
}

void App::startGenerateSavegame() {
    hidePopup();
    if (!savegamesModel_) return;
    QPointer<App> self(this);
    savegamesModel_->saveGame([self](const QJsonObject& answer) {
        // Read through a variant, so a code sent as a JSON number also becomes text.
        if (!self) return;
        // The code only, never into the log or the trace.
        const QString token = answer.value(QStringLiteral("savegame_token")).toVariant().toString();
        // Both a code and a success flag are needed; otherwise the method ends without a popup.
        if (token.isEmpty() || !answer.value(QStringLiteral("success")).toBool()) return;
        // Traced by its key: the shown text holds the code.
        self->showPopup(
            viewsupport::replaceFirst(viewsupport::lang(QStringLiteral("savegame_generate_success")), token),
            QStringLiteral("info"), {},
            QVariantMap{{"text_key", QStringLiteral("savegame_generate_success")}});
    });
}

QString App::getStoreLink(const QString& force) const {
    // Without a config the system is empty, which leads to the Google link unless "ios" is forced.
    return storeLinkFor(force, config_ ? config_->os() : QString(),
                        Start::current().settingsModel().getLangugeString());
}

// A forced store outranks the system: "android" on an iOS device gives the Google link, while an
// empty or unknown force follows the system. The language matters for Apple only, where "de" adds
// the country part to the path.
QString App::storeLinkFor(const QString& force, const QString& os, const QString& language) {
    if (force == QLatin1String("ios") || (force != QLatin1String("android") && os == QLatin1String("ios")))
        return Config::STORE_APPLE +
               (language == QLatin1String("de") ? QStringLiteral("/de/app/id") : QStringLiteral("/app/id")) +
               Config::STORE_APPLE_ID + QStringLiteral("?action=write-review");
    return Config::STORE_GOOGLE + QStringLiteral("/store/apps/details?id=") + Config::STORE_GOOGLE_PACKAGE;
}

void App::gotoStore(const QString& force) {
    openLink(getStoreLink(force));
}
