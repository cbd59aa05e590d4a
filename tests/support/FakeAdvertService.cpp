#include "support/FakeAdvertService.h"

#include "platform/time/Clock.h"

#include <stdexcept>

namespace testsupport {
FakeAdvert::~FakeAdvert() {
    for (quint64 id : timers_)
        timekeeping::Clock::instance().cancel(id);
    for (QList<FakeAdvert*>* list : {&made_->rewarded, &made_->interstitial})
        for (FakeAdvert*& advert : *list)
            if (advert == this) advert = nullptr;
}

void FakeAdvert::call(const std::function<void()>& handler) {
    if (handler) {
        const std::function<void()> copy = handler;
        copy();
    }
}

void FakeAdvert::later(qint64 ms, std::function<void()> fn) {
    timers_.append(timekeeping::Clock::instance().singleShot(ms, std::move(fn)));
}

void FakeAdvert::load(const device::AdRequest& request) {
    ++loadRequests;
    lastRequest = request;
    if (loaded_ || loading_) return;
    loading_ = true;
    later(script.loadMs, [this] {
        loading_ = false;
        loaded_ = script.loads;
        looks_ = 0;
        call(script.loads ? handlers_.loaded : handlers_.loadFailed);
    });
}

bool FakeAdvert::isLoaded() const {
    if (loaded_ && script.loadedLooks >= 0 && looks_++ >= script.loadedLooks) loaded_ = false;
    return loaded_;
}

void FakeAdvert::show() {
    ++shows;
    if (!loaded_ || script.show == AdvertScript::Show::FailsToShow) {
        later(0, [this] { call(handlers_.showFailed); });
        return;
    }
    loaded_ = false;
    later(0, [this] { call(handlers_.shown); });
    if (rewarded_ && script.show == AdvertScript::Show::Reward)
        later(script.rewardMs, [this] { call(handlers_.rewardEarned); });
    later(script.dismissMs, [this] { call(handlers_.dismissed); });
}

void FakeAdvertService::initialise(const device::AdvertSetup& given) {
    ++initialiseCalls;
    setup = given;
    if (initialiseThrows) throw std::runtime_error("the advert service failed to start");
    if (initialiseReports) timekeeping::Clock::instance().singleShot(0, [this] { finishInitialise(); });
}

void FakeAdvertService::finishInitialise() {
    if (setup.initialised) setup.initialised();
}

std::unique_ptr<device::AdvertObject> FakeAdvertService::createRewardedVideo(const QString& adUnitId) {
    auto advert = std::make_unique<FakeAdvert>(adUnitId, true, scripts.value(adUnitId, defaultScript), made);
    made->rewarded.append(advert.get());
    return advert;
}

std::unique_ptr<device::AdvertObject> FakeAdvertService::createInterstitial(const QString& adUnitId) {
    auto advert = std::make_unique<FakeAdvert>(adUnitId, false, scripts.value(adUnitId, defaultScript), made);
    made->interstitial.append(advert.get());
    return advert;
}

FakeAdvert* FakeAdvertService::video(const QString& adUnitId) const {
    for (auto it = made->rewarded.crbegin(); it != made->rewarded.crend(); ++it)
        if (*it && (*it)->adUnitId() == adUnitId) return *it;
    return nullptr;
}

FakeAdvert* FakeAdvertService::currentInterstitial() const {
    for (auto it = made->interstitial.crbegin(); it != made->interstitial.crend(); ++it)
        if (*it) return *it;
    return nullptr;
}

} // namespace testsupport
