#pragma once
// The hub's advert layer as the tests build it: the game's own AdvertsAds of a phone, over the
// scripted advert service and a scripted tracking permission.
#include "support/FakeAdvertService.h"
#include "support/FakeTrackingPermission.h"

#include <QString>
#include <functional>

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

} // namespace testsupport
