#pragma once
// The content of the lose dialog: the level is lost and a life gone; when a bonus-turn advert can be watched,
// what it would add to the next try.
#include "minigameview/MinigameDialogContent.h"

struct Level;

class PopupLose : public MinigameDialogContent {
public:
    explicit PopupLose(Level& level) : level_(level) {}
    Level& level() const { return level_; }
    // The bonus section is shown (the offer bar goes with it).
    static bool offersBonus(const Level& level);

protected:
    void build() override;

private:
    Level& level_;
};
