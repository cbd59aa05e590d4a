#pragma once
// The grid inside the file app: chat type 0's media, every row (no profile filter), three to a
// row with their captions, the rows 50 apart. The download batch and its counter are those of
// the contacts' media section.
#include "contacts/MediaDetails.h"

class UsermediaGrid : public MediaDetails {
public:
    UsermediaGrid();

    void setMedia() override;
};
