#pragma once
// The section of the maker's other product: a banner, two texts and a button, the banner and the
// button both opening the product's website (German, or English for every other language).
#include "apps/settings/UserProfileSection.h"

class UserProfileWyndrel : public UserProfileSection {
public:
    UserProfileWyndrel();
    UserProfileButtonRounded* button() const { return button_; }
    display::DisplayObject* banner() const { return banner_; }
    // The address for the player's language at the moment of the tap.
    static QString websiteUrl();

protected:
    void buildContent() override;

private:
    UserProfileButtonRounded* button_ = nullptr;
    display::DisplayObject* banner_ = nullptr;
};
