#pragma once
// A scripted advertising service for tests. Each advert it makes follows the script of its ad
// unit (or the default script): a load that comes back after a while (slow), or fails; a show
// that earns the reward and is dismissed, is closed early, or fails to show; every report on the
// platform clock. The service records what was asked of it.
#include "platform/device/AdvertService.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <memory>

namespace testsupport {

struct AdvertScript {
    enum class Show { Reward, ClosedEarly, FailsToShow };
    bool loads = true;
    qint64 loadMs = 100; // from the load request to "loaded" (or to the failure)
    Show show = Show::Reward;
    qint64 rewardMs = 3000;  // after the show
    qint64 dismissMs = 3100; // after the show; below rewardMs: the reward comes after dismissal
    // A loaded video answers "loaded" this many times and then has expired (its fill is gone
    // between two looks, as a phone's can be); -1: it never expires.
    int loadedLooks = -1;
};

class FakeAdvert;
// The adverts a service made, in order; a destroyed one reads as null.
struct FakeAdverts {
    QList<FakeAdvert*> rewarded;
    QList<FakeAdvert*> interstitial;
};

class FakeAdvert : public device::AdvertObject {
public:
    FakeAdvert(QString adUnitId, bool rewarded, AdvertScript script, std::shared_ptr<FakeAdverts> made)
        : script(script), id_(std::move(adUnitId)), rewarded_(rewarded), made_(std::move(made)) {}
    ~FakeAdvert() override;

    QString adUnitId() const override { return id_; }
    void setHandlers(device::AdHandlers handlers) override { handlers_ = std::move(handlers); }
    void load(const device::AdRequest& request) override;
    bool isLoaded() const override;
    void show() override;

    bool rewarded() const { return rewarded_; }
    bool hasHandlers() const { return bool(handlers_.dismissed) || bool(handlers_.rewardEarned); }
    // Loaded at once, without a request (a video that was ready before the test looked).
    void makeLoaded() {
        loaded_ = true;
        looks_ = 0;
    }

    AdvertScript script;
    int loadRequests = 0;
    int shows = 0;
    device::AdRequest lastRequest;

private:
    void later(qint64 ms, std::function<void()> fn);
    static void call(const std::function<void()>& handler);

    QString id_;
    bool rewarded_;
    std::shared_ptr<FakeAdverts> made_;
    device::AdHandlers handlers_;
    mutable bool loaded_ = false; // an expiry shows on a look
    mutable int looks_ = 0;       // since the video loaded
    bool loading_ = false;
    QList<quint64> timers_;
};

class FakeAdvertService : public device::AdvertService {
public:
    bool supported = true;
    bool interstitials = true;
    bool initialiseThrows = false;
    // Whether initialise reports at once (on the next turn of the clock) or waits for
    // finishInitialise().
    bool initialiseReports = true;

    AdvertScript defaultScript;
    QMap<QString, AdvertScript> scripts; // by ad-unit identifier

    bool isSupported() const override { return supported; }
    bool supportsInterstitials() const override { return interstitials; }
    void initialise(const device::AdvertSetup& setup) override;
    std::unique_ptr<device::AdvertObject> createRewardedVideo(const QString& adUnitId) override;
    std::unique_ptr<device::AdvertObject> createInterstitial(const QString& adUnitId) override;

    void finishInitialise();

    int initialiseCalls = 0;
    device::AdvertSetup setup;
    std::shared_ptr<FakeAdverts> made = std::make_shared<FakeAdverts>();
    // The latest living rewarded video of that ad unit, or null.
    FakeAdvert* video(const QString& adUnitId) const;
    FakeAdvert* currentInterstitial() const;
};

} // namespace testsupport
