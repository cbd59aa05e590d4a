#pragma once
// The hub's service of the minigame as the story and the apps ask it: the open page, a won level's reward,
// the gate's game-over. The hub (app/App.h) implements it; a room reaches it as MinigameCalls::current() and
// includes this header alone, so it can ask the hub nothing else and a change of another service rebuilds
// nothing of it. Only forward declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class Minigame;
struct Level;

class MinigameCalls {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static MinigameCalls& current();
    // The hub as this service, or null when there is none.
    static MinigameCalls* active();

    virtual Minigame* activeMinigame() const = 0;
    virtual int rewardLevelWin(const QVariantMap& level, double duzeModifier) = 0;
    virtual int rewardLevelWin(const Level& level, double duzeModifier) = 0;
    virtual void resolveMoerderChoiceGameover() = 0;

    MinigameCalls(const MinigameCalls&) = delete;
    MinigameCalls& operator=(const MinigameCalls&) = delete;

protected:
    MinigameCalls() = default;
    virtual ~MinigameCalls() = default;
};
