#pragma once
// The contact section of the settings page: opens the support contact form in the browser, with
// the installation and the story position in its query.
#include "apps/settings/UserProfileSection.h"

class UserProfileContact : public UserProfileSection {
public:
    UserProfileContact();
    UserProfileButtonRounded* button() const { return button_; }

protected:
    void buildContent() override;

private:
    UserProfileButtonRounded* button_ = nullptr;
};
