#pragma once
// The win dialog's frame: what the win brought and, when a "reward" advert can be shown and the
// settings allow it, the offer of the currency for watching it ("Nein"/"Ja"); otherwise a single
// "Ok". It answers true for "Ja" and false for any other button, once per opening.
#include "minigameview/MinigameDialogFrame.h"

class PopupWin;
struct Level;

class PopupWinWrapper : public MinigameDialogFrame {
public:
    PopupWinWrapper();

    void show(PopupWin* sprite, std::function<void(bool)> cb_close,
              const QString& sound = QStringLiteral("popup"));
    // The advert offer is made: `ad_double_rewards` not 0, the level's unlock price not 0,
    // adverts on and a "reward" advert ready.
    static bool offersAdvert(const Level& level);

    display::TextField* offerText() const { return offerText_; }

protected:
    void answered(const QString& name) override;
    void onRemoved() override { cb_close_ = nullptr; }

private:
    PopupWin* spriteToShow_ = nullptr;
    display::Sprite* offerBar_ = nullptr;
    display::Sprite* singleBar_ = nullptr;
    display::TextField* offerText_ = nullptr;
    std::function<void(bool)> cb_close_;
};
