#pragma once
// The profile's "Medien" section: the player's own media (chat type -1), four square previews
// to a row, centred; it follows new media as they come, also while the profile is hidden.
// Preview downloads, the counter and the open-by-kind rule are those of the contacts' media.
#include "contacts/MediaDetails.h"

class UserprofileMedia : public MediaDetails {
public:
    UserprofileMedia();

    // The title at 40 (h), the tiles centred by their width under it, the divider below.
    void positionItems();
    void setMaxHeight(double height) { maxHeight_ = height; }

private:
    double maxHeight_ = 0;
};
