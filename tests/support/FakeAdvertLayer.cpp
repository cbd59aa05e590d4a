/*
 * Gives an App scripted adverts in two ways: installAdvertLayer() swaps a finished layer in at
 * once, while useFakeAdvertDevice() leaves factories with the app, which run when it builds a
 * layer itself.
 */
#include "support/FakeAdvertLayer.h"

#include "app/App.h"
#include "economy/AdvertsAds.h"
#include "support/QueueFixture.h"

#include <memory>

namespace testsupport {

FakeAdvertLayer installAdvertLayer(App* app, const QString& os,
                                   const std::function<void(FakeAdvertService&)>& prepare) {
    delete app->advertsService();
    auto service = std::make_unique<FakeAdvertService>();
    auto tracking = std::make_unique<FakeTrackingPermission>();
    // The plain pointers are taken before the move below, which leaves both unique_ptrs null.
    FakeAdvertLayer made{nullptr, service.get(), tracking.get()};
    if (prepare) prepare(*service);
    made.layer = new AdvertsAds(std::move(service), std::move(tracking), os, app);
    app->setAdvertsService(made.layer);
    advanceInFrames(0);
    return made;
}

std::shared_ptr<FakeAdvertDevice>
useFakeAdvertDevice(App* app, const QString& os, const std::function<void(FakeAdvertService&)>& prepare) {
    auto made = std::make_shared<FakeAdvertDevice>();
    App::AdvertDevice faked;
    faked.os = os;
    // Both factories share made with the caller, so the record lives as long as either needs it. A
    // further build points service to the new object and raises builds.
    faked.service = [made, prepare]() -> std::unique_ptr<device::AdvertService> {
        auto service = std::make_unique<FakeAdvertService>();
        if (prepare) prepare(*service);
        made->service = service.get();
        ++made->builds;
        return service;
    };
    faked.tracking = [made]() -> std::unique_ptr<device::TrackingPermission> {
        auto tracking = std::make_unique<FakeTrackingPermission>();
        made->permission = tracking.get();
        return tracking;
    };
    app->setAdvertDevice(std::move(faked));
    return made;
}

} // namespace testsupport
