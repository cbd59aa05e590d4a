#pragma once
// The minigame's dialogs in their plainest form: texts in the shared popup, in the minigame's
// colours. The start dialog asks "start"/"cancel", the win and lose dialogs inform, the buy-turns
// dialog offers the turns for currency. No advert is offered: the desktop has none.
#include "minigame/view/MinigameDialogs.h"

class PlainMinigameDialogs : public MinigameDialogs {
public:
    void showStart(Level& level, std::function<void(const QString&)> answer) override;
    void showTutorial(Level& level) override;
    void showWinInfo(Level& level, bool skipped, std::function<void()> closed) override;
    void showWin(Level& level, std::function<void(bool)> answer) override;
    void showAdReward(Level& level, std::function<void()> closed) override;
    void showLose(Level& level, std::function<void(bool)> answer) override;
    void showBuyTurns(Level& level, int turnsByAds, std::function<void(const QString&)> answer) override;
};
