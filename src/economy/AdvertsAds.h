#pragma once
// The advert layer: one rewarded-video slot per ad-unit type, their loads, shows and results,
// the interstitial at a fixed interval and the tracking-permission step. It talks to the
// advertising service through device::AdvertService and lives for the whole run (reloads keep it).
#include "platform/device/AdvertService.h"
#include "platform/device/TrackingPermission.h"
#include "platform/time/Clock.h"
#include "platform/time/PausableTimer.h"

#include <QObject>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class AdvertsAds : public QObject {
public:
    static constexpr qint64 IDFA_DELAY_MS = 1800;
    static constexpr qint64 READY_INTERVAL_MS = 20000;
    // A reward may still arrive this long after its video was dismissed.
    static constexpr qint64 CLOSED_DELAY_MS = 500;
    static inline const QString MAX_CONTENT_RATING = QStringLiteral("T");
    static inline const QString NETWORK = QStringLiteral("ironsource");
    static inline const QString DEFAULT_TYPE = QStringLiteral("default");

    // result "success" or "closed", the network, the latest requested type.
    using ResultCallback =
        std::function<void(const QString& result, const QString& network, const QString& type)>;

    // os: "ios", "android" or "win" (adverts run on the first two only). With an unsupported
    // service nothing is set up and no video is ever ready.
    AdvertsAds(std::unique_ptr<device::AdvertService> service,
               std::unique_ptr<device::TrackingPermission> tracking, const QString& os,
               QObject* parent = nullptr);
    ~AdvertsAds() override;

    bool isSupported() const;
    // Builds or renews the rewarded slots from the ad units, and the interstitial.
    void updateAdunits();

    // A loaded video for type (its own slot, else the "default" one); asks for a load and answers
    // false when there is none.
    bool isAdReady(const QString& type);
    void fetchRewardedAd(const QString& type);
    // Shows the video of type; cb then hears exactly one result. False (and cb dropped) when no
    // video is ready.
    bool playRewardedVideo(const QString& type, ResultCallback cb = {});
    device::AdvertObject* getRewardedAd(const QString& type) const;
    // The slots in order, by type.
    QStringList slotTypes() const;
    QString latestRequestedType() const { return latestType_; }

    void startInterstitialTimeout();
    void stopInterstitialTimeout();
    void interstitialTimeoutComplete();
    void playInterstitialAd();
    void fetchInterstitialAd();
    bool isInterstitialAdReady();
    bool hasInterstitial() const { return interstitial_ != nullptr; }
    const timekeeping::PausableTimer& interstitialTimer() const { return interstitialTimer_; }

    // The tracking-permission step: asks the player (iOS, when the server wants it) after a
    // pre-prompt, and stores the answer in `idfa_result`.
    void askIdfaConsent();

    // The banner advert has no view in this game: these do nothing and the size is empty.
    void fetchBanner(std::function<void()> bannerLoadedCb = {}, std::function<void()> bannerErrorCb = {});
    void showBanner();
    void hideBanner();
    QSizeF getBannersize() const;

    // The player agreed to personalised adverts (the consent form, or the tracking answer).
    bool allowPersonalizedAds() const { return allowPersonalizedAds_; }

private:
    bool allowPersonalizedAds_ = false;
    struct Slot {
        QString id;
        QString type;
        std::unique_ptr<device::AdvertObject> adunit;
    };
    void setUp();
    void onInitialised();
    Slot* slotFor(const QString& type);
    const Slot* slotFor(const QString& type) const;
    device::AdHandlers rewardedHandlers();
    void onRewardEarned();
    void onDismissed();
    void onShowFailed();
    void report(const QString& result);
    device::AdRequest request() const;
    void checkReadiness();

    std::unique_ptr<device::AdvertService> service_;
    std::unique_ptr<device::TrackingPermission> tracking_;
    QString os_;
    std::vector<Slot> slots_;
    std::unique_ptr<device::AdvertObject> interstitial_;
    ResultCallback resultCb_;
    quint64 showSerial_ = 0;                  // which show the stored callback belongs to
    device::AdvertObject* showing_ = nullptr; // the video on screen, until its dismissal
    QString latestType_;
    bool initialised_ = false;
    timekeeping::PausableTimer interstitialTimer_;
    timekeeping::Timer readiness_;
};
