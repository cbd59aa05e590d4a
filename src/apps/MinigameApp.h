#pragma once
// The apps tile of the story minigame. While the story waits for a category it says how many
// won levels the goal still needs and carries that number as its badge; otherwise it leads to
// the collected files. Its state changes only when the apps screen lays its tiles out.
#include "apps/AppTile.h"

class DBRow;

class MinigameApp : public AppTile {
public:
    MinigameApp();

    void setState();
    // The games still needed for the category's goal, as the tile shows them: whole games, a
    // part game counted as one, and at least 1 while the story waits for the category.
    static int gamesStillNeeded(const DBRow& category);
    int shownGames() const { return shownGames_; }

private:
    int shownGames_ = 0;
};
