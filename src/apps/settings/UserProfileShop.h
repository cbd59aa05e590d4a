#pragma once
// The merchandise section of the settings page (German only): a picture and a button that opens
// the shop in the browser.
#include "apps/settings/UserProfileSection.h"

class UserProfileShop : public UserProfileSection {
public:
    UserProfileShop();
    UserProfileButtonRounded* button() const { return button_; }

protected:
    void buildContent() override;

private:
    UserProfileButtonRounded* button_ = nullptr;
};
