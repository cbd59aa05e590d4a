#pragma once
// The desktop form of the advertising service. A load takes a moment; showing puts a full-screen
// test advert over the host for a few seconds. A rewarded video earns its reward when its time is
// up and is then dismissed; its close button dismisses it early, without the reward. An
// interstitial is dismissed when its time is up or when closed.
#include "platform/device/AdvertService.h"

namespace display {
class DisplayObjectContainer;
}

namespace device {

class DesktopAdvertService : public AdvertService {
public:
    static constexpr qint64 LOAD_MS = 800;
    static constexpr qint64 SHOW_MS = 5000;

    // host: what the test advert covers, asked at each show; when it gives none the advert fails
    // to show.
    explicit DesktopAdvertService(std::function<display::DisplayObjectContainer*()> host);

    bool isSupported() const override { return true; }
    bool supportsInterstitials() const override { return true; }
    void initialise(const AdvertSetup& setup) override;
    std::unique_ptr<AdvertObject> createRewardedVideo(const QString& adUnitId) override;
    std::unique_ptr<AdvertObject> createInterstitial(const QString& adUnitId) override;

private:
    std::function<display::DisplayObjectContainer*()> host_;
};

} // namespace device
