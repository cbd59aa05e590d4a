#pragma once
// The content of the win dialog: congratulations and what the win brought (the star, and the currency under
// the classic reward rule).
#include "minigameview/MinigameDialogContent.h"

struct Level;

class PopupWin : public MinigameDialogContent {
public:
    explicit PopupWin(Level& level) : level_(level) {}
    Level& level() const { return level_; }

protected:
    void build() override;

private:
    Level& level_;
};
