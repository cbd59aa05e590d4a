#include "data/DBRow.h"

#include <algorithm>

qsizetype DBRow::Columns::indexOf(const QString& key) const {
    const auto it = std::lower_bound(names.cbegin(), names.cend(), key);
    return it != names.cend() && *it == key ? it - names.cbegin() : -1;
}

DBRow::DBRow(const QVariantMap& map) {
    if (map.isEmpty()) return;
    auto* columns = new Columns;
    columns->names = map.keys(); // QMap's keys come sorted and unique
    columns_ = ColumnsPtr(columns);
    values_ = map.values();
    map_ = map;
    mapped_ = true;
}

DBRow::DBRow(ColumnsPtr columns, QList<QVariant> block, qsizetype offset)
    : columns_(std::move(columns)), values_(std::move(block)), offset_(offset) {
    Q_ASSERT(offset_ >= 0 && offset_ + size() <= values_.size());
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

QVariantList DBRow::values() const {
    return values_.mid(offset_, size());
}

DBRow::const_iterator DBRow::constFind(const QString& key) const {
    const qsizetype i = columns_ ? columns_->indexOf(key) : -1;
    return i >= 0 ? const_iterator(this, i) : end();
}

void DBRow::own() {
    if (offset_ == 0 && values_.size() == size()) return;
    values_ = values_.mid(offset_, size());
    offset_ = 0;
}

void DBRow::insert(const QString& key, const QVariant& value) {
    own();
    if (mapped_) map_.insert(key, value);
    const QList<QString> none;
    const QList<QString>& names = columns_ ? columns_->names : none;
    const auto at = std::lower_bound(names.cbegin(), names.cend(), key);
    const qsizetype i = at - names.cbegin();
    if (at != names.cend() && *at == key) {
        values_[i] = value;
        return;
    }
    // The shared names stay as the statement's other rows know them.
    auto* columns = new Columns;
    columns->names = names;
    columns->names.insert(i, key);
    columns_ = ColumnsPtr(columns);
    values_.insert(i, value);
}

bool DBRow::remove(const QString& key) {
    const qsizetype i = columns_ ? columns_->indexOf(key) : -1;
    if (i < 0) return false;
    own();
    if (mapped_) map_.remove(key);
    values_.removeAt(i);
    if (values_.isEmpty()) {
        columns_.reset();
        return true;
    }
    auto* columns = new Columns;
    columns->names = columns_->names;
    columns->names.removeAt(i);
    columns_ = ColumnsPtr(columns);
    return true;
}

QVariantMap DBRow::toMap() const {
    if (mapped_) return map_;
    QVariantMap map;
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
    if (a.columns_ != b.columns_ && a.columns_->names != b.columns_->names) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}
