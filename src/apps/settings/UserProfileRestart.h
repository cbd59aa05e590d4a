#pragma once
// The restart section of the settings page: after the player confirms, the game starts again from
// the beginning (the player's own settings stay).
#include "apps/settings/UserProfileSection.h"

class UserProfileRestart : public UserProfileSection {
public:
    UserProfileRestart();
    UserProfileButtonRounded* button() const { return button_; }

protected:
    void buildContent() override;

private:
    UserProfileButtonRounded* button_ = nullptr;
};
