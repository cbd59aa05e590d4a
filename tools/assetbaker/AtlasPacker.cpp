/*
 * Derives one page width from the total padded area, sorts frame indices by size, then moves a
 * cursor along shelves from left to right and downwards. Placements are stored at each frame's
 * input index, so the sorting never shows in the result.
 */
#include "AtlasPacker.h"

#include <QtMath>
#include <algorithm>
#include <numeric>

namespace baker {

PackResult packShelves(const QList<QSize>& sizes, int padding, int maxSide) {
    PackResult result;
    result.placements.resize(sizes.size());
    if (sizes.isEmpty()) return result;

    qint64 area = 0;
    int widest = 0;
    for (const QSize& s : sizes) {
        if (s.width() + 2 * padding > maxSide || s.height() + 2 * padding > maxSide) {
            result.ok = false;
            return result;
        }
        // Each frame counts with one padding per axis: 100 by 50 with padding 2 adds 102 * 52 =
        // 5304.
        area += qint64(s.width() + padding) * (s.height() + padding);
        widest = std::max(widest, s.width() + 2 * padding);
    }
    // A roughly square page wastes the least on shelves; a little slack for the shelf gaps.
    const int width = std::clamp(int(qCeil(std::sqrt(double(area)) * 1.1)), widest, maxSide);

    QList<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (sizes[a].height() != sizes[b].height()) return sizes[a].height() > sizes[b].height();
        return sizes[a].width() > sizes[b].width();
    });

    int page = 0, x = padding, y = padding, shelf = 0;
    QSize used(0, 0);
    auto closePage = [&]() {
        result.pages.append(used);
        ++page;
        x = padding;
        y = padding;
        shelf = 0;
        used = QSize(0, 0);
    };
    for (int i : order) {
        const QSize s = sizes[i];
        if (x + s.width() + padding > width) { // next shelf
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        // Only the first frame of a shelf can fail this, since later ones are no taller. A fresh
        // page takes any frame that passed the size check, so no page stays empty.
        if (y + s.height() + padding > maxSide) closePage();
        result.placements[i] = Placement{page, QRect(QPoint(x, y), s)};
        x += s.width() + padding;
        shelf = std::max(shelf, s.height());
        used = used.expandedTo(QSize(x, y + s.height() + padding));
    }
    result.pages.append(used);
    return result;
}

} // namespace baker
