#pragma once
// The currency overlay: where the player gets more currency by watching a rewarded video, a
// limited number of times a day (the video tile). Closing it by its button or the backdrop
// drops the purchases that waited for currency; starting the video keeps them for the reward.
#include "economy/view/PurchaseOverlay.h"

class PaymentOverlayEntryAd;

class PaymentOverlay : public PurchaseOverlay {
public:
    // The reward comes this long after the video's result.
    static constexpr qint64 REWARD_DELAY_MS = 2500;

    PaymentOverlay();

    // The video tile; null when it is not offered.
    PaymentOverlayEntryAd* videoTile() const { return videoTile_; }

protected:
    void buildContent() override;
    void close() override;

private:
    void onVideoTileTapped();
    // The reward of the video this overlay started. It belongs to the start, not to the overlay,
    // so it still comes when the overlay was hidden or replaced meanwhile.
    static void listenForReward(Hub* app);

    PaymentOverlayEntryAd* videoTile_ = nullptr;
};
