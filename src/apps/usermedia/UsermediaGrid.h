#pragma once
// The grid inside the file app: chat type 0's media, every row (no profile filter), three to a
// row with their captions, the rows 50 apart. The download batch and its counter are those of
// the contacts' media section.
#include "contacts/MediaDetails.h"

class HitArea;

class UsermediaGrid : public MediaDetails {
public:
    static constexpr qint64 GROUND_DELAY_MS = 100;

    UsermediaGrid();

    void setMedia() override;
    // The transparent ground behind the tiles (null until the first one is laid).
    HitArea* ground() const { return ground_; }

private:
    void layGround();
    HitArea* ground_ = nullptr;
    quint64 groundSerial_ = 0;
};
