#include "economy/AdvertsAds.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/EconomyCalls.h"
#include "core/hub/Overlays.h"

#include "core/ApplicationUtil.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "economy/AdunitsModel.h"
#include "economy/FbUtil.h"
#include "platform/Guard.h"

#include <algorithm>

namespace {

// The advert layer lives for the whole run: an advert may end, or a consent answer come, between
// two starts, when there are no settings to write to.
SettingsModel* settings() {
    return Start::activeSettings();
}

qint64 settingInt(const QString& key) {
    SettingsModel* s = settings();
    return s ? s->getSettingInt(key) : 0;
}

// The interstitial's ad unit of this system from the server's settings; empty for none.
QString interstitialUnit(const QString& os) {
    SettingsModel* s = settings();
    if (!s) return QString();
    const QString unit = s->getSettingString(os == QLatin1String("ios") ? QStringLiteral("adunit_ios")
                                                                        : QStringLiteral("adunit_android"));
    return unit == QLatin1String("null") ? QString() : unit.trimmed();
}

} // namespace

AdvertsAds::AdvertsAds(std::unique_ptr<device::AdvertService> service,
                       std::unique_ptr<device::TrackingPermission> tracking, const QString& os,
                       QObject* parent)
    : QObject(parent), service_(std::move(service)), tracking_(std::move(tracking)), os_(os) {
    if (!isSupported()) return;
    // Any failure of the service's set-up leaves the layer without adverts, unseen by the player.
    if (!platform::guarded("advert layer set-up", [this] { setUp(); })) service_.reset();
}

AdvertsAds::~AdvertsAds() {
    // The adverts go before the service that made them.
    slots_.clear();
    interstitial_.reset();
}

bool AdvertsAds::isSupported() const {
    return service_ && service_->isSupported() &&
           (os_ == QLatin1String("ios") || os_ == QLatin1String("android"));
}

void AdvertsAds::setUp() {
    timekeeping::Clock::instance().singleShot(
        IDFA_DELAY_MS, [this] { askIdfaConsent(); }, this);
    device::AdvertSetup setup;
    setup.publisherId = Config::getInstance()->adAppId();
    setup.testDeviceIds = Config::getInstance()->adTestDevices();
    setup.initialised = [this] { onInitialised(); };
    setup.consentFormClosed = [] {
        if (Hub* app = Hub::active(); app && DeviceServices::current().applicationUtility())
            DeviceServices::current().applicationUtility()->setStatusBar();
    };
    service_->initialise(setup);
    allowPersonalizedAds_ = true;
}

void AdvertsAds::onInitialised() {
    if (initialised_ || !isSupported()) return;
    initialised_ = true;
    updateAdunits();
    startInterstitialTimeout();
}

// ---- rewarded slots ----

void AdvertsAds::updateAdunits() {
    if (!isSupported()) return;
    struct Unit {
        QString type, adunit;
    };
    QList<Unit> units;
    if (const Start* start = Start::ready())
        for (const DBRow& row : start->adunitsModel().rows())
            units.append({row.value(QStringLiteral("type")).toString(),
                          row.value(QStringLiteral("adunit")).toString()});
    if (units.isEmpty()) units.append({DEFAULT_TYPE, Config::getInstance()->adUnitVideo()});

    for (const Unit& unit : units) {
        auto same =
            std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.type == unit.type; });
        if (same != slots_.end() && same->id != unit.adunit) {
            // A video dropped while it shows never reports back: its show ends as closed.
            if (same->adunit.get() == showing_) {
                showing_ = nullptr;
                report(QStringLiteral("closed"));
            }
            slots_.erase(same);
            same = slots_.end();
        }
        if (same != slots_.end()) continue; // the same unit: kept, loaded or not
        std::unique_ptr<device::AdvertObject> video;
        platform::guarded("rewarded video", [&] { video = service_->createRewardedVideo(unit.adunit); });
        if (!video) continue; // the type goes without a slot
        video->setHandlers(rewardedHandlers());
        slots_.push_back(Slot{unit.adunit, unit.type, std::move(video)});
        fetchRewardedAd(unit.type);
    }

    readiness_.start(
        READY_INTERVAL_MS, [this] { checkReadiness(); }, true);

    if (!service_->supportsInterstitials()) return;
    const QString unit = interstitialUnit(os_);
    if (unit.isEmpty() || (interstitial_ && interstitial_->adUnitId() == unit)) return;
    if (interstitial_) interstitial_->setHandlers({});
    interstitial_.reset();
    platform::guarded("interstitial", [&] { interstitial_ = service_->createInterstitial(unit); });
    if (!interstitial_) return;
    device::AdHandlers handlers;
    handlers.dismissed = [this] { startInterstitialTimeout(); };
    interstitial_->setHandlers(handlers);
}

void AdvertsAds::checkReadiness() {
    // By type first: a listener of "adIsReady" may renew the slots.
    const QStringList types = slotTypes();
    for (const QString& type : types)
        if (isAdReady(type))
            if (auto* hub = EconomyCalls::active()) hub->adIsReady(type);
}

AdvertsAds::Slot* AdvertsAds::slotFor(const QString& type) {
    return const_cast<Slot*>(std::as_const(*this).slotFor(type));
}

const AdvertsAds::Slot* AdvertsAds::slotFor(const QString& type) const {
    for (const Slot& slot : slots_)
        if (slot.type == type) return &slot;
    if (type == DEFAULT_TYPE) return nullptr;
    for (const Slot& slot : slots_)
        if (slot.type == DEFAULT_TYPE) return &slot;
    return nullptr;
}

device::AdvertObject* AdvertsAds::getRewardedAd(const QString& type) const {
    const Slot* slot = slotFor(type);
    return slot ? slot->adunit.get() : nullptr;
}

