#include "support/FakeAdvertLayer.h"

#include "app/App.h"
#include "economy/AdvertsAds.h"
#include "support/QueueFixture.h"

#include <memory>

namespace testsupport {

FakeAdvertLayer installAdvertLayer(App* app, const QString& os,
                                   const std::function<void(FakeAdvertService&)>& prepare) {
    delete app->advertsAds.data();
    auto service = std::make_unique<FakeAdvertService>();
    auto tracking = std::make_unique<FakeTrackingPermission>();
    FakeAdvertLayer made{nullptr, service.get(), tracking.get()};
    if (prepare) prepare(*service);
    made.layer = new AdvertsAds(std::move(service), std::move(tracking), os, app);
    app->advertsAds = made.layer;
    advanceInFrames(0);
    return made;
}

} // namespace testsupport
