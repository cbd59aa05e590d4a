#pragma once
// The dialogs a level play opens, behind one interface, so that the page and the controller run a
// level from its start to its end whatever the dialogs look like. Each answers exactly once
// through its callback (unless a newer dialog of the shared popup replaces it).
#include <QString>
#include <functional>

struct Level;

class MinigameDialogs {
public:
    virtual ~MinigameDialogs() = default;

    // The level's goals and rewards before it starts: "start" or "cancel".
    virtual void showStart(Level& level, std::function<void(const QString&)> answer) = 0;
    // The level's introduction, shown once per level after "start".
    virtual void showTutorial(Level& level) = 0;
    // The first message after a win (its button says "ok" after a skip); closed() once.
    virtual void showWinInfo(Level& level, bool skipped, std::function<void()> closed) = 0;
    // What the win brought: true when the player wants the double-reward advert.
    virtual void showWin(Level& level, std::function<void(bool)> answer) = 0;
    // What the watched reward advert paid; closed() once.
    virtual void showAdReward(Level& level, std::function<void()> closed) = 0;
    // The level is lost and a life gone: true when the player wants the bonus-turn advert.
    virtual void showLose(Level& level, std::function<void(bool)> answer) = 0;
    // No turns left: "purchase", "ad" or "cancelled".
    virtual void showBuyTurns(Level& level, int turnsByAds, std::function<void(const QString&)> answer) = 0;
    // The win dialog's frame, kept for later wins, goes (a lost play drops it); none is nothing.
    virtual void dropWinFrame() {}
};
