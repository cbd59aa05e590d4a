#pragma once
// The advertising service with its mediation adapters: rewarded videos and interstitials by ad
// unit. Phones have a real one; the desktop form (DesktopAdvertService) shows a full-screen test
// advert instead.
#include "platform/device/AdvertObject.h"

#include <QStringList>
#include <memory>

namespace display {
class DisplayObjectContainer;
}

namespace device {

struct AdvertSetup {
    QString publisherId;       // asked for the player's consent status
    QStringList testDeviceIds; // devices that get test adverts only
    // The service is ready for adverts; called once.
    std::function<void()> initialised;
    // A consent form of the service was closed (phones show their system bars again then).
    std::function<void()> consentFormClosed;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;

    virtual bool isSupported() const = 0;
    virtual bool supportsInterstitials() const = 0;
    // Gives the mediation adapters consent as granted, asks for the consent status, configures
    // the test devices and initialises the service. It may throw; the caller then has no adverts.
    virtual void initialise(const AdvertSetup& setup) = 0;
    // Null when the service cannot make one.
    virtual std::unique_ptr<AdvertObject> createRewardedVideo(const QString& adUnitId) = 0;
    virtual std::unique_ptr<AdvertObject> createInterstitial(const QString& adUnitId) = 0;

    // The form for the system the game runs on; host: what a full-screen advert covers.
    static std::unique_ptr<AdvertService> create(std::function<display::DisplayObjectContainer*()> host);
};

} // namespace device
