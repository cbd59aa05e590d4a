// The hub's advert entry points, which every view uses, and the start of the advert layer and of
// the tracking services.
#include "app/App.h"

#include "core/Config.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "economy/AdvertsAds.h"
#include "economy/AttributionSDK.h"
#include "economy/FbUtil.h"
#include "economy/FirebaseUtil.h"
#include "economyview/PopupAd.h"
#include "platform/Guard.h"
#include "platform/device/AdvertService.h"
#include "platform/device/TrackingPermission.h"
#include "platform/time/Clock.h"

#include <QPointer>

// Nothing is built before the timer fires, so until then `advertsAds` is null and the other
// methods here have to test for it. A negative delay counts as 0. A second call keeps what already
// exists and builds only what is still null.
void App::initAdverts(int delay) {
    timekeeping::Clock::instance().singleShot(
        std::max(0, delay),
        [this] {
            // An `os` set on `advertDevice` wins over the configured one, and the advert layer is
            // given the same value.
            const QString os = advertDevice.os.isEmpty() ? config_->os() : advertDevice.os;
            // Desktop systems have neither service.
            if (os == QLatin1String("win")) return;
            // Both live for the whole run; a failure to build one is passed over.
            if (!advertsAds)
                platform::guarded("advert layer", [this, os] {
                    // A full-screen advert covers the whole game.
                    QPointer<App> self(this);
                    // The host is looked up on each call, not captured once, so it yields null
                    // after the hub is destroyed instead of a stale pointer.
                    auto host = [self]() -> display::DisplayObjectContainer* { return self.data(); };
                    advertsAds = new AdvertsAds(advertDevice.service ? advertDevice.service()
                                                                     : device::AdvertService::create(host),
                                                advertDevice.tracking ? advertDevice.tracking()
                                                                      : device::TrackingPermission::create(),
                                                os, this);
                });
            if (!attributionSDK_)
                platform::guarded("attribution",
                                  [this] { attributionSDK_ = std::make_unique<AttributionSDK>(); });
        },
        startScope());
}

// The hook tests both pointers on each event, so a service that appears after this call still
// receives later events, and one that is absent is skipped.
void App::wireTrackingServices() {
    // A recorded event, once its server copy is on its way, goes to the tracking services there
    // are: the social network first, then the analytics.
    AppServices::hooks().trackEvent = [this](const QJsonObject& payload) {
        if (fbUtil) fbUtil->logAppEvent(payload);
        if (firebaseUtil_)
            firebaseUtil_->trackEvent(payload.value(QStringLiteral("kind")).toString(), payload);
    };
}

bool App::adsActive() const {
    // The model is tested first because the setting is read through it; a value other than exactly
    // 1 counts as off.
    return settingsModel_ && settingsModel_->getSettingInt(QStringLiteral("ads_ironsource_active")) == 1 &&
           advertsAds;
}

bool App::isAdReady(const QString& type) {
    return adsActive() && advertsAds->isAdReady(type);
}

// Returns true only when a video has started, and the outcome then arrives through
// `playAdFinished`. Each refusal shows its own popup, which is why the setting and the readiness
// are tested separately here and not through `isAdReady`.
bool App::playAd(const QString& type, bool checkCd) {
    if (!settingsModel_ || settingsModel_->getSettingInt(QStringLiteral("ads_ironsource_active")) != 1) {
        showPopupKey(QStringLiteral("ads_novideo"));
        return false;
    }
    if (!advertsAds || !advertsAds->isAdReady(type)) {
        showPopupKey(QStringLiteral("ads_loading"));
        return false;
    }
    if (checkCd && getAdCountdown() > 0) {
        showPopupKey(QStringLiteral("ads_nextvideo_unavailable"));
        return false;
    }
    settingsModel_->saveEvent(QJsonObject{{"kind", "play_add"}, {"network", AdvertsAds::NETWORK}});
    QPointer<App> self(this);
    const bool started = advertsAds->playRewardedVideo(
        type, [self](const QString& result, const QString& network, const QString& adType) {
            if (self) self->playAdFinished(result, network, adType);
        });
    // Ready a moment ago but refused now: the caller must not wait for a result that never comes.
    if (!started) {
        showPopupKey(QStringLiteral("ads_loading"));
        return false;
    }
    adIsPlaying = true;
    return true;
}

