#pragma once
// The hub's advert layer as the tests build it: the game's own AdvertsAds of a phone, over the
// scripted advert service and a scripted tracking permission.
#include "support/FakeAdvertService.h"
#include "support/FakeTrackingPermission.h"

#include <QString>
#include <functional>
#include <memory>

class App;
class AdvertsAds;

namespace testsupport {

struct FakeAdvertLayer {
    AdvertsAds* layer = nullptr;
    FakeAdvertService* service = nullptr;         // owned by the layer
    FakeTrackingPermission* permission = nullptr; // owned by the layer
};

// Replaces the hub's advert layer (the one before goes) by one of a phone of system os, whose
// service prepare scripts first; the clock is turned once, so the service has reported itself
// initialised and the slots have asked for their videos.
FakeAdvertLayer installAdvertLayer(App* app, const QString& os = QStringLiteral("android"),
                                   const std::function<void(FakeAdvertService&)>& prepare = {});

// Makes the hub's own advert start (initAdverts) build its layer as on a phone of system os, over
// the scripted service (scripted by prepare as it is made) and a scripted tracking permission.
// The returned record is filled in when the start builds them: its service and permission, and
// builds, how many layers were built; the layer is then the hub's advertsAds.
struct FakeAdvertDevice : FakeAdvertLayer {
    int builds = 0;
};
std::shared_ptr<FakeAdvertDevice>
useFakeAdvertDevice(App* app, const QString& os = QStringLiteral("android"),
                    const std::function<void(FakeAdvertService&)>& prepare = {});

} // namespace testsupport
