#pragma once
// The currency overlay: where the player gets more currency by watching a rewarded video, a
// limited number of times a day (the video tile). With nothing to offer, a line says so.
// Closing it by its button or the backdrop drops the purchases that waited for currency;
// starting the video keeps them for the reward.
#include "economyview/PurchaseOverlay.h"

class PaymentOverlayEntryAd;
namespace display {
class TextField;
}

class PaymentOverlay : public PurchaseOverlay {
public:
    // The reward comes this long after the video's result.
    static constexpr qint64 REWARD_DELAY_MS = 2500;

    PaymentOverlay();

    // Whether the overlay would offer anything now: the video tile, while the currency video is
    // on, adverts are active and a video is ready (or the tile is shown without one). Asking
    // starts the day's count afresh and the loading of a video when none is ready.
    static bool hasOffer();

    // The video tile; null when it is not offered.
    PaymentOverlayEntryAd* videoTile() const { return videoTile_; }
    // The line that says nothing is on offer now; null when the video tile is offered.
    display::TextField* emptyLine() const { return emptyLine_; }

protected:
    void buildContent() override;
    void close() override;

private:
    void onVideoTileTapped();
    // The reward of the video this overlay started. It belongs to the start, not to the overlay,
    // so it still comes when the overlay was hidden or replaced meanwhile.
    static void listenForReward(Hub* app);

    PaymentOverlayEntryAd* videoTile_ = nullptr;
    display::TextField* emptyLine_ = nullptr;
};
