#include "story/NodeIndex.h"

namespace {
// Ids below this go into the table (eight bytes an entry, up to the highest id entered).
constexpr int TABLE_IDS = 1 << 18;
} // namespace

void NodeIndex::insert(int id, qsizetype place) {
    if (contains(id)) return;
    if (id < 0 || id >= TABLE_IDS) {
        sparse_.insert(id, place);
        return;
    }
    if (size_t(id) >= dense_.size()) dense_.resize(size_t(id) + 1, -1);
    dense_[size_t(id)] = place;
}

void NodeIndex::removeFrom(qsizetype from) {
    for (qsizetype& place : dense_)
        if (place >= from) place = -1;
    sparse_.removeIf([from](auto it) { return it.value() >= from; });
}
