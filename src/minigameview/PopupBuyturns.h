#pragma once
// The content of the buy-turns dialog: the turns are used up, and what a package of turns costs.
#include "minigameview/MinigameDialogContent.h"

struct Level;

class PopupBuyturns : public MinigameDialogContent {
public:
    PopupBuyturns() = default;

protected:
    void build() override;
};
