#pragma once
// The level start dialog's frame: the level's goals and rewards over "Nein" and "Ja". It answers
// "start" for "Ja" and "cancel" for "Nein", once per opening.
#include "minigameview/MinigameDialogFrame.h"

class PopupGoal;

class PopupGoalWrapper : public MinigameDialogFrame {
public:
    PopupGoalWrapper();

    void show(PopupGoal* sprite, std::function<void(const QString&)> cb_close = {},
              const QString& sound = QStringLiteral("popup"));

protected:
    void answered(const QString& name) override;
    void onRemoved() override { cb_close_ = nullptr; }

private:
    PopupGoal* spriteToShow_ = nullptr;
    display::Sprite* bar_ = nullptr;
    std::function<void(const QString&)> cb_close_;
};
