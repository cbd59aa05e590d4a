#pragma once
// The content of the level start dialog: the level's goals all at zero, the bonus turns it carries into this
// try and what a win brings (a star, and the currency unless the level has been lost ten times since its last
// star).
#include "minigameview/MinigameDialogContent.h"
class GameGoals;
struct Level;

class PopupGoal : public MinigameDialogContent {
public:
    explicit PopupGoal(Level& level) : level_(level) {}
    GameGoals* goals() const { return goals_; }

private:
    Level& level_;
    GameGoals* goals_ = nullptr;

protected:
    void build() override;
};
