// The hub's entry points to the rewarded videos of the advert layer.
#include "core/App.h"

#include "data/SettingsModel.h"
#include "economy/RewardedVideos.h"
#include "platform/time/Clock.h"

#include <QPointer>
#include <QVariant>

// Two gates: the setting must be exactly 1, and the advert layer must be a RewardedVideos. A
// missing layer casts to null and counts as inactive.
bool App::adsActive() const {
    return settingsModel && settingsModel->getSettingInt(QStringLiteral("ads_ironsource_active")) == 1 &&
           dynamic_cast<RewardedVideos*>(advertsAds.data());
}

bool App::isAdReady(const QString& type) {
    // adsActive() has already proved the cast on the next line non-null, which is why the result
    // is used there without a check.
    if (!adsActive()) return false;
    return dynamic_cast<RewardedVideos*>(advertsAds.data())->isAdReady(type);
}

bool App::playAd(const QString& type, bool checkCd) {
    if (!settingsModel || settingsModel->getSettingInt(QStringLiteral("ads_ironsource_active")) != 1) {
        showPopupKey(QStringLiteral("ads_novideo"));
        return false;
    }
    auto* layer = dynamic_cast<RewardedVideos*>(advertsAds.data());
    if (!layer || !layer->isAdReady(type)) {
        showPopupKey(QStringLiteral("ads_loading"));
        return false;
    }
    // With checkCd false the waiting time between videos is ignored, but the setting and a ready
    // video are still required.
    if (checkCd && getAdCountdown() > 0) {
        showPopupKey(QStringLiteral("ads_nextvideo_unavailable"));
        return false;
    }
    settingsModel->saveEvent({{"kind", "play_add"}, {"network", "ironsource"}});
    // The result may arrive after the hub is gone; the callback tests this pointer before it
    // touches a member.
    QPointer<App> self(this);
    const bool started = layer->playRewardedVideo(type, [self, type](const QString& result) {
        if (!self) return;
        self->adIsPlaying = false;
        timekeeping::Clock::instance().singleShot(
            AD_RESULT_DELAY_MS,
            [self, result] {
                if (self) self->dispatchEventWith(AD_FINISHED, false, QVariantMap{{"result", result}});
            },
            self.data());
        if (self->settingsModel)
            self->settingsModel->saveEvent(
                {{"kind", "play_add_finished"},
                 {"network", "ironsource"},
                 {"reason", result == QLatin1String("success") ? "success" : "no_success"},
                 {"type", type}});
    });
    // A video that could not be shown after all leaves the sounds on and reports nothing.
    if (started) adIsPlaying = true;
    return started;
}

// Milliseconds until the next video is allowed, so latest_ad holds a moment to wait for: 5000 at
// clock time 3000 gives 2000, still blocked. Zero or less means no wait, as does a hub without
// settings.
qint64 App::getAdCountdown() const {
    const qint64 latest = settingsModel ? settingsModel->getSettingInt(QStringLiteral("latest_ad")) : 0;
    return latest - timekeeping::Clock::instance().now();
}
