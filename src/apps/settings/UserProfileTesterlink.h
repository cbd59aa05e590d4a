#pragma once
// The tester-link section: heading, description and button from the four testerlink_ settings the
// server sends; a tap records "testerlink_clicked" and opens testerlink_url. No page places it.
#include "apps/settings/UserProfileSection.h"

class UserProfileTesterlink : public UserProfileSection {
public:
    UserProfileTesterlink();
    UserProfileButtonRounded* button() const { return button_; }

protected:
    void buildContent() override;

private:
    UserProfileButtonRounded* button_ = nullptr;
};
