#pragma once
// The video tile of the currency overlay: a rewarded video for ad_duze units of currency, a
// limited number of times a day. Its counts are read once, when it is made.
#include "economyview/OfferTile.h"

class PaymentOverlayEntryAd : public OfferTile {
public:
    PaymentOverlayEntryAd();

    int adCount() const { return adCount_; }

    // The line about the reward: "ad_duze" for 1, else "ad_duze_plural", with the reward for "%s1".
    static QString rewardText(int reward);
    // The lower line: the reward line without a limit, "ad_duze_limitreached" at the limit, else
    // "count/limit".
    static QString countText(int reward, int limit, int count);

private:
    int adCount_ = 0; // ad_duze_count, the videos watched today
};