QStringList AdvertsAds::slotTypes() const {
    QStringList types;
    for (const Slot& slot : slots_)
        types << slot.type;
    return types;
}

device::AdRequest AdvertsAds::request() const {
    device::AdRequest r;
    r.personalized = allowPersonalizedAds_;
    if (os_ == QLatin1String("android")) r.maxContentRating = MAX_CONTENT_RATING;
    return r;
}

void AdvertsAds::fetchRewardedAd(const QString& type) {
    if (!isSupported()) return;
    Slot* slot = slotFor(type);
    if (!slot) return;
    latestType_ = type;
    slot->adunit->load(request());
}

bool AdvertsAds::isAdReady(const QString& type) {
    if (!isSupported()) return false;
    const Slot* slot = slotFor(type);
    if (slot && slot->adunit->isLoaded()) return true;
    fetchRewardedAd(type);
    return false;
}

bool AdvertsAds::playRewardedVideo(const QString& type, ResultCallback cb) {
    if (!isSupported()) return false;
    // A result still owed to the previous show reaches its caller before the slot is reused.
    report(QStringLiteral("closed"));
    resultCb_ = std::move(cb);
    ++showSerial_;
    if (!isAdReady(type)) {
        resultCb_ = nullptr;
        return false;
    }
    latestType_ = type;
    showing_ = slotFor(type)->adunit.get();
    showing_->show();
    return true;
}

device::AdHandlers AdvertsAds::rewardedHandlers() {
    device::AdHandlers handlers;
    handlers.rewardEarned = [this] { onRewardEarned(); };
    handlers.dismissed = [this] { onDismissed(); };
    handlers.showFailed = [this] { onShowFailed(); };
    return handlers;
}

void AdvertsAds::report(const QString& result) {
    if (!resultCb_) return;
    // Cleared first: the caller may start the next video from its result.
    const ResultCallback cb = std::move(resultCb_);
    resultCb_ = nullptr;
    cb(result, NETWORK, latestType_);
}

void AdvertsAds::onRewardEarned() {
    report(QStringLiteral("success"));
}

void AdvertsAds::onDismissed() {
    showing_ = nullptr;
    fetchRewardedAd(latestType_);
    // A reward that comes just after the dismissal still counts; only this show's result is due.
    const quint64 serial = showSerial_;
    timekeeping::Clock::instance().singleShot(
        CLOSED_DELAY_MS,
        [this, serial] {
            if (serial == showSerial_) report(QStringLiteral("closed"));
        },
        this);
}

void AdvertsAds::onShowFailed() {
    // A video that loaded but could not be shown ends its show as closed, so the caller hears
    // its one result and the game's sounds come back.
    showing_ = nullptr;
    report(QStringLiteral("closed"));
    fetchRewardedAd(latestType_);
}

// ---- interstitial ----

void AdvertsAds::startInterstitialTimeout() {
    const qint64 seconds = settingInt(QStringLiteral("interstitial_timeout"));
    if (seconds <= 0) return;
    interstitialTimer_.pause();
    fetchInterstitialAd();
    if (!interstitialTimer_.isStarted())
        interstitialTimer_.start(seconds * 1000, [this] { interstitialTimeoutComplete(); });
    else
        interstitialTimer_.resume();
}

void AdvertsAds::stopInterstitialTimeout() {
    interstitialTimer_.pause();
}

void AdvertsAds::interstitialTimeoutComplete() {
    playInterstitialAd();
}

void AdvertsAds::playInterstitialAd() {
    interstitialTimer_.pause();
    if (interstitial_ && isInterstitialAdReady()) {
        if (SettingsModel* s = settings()) s->saveEvent(QJsonObject{{"kind", "play_interstitial"}});
        // Its dismissal starts the timer again.
        interstitial_->show();
        return;
    }
    startInterstitialTimeout();
}

void AdvertsAds::fetchInterstitialAd() {
    if (interstitial_) interstitial_->load(request());
}

bool AdvertsAds::isInterstitialAdReady() {
    if (!interstitial_) return false;
    if (interstitial_->isLoaded()) return true;
    fetchInterstitialAd();
    return false;
}

// ---- tracking permission ----

void AdvertsAds::askIdfaConsent() {
    if (settingInt(QStringLiteral("ask_idfa")) != 1) return;
    if (!tracking_ || !tracking_->available()) return;
    Hub* app = Hub::active();
    using Status = device::TrackingPermission::Status;
    switch (tracking_->status()) {
    case Status::NotDetermined:
        if (app)
            Overlays::current().showTrackingPrePrompt([this] {
                tracking_->request([](Status answer) {
                    if (SettingsModel* s = settings())
                        s->setSetting(QStringLiteral("idfa_result"), answer == Status::Authorized ? 1 : 0);
                });
            });
        break;
    case Status::Authorized:
        if (SettingsModel* s = settings()) s->setSetting(QStringLiteral("idfa_result"), 1);
        break;
    case Status::Denied:
    case Status::Restricted:
        if (SettingsModel* s = settings()) s->setSetting(QStringLiteral("idfa_result"), 0);
        break;
    case Status::Unknown:
        break; // a state we do not know leaves the stored answer
    }
    // Whatever the player answers later: the flags stay on and adverts stay personalised.
    if (app)
        if (FbUtil* social = DeviceServices::current().socialUtility()) social->updateTrackingFlags();
    allowPersonalizedAds_ = true;
}

// ---- banner ----

void AdvertsAds::fetchBanner(std::function<void()>, std::function<void()>) {}

void AdvertsAds::showBanner() {}

void AdvertsAds::hideBanner() {}

QSizeF AdvertsAds::getBannersize() const {
    return QSizeF(0, 0);
}
