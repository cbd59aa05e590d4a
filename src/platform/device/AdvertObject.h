#pragma once
// One advert of the advertising service, made for one ad unit: a rewarded video or an
// interstitial. It loads, says whether it is loaded, shows itself and reports through its
// handlers, on the main thread and always after the call that caused the report.
#include <QString>
#include <functional>

namespace device {

// What a load request asks for.
struct AdRequest {
    bool personalized = true;
    QString maxContentRating; // the highest content rating allowed; empty for none
};

// The reports of one advert; any may be left empty.
struct AdHandlers {
    std::function<void()> loaded;
    std::function<void()> loadFailed;
    std::function<void()> shown;
    // It was loaded but could not be put on screen; no dismissal follows.
    std::function<void()> showFailed;
    std::function<void()> rewardEarned; // rewarded videos only
    std::function<void()> dismissed;
};

class AdvertObject {
public:
    virtual ~AdvertObject() = default;

    virtual QString adUnitId() const = 0;
    // Replaces the handlers; empty ones detach the caller.
    virtual void setHandlers(AdHandlers handlers) = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded advert (it is not loaded any more afterwards).
    virtual void show() = 0;
};

} // namespace device