// The playing flag is cleared and the event saved at once, while listeners hear of `AD_FINISHED`
// only after the delay. They get the raw result; the saved event reduces everything but "success"
// to "no_success".
void App::playAdFinished(const QString& result, const QString& network, const QString& type) {
    adIsPlaying = false;
    QPointer<App> self(this);
    timekeeping::Clock::instance().singleShot(
        AD_FINISHED_DELAY_MS,
        [self, result] {
            if (self) self->dispatchEventWith(AD_FINISHED, false, QVariantMap{{"result", result}});
        },
        this);
    if (settingsModel_)
        settingsModel_->saveEvent(
            QJsonObject{{"kind", "play_add_finished"},
                        {"network", network},
                        {"reason", result == QLatin1String("success") ? "success" : "no_success"},
                        {"type", type}});
}

// `latest_ad` is compared as a point in time that may lie ahead: with 1000 stored and a clock at
// 940 the answer is 60, which blocks `playAd` when it checks the countdown. Zero or less means no
// wait, the answer once that time has passed.
qint64 App::getAdCountdown() const {
    const qint64 latest = settingsModel_ ? settingsModel_->getSettingInt(QStringLiteral("latest_ad")) : 0;
    return latest - timekeeping::Clock::instance().now();
}

void App::loadBannerad() {
    if (!settingsModel_ || settingsModel_->getSettingInt(QStringLiteral("bannerads_active")) != 1 ||
        !advertsAds)
        return;
    QPointer<App> self(this);
    advertsAds->fetchBanner(
        [self] {
            if (!self) return;
            self->banneradReady = false;
            if (self->advertsAds) self->advertsAds->showBanner();
        },
        [self] {
            if (!self) return;
            // A failed fetch goes back through `checkBannerads`, not straight to another fetch, so
            // the node interval still applies to it.
            timekeeping::Clock::instance().singleShot(
                2000,
                [self] {
                    if (self) self->checkBannerads(0);
                },
                self.data());
        });
}

// Counting begins at the node equal to `bannerads_node_first`, which makes a banner due at once;
// after that `node_id` no longer matters. With a first node of 40 and an interval of 3, node 40
// triggers one, the next two calls only count 1 and 2, and the third triggers again.
void App::checkBannerads(int node_id) {
    if (!settingsModel_ || settingsModel_->getSettingInt(QStringLiteral("bannerads_active")) != 1) return;
    bool reachedNow = false;
    if (settingsModel_->getSettingInt(QStringLiteral("bannerads_start_reached")) == 0) {
        if (node_id != settingsModel_->getSettingInt(QStringLiteral("bannerads_node_first"))) return;
        settingsModel_->setSetting(QStringLiteral("bannerads_start_reached"), 1);
        reachedNow = true;
    }
    const qint64 count = settingsModel_->getSettingInt(QStringLiteral("bannerads_node_count")) + 1;
    settingsModel_->setSetting(QStringLiteral("bannerads_node_count"), count);
    if (!reachedNow && count < settingsModel_->getSettingInt(QStringLiteral("bannerads_node_interval")))
        return;
    // The counter restarts when a banner falls due, whether or not it can be loaded now; outside
    // the chat page only the flag is set.
    settingsModel_->setSetting(QStringLiteral("bannerads_node_count"), 0);
    if (currentPageName == QLatin1String("Chat"))
        loadBannerad();
    else
        banneradReady = true;
}

void App::showTrackingPrePrompt(std::function<void()> pressed) {
    auto* prompt = new PopupAd();
    addOverlay(prompt);
    QPointer<PopupAd> guard(prompt);
    // The button's answer is ignored: `pressed` runs either way, and even if the prompt is already
    // gone.
    prompt->show([this, guard, pressed](bool) {
        // Gone at once: the system's own prompt follows, so its closing is not to be seen.
        if (guard) removeOverlay(guard.data(), true);
        if (pressed) pressed();
    });
}
