#pragma once
// The minigame's dialogs as the player sees them: the level start, win, lose and buy-turns
// dialogs in frames of their own on the overlay layer, the tutorial, first-win and advert-reward
// popups in the shared popup, in the minigame's colours. A start, lose or buy-turns frame that
// has closed goes when the next one of its kind opens; the win frame is kept for later wins, until
// a lost play drops it.
#include "minigameview/MinigameDialogs.h"

#include <QPointer>

class PopupBuyturnsWrapper;
class PopupGoalWrapper;
class PopupLoseWrapper;
class PopupWinWrapper;

class PopupMinigameDialogs : public MinigameDialogs {
public:
    ~PopupMinigameDialogs() override;

    void showStart(Level& level, std::function<void(const QString&)> answer) override;
    void showTutorial(Level& level) override;
    void showWinInfo(Level& level, bool skipped, std::function<void()> closed) override;
    void showWin(Level& level, std::function<void(bool)> answer) override;
    void showAdReward(Level& level, std::function<void()> closed) override;
    void showLose(Level& level, std::function<void(bool)> answer) override;
    void showBuyTurns(Level& level, int turnsByAds, std::function<void(const QString&)> answer) override;
    void dropWinFrame() override;

    PopupGoalWrapper* startFrame() const;
    PopupWinWrapper* winFrame() const;
    PopupLoseWrapper* loseFrame() const;
    PopupBuyturnsWrapper* buyTurnsFrame() const;

private:
    QPointer<PopupGoalWrapper> start_;
    QPointer<PopupWinWrapper> win_;
    QPointer<PopupLoseWrapper> lose_;
    QPointer<PopupBuyturnsWrapper> buyTurns_;
};
