#pragma once
// The follow-us section, first below the settings block: a banner that opens the maker's website
// and the channel icons (photos always; for German also the community and the short videos), each
// opening the address its text key holds in the player's language.
#include "apps/settings/UserProfileSection.h"

#include <QList>

class UserProfileSocial : public UserProfileSection {
public:
    UserProfileSocial();
    display::DisplayObject* banner() const { return banner_; }
    const QList<display::DisplayObject*>& icons() const { return icons_; }
    static QString websiteUrl();

protected:
    void buildContent() override;

private:
    display::DisplayObject* banner_ = nullptr;
    QList<display::DisplayObject*> icons_;
};
