#pragma once
// The first message after a win, before its reward.
#include "minigameview/MinigameDialogContent.h"

struct Level;

class PopupWinInfo : public MinigameDialogContent {
public:
    PopupWinInfo() = default;

protected:
    void build() override;
};
