#pragma once
// The lose dialog's frame: the lost level over either the bonus-turn offer ("Nein Danke" /
// "Anschauen") or a single "Ok". It answers true for "Anschauen" and false otherwise, once per
// opening. The page keeps one and reuses it for every loss.
#include "minigameview/MinigameDialogFrame.h"

class PopupLose;

class PopupLoseWrapper : public MinigameDialogFrame {
public:
    PopupLoseWrapper();

    void show(PopupLose* sprite, std::function<void(bool)> cb_close,
              const QString& sound = QStringLiteral("spiel-verloren"));

protected:
    void answered(const QString& name) override;
    void onRemoved() override { cb_close_ = nullptr; }

private:
    PopupLose* spriteToShow_ = nullptr;
    display::Sprite* offerBar_ = nullptr;
    display::Sprite* infoBar_ = nullptr;
    std::function<void(bool)> cb_close_;
};
