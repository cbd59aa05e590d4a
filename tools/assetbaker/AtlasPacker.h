#pragma once
// Shelf packing of atlas frames onto pages of at most maxSide by maxSide pixels. Frames are
// placed tallest first (ties by width, then by input order), each with `padding` transparent
// pixels on every side, so smooth scaling never samples a neighbour. A page is only as large as
// what is on it; a new page starts only when the current one is full.
#include <QList>
#include <QRect>
#include <QSize>

namespace baker {

struct Placement {
    int page = 0;
    QRect rect; // where the frame goes on its page
};

struct PackResult {
    QList<Placement> placements; // in the order of the input sizes
    QList<QSize> pages;
    bool ok = true; // false when some frame is larger than a page can hold
};

PackResult packShelves(const QList<QSize>& sizes, int padding = 2, int maxSide = 2048);

} // namespace baker
