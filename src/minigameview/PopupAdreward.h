#pragma once
// What a watched reward advert paid: the currency of one win.
#include "minigameview/MinigameDialogContent.h"

struct Level;

class PopupAdreward : public MinigameDialogContent {
public:
    explicit PopupAdreward(Level& level) : level_(level) {}

protected:
    void build() override;

private:
    Level& level_;
};
