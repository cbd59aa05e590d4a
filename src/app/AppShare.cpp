// The share-for-lives rewards: lives for telling others about the game on the social network or
// through the messenger, each paid once per installation.
#include "app/App.h"

#include "data/SettingsModel.h"
#include "economy/FbUtil.h"
#include "frame/ViewSupport.h"
#include "platform/device/MessengerShare.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <QPointer>

void App::shareForLifes() {
    // Without the social network (a desktop system) there is nowhere to share.
    if (!fbUtil) return;
    // Listening first: a service that cannot share answers at once. A second share replaces the
    // listener, so one answer pays at most once.
    shareListener = listen(SHARE_FINISHED, [this](const display::Event& event) {
        shareListener.reset();
        if (!event.data.toMap().value(QStringLiteral("success")).toBool()) {
            showPopupKey(QStringLiteral("share_failed"));
            return;
        }
        if (!settingsModel_ || settingsModel_->getSettingInt(QStringLiteral("share_heart_finished")) != 0)
            return;
        const double reward = settingsModel_->getSetting(QStringLiteral("share_heart_reward")).toDouble();
        settingsModel_->saveEvent(
            QJsonObject{{"kind", "share"}, {"type", FbUtil::NETWORK}, {"amount", reward}});
        settingsModel_->setSetting(QStringLiteral("share_heart_finished"), 1);
        changeLifes(reward);
    });
    fbUtil->shareLink(viewsupport::lang(QStringLiteral("fb_share_link")),
                      viewsupport::lang(QStringLiteral("fb_share_title")),
                      viewsupport::lang(QStringLiteral("fb_share_description")));
}

void App::shareWhatsappForLifes() {
    if (!messengerShare) messengerShare = device::MessengerShare::create();
    // Nothing opened (no messenger here): nothing can have been shared, so nothing is paid.
    if (!messengerShare->sendText(viewsupport::lang(QStringLiteral("whatsapp_share_text")))) return;
    QPointer<App> self(this);
    // The messenger never reports a send: the reward follows the send screen after a while.
    timekeeping::Clock::instance().singleShot(
        WHATSAPP_REWARD_DELAY_MS,
        [self] {
            if (!self || !self->settingsModel_) return;
            SettingsModel& settings = *self->settingsModel_;
            if (settings.getSettingInt(QStringLiteral("share_heart_whatsapp_finished")) != 0) return;
            const double reward =
                settings.getSetting(QStringLiteral("share_heart_whatsapp_reward")).toDouble();
            settings.saveEvent(QJsonObject{{"kind", "share"}, {"type", "whatsapp"}, {"amount", reward}});
            settings.setSetting(QStringLiteral("share_heart_whatsapp_finished"), 1);
            self->changeLifes(reward);
        },
        startScope());
}
