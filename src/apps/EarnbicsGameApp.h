#pragma once
// The apps tile of the earn-currency minigames: the badge "1" and the attention colour while an
// unlocked earn-currency category has not paid its end reward. It follows the categories model
// itself, at once.
#include "apps/AppTile.h"

class EarnbicsGameApp : public AppTile {
public:
    EarnbicsGameApp();

    void onGamesNumberChange();
    void onNumberChange(int count);
    int count() const { return count_; }

private:
    int count_ = 0;
};
