#pragma once
// What the hub asks of the advert layer about rewarded videos; the layer (App::advertsAds)
// implements it. A layer that does not, or none at all, means no video is ever ready.
#include <QString>
#include <functional>

class RewardedVideos {
public:
    virtual ~RewardedVideos() = default;
    // A video of type is loaded; asking starts a load when none is.
    virtual bool isAdReady(const QString& type) = 0;
    // Shows a video of type; cb(result) once when it has ended: "success" (the reward was
    // earned) or "closed". False, and no cb, when none could be shown.
    virtual bool playRewardedVideo(const QString& type, std::function<void(const QString& result)> cb) = 0;
};
