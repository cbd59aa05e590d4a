/*
 * Stores a row as a pointer to shared sorted names plus a window into a shared value list: column
 * i has its value at offset_ + i. Lookups turn a key into a column index through Columns::indexOf,
 * then read that slot. Changes first call own(), which cuts the window out so that column and list
 * indexes agree. Throughout, columns_ is null exactly when the row is empty, and map_ matches the
 * row while mapped_ is set.
 */
#include "data/DBRow.h"

#include <algorithm>
#include <cstring>

namespace {

// Packs length, first and last UTF-16 unit into separate bit fields: "ab" gives
// 0x0000000200610062. Only an empty name gives 0.
quint64 tagOf(const QString& name) {
    if (name.isEmpty()) return 0;
    return quint64(name.size()) << 32 | quint64(name.front().unicode()) << 16 | name.back().unicode();
}

} // namespace

DBRow::Columns::Columns(QList<QString> sortedNames) : names(std::move(sortedNames)) {
    tags_.reserve(size_t(names.size()));
    for (const QString& name : std::as_const(names))
        tags_.push_back(tagOf(name));
}

qsizetype DBRow::Columns::indexOf(const QString& key) const {
    const quint64 tag = tagOf(key);
    const size_t bytes = size_t(key.size()) * sizeof(QChar); // equal tags, equal lengths
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i] == tag && std::memcmp(names.at(qsizetype(i)).constData(), key.constData(), bytes) == 0)
            return qsizetype(i);
    return -1;
}

DBRow::DBRow(const QVariantMap& map) {
    if (map.isEmpty()) return;
    // keys() and values() of a QMap run in the same order, so index i means the same column in
    // both lists.
    columns_ = ColumnsPtr(new Columns(map.keys())); // QMap's keys come sorted and unique
    values_ = map.values();
    map_ = map;
    mapped_ = true;
}

DBRow::DBRow(ColumnsPtr columns, QList<QVariant> block, qsizetype offset)
    : columns_(std::move(columns)), values_(std::move(block)), offset_(offset) {
    Q_ASSERT(offset_ >= 0 && offset_ + size() <= values_.size());
    // An empty row lets go of the block and names, ending up like a default-constructed one.
    if (!size()) {
        columns_.reset();
        values_.clear();
        offset_ = 0;
    }
}

QVariant DBRow::value(const QString& key, const QVariant& defaultValue) const {
    const qsizetype i = columns_ ? columns_->indexOf(key) : -1;
    return i >= 0 ? at(i) : defaultValue;
}

const QVariant& DBRow::valueRef(const QString& key) const {
    static const QVariant none;
    const qsizetype i = columns_ ? columns_->indexOf(key) : -1;
    return i >= 0 ? at(i) : none;
}

QVariantList DBRow::values() const {
    return values_.mid(offset_, size());
}

DBRow::const_iterator DBRow::constFind(const QString& key) const {
    const qsizetype i = columns_ ? columns_->indexOf(key) : -1;
    return i >= 0 ? const_iterator(this, i) : end();
}

void DBRow::own() {
    // With three columns, a row at offset 6 keeps values 6 to 8 and restarts at offset 0.
    if (offset_ == 0 && values_.size() == size()) return;
    values_ = values_.mid(offset_, size());
    offset_ = 0;
}

void DBRow::insert(const QString& key, const QVariant& value) {
    own();
    // Keeps a map reference handed out earlier current.
    if (mapped_) map_.insert(key, value);
    const qsizetype found = columns_ ? columns_->indexOf(key) : -1;
    if (found >= 0) {
        values_[found] = value;
        return;
    }
    // The shared names stay as the statement's other rows know them.
    QList<QString> longer = columns_ ? columns_->names : QList<QString>();
    // One index serves both lists: "b" into "a", "c" goes to 1 in names and values.
    const qsizetype i = std::lower_bound(longer.cbegin(), longer.cend(), key) - longer.cbegin();
    longer.insert(i, key);
    columns_ = ColumnsPtr(new Columns(std::move(longer)));
    values_.insert(i, value);
}

bool DBRow::remove(const QString& key) {
    const qsizetype i = columns_ ? columns_->indexOf(key) : -1;
    // An absent key leaves the row on the shared block.
    if (i < 0) return false;
    own();
    if (mapped_) map_.remove(key);
    values_.removeAt(i);
    if (values_.isEmpty()) {
        columns_.reset();
        return true;
    }
    QList<QString> shorter = columns_->names;
    shorter.removeAt(i);
    columns_ = ColumnsPtr(new Columns(std::move(shorter)));
    return true;
}

QVariantMap DBRow::toMap() const {
    if (mapped_) return map_;
    QVariantMap map;
    // Keys come in ascending order, so the end is always the right insertion hint.
    for (auto it = begin(); it != end(); ++it)
        map.insert(map.cend(), it.key(), it.value());
    return map;
}

DBRow::operator const QVariantMap&() const& {
    if (!mapped_) {
        map_ = toMap();
        mapped_ = true;
    }
    return map_;
}

bool operator==(const DBRow& a, const DBRow& b) {
    const qsizetype n = a.size();
    if (n != b.size()) return false;
    // Equal sizes mean both pointers are null or neither is, so differing pointers can be
    // dereferenced.
    if (a.columns_ != b.columns_ && a.columns_->names != b.columns_->names) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}
