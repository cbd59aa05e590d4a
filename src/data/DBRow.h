#pragma once
// One row of a query's result. It reads like the QVariantMap rows used to be (keys in sorted
// order, a later column of the same name wins, value() of a missing key is the default) but the
// column names live once per statement and are shared by all its rows, and the values of a run
// of rows sit in one shared list, so a big load makes a few lists instead of a map node and a
// name per column. Copies are cheap (implicitly shared); a changed row takes its own values.
// A row belongs to the thread it was handed to: the map view below is made on first use.
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class DBRow {
public:
    // The names of a statement's result columns, sorted and unique: what its rows share.
    struct Columns : QSharedData {
        explicit Columns(QList<QString> sortedNames);
        const QList<QString> names;
        // Position of key in names, -1 when absent.
        qsizetype indexOf(const QString& key) const;

    private:
        // Length and end letters of each name: a lookup compares whole names only where these
        // agree, which for a row's few columns is about once.
        std::vector<quint64> tags_;
    };
    using ColumnsPtr = QExplicitlySharedDataPointer<const Columns>;

    DBRow() = default;
    explicit DBRow(const QVariantMap& map);
    // The connection's constructor: this row's values are block[offset...], one for each of
    // columns->names in their order. A row kept for long keeps the whole block.
    DBRow(ColumnsPtr columns, QList<QVariant> block, qsizetype offset);

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // The same without a copy, a null value when the key is absent; valid while the row is. For
    // loads that read every row of a big result.
    const QVariant& valueRef(const QString& key) const;
    // As QMap's const operator[]: the value, a null QVariant when the key is absent.
    QVariant operator[](const QString& key) const { return value(key); }
    bool contains(const QString& key) const { return columns_ && columns_->indexOf(key) >= 0; }
    QStringList keys() const { return columns_ ? columns_->names : QStringList(); }
    QVariantList values() const;
    qsizetype size() const { return columns_ ? columns_->names.size() : 0; }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // The value of the smallest and the largest key; the row must not be empty.
    const QVariant& first() const { return at(0); }
    const QVariant& last() const { return at(size() - 1); }
    const QString& firstKey() const { return columns_->names.first(); }
    const QString& lastKey() const { return columns_->names.last(); }

    // Sets the value of key; a key the row does not have gives this row columns of its own, the
    // other rows of the statement keep theirs.
    void insert(const QString& key, const QVariant& value);
    bool remove(const QString& key);

    QVariantMap toMap() const;
    // Where a QVariantMap is wanted: the row's map, made once and kept beside the row (so a
    // reference or pointer to it lasts as long as the row and sees its later inserts). Not on a
    // temporary row, whose map would go with it: use toMap() there.
    operator const QVariantMap&() const&;
    operator const QVariantMap&() const&& = delete;

    // Equal keys with equal values, as QMap compares.
    friend bool operator==(const DBRow& a, const DBRow& b);
    friend bool operator!=(const DBRow& a, const DBRow& b) { return !(a == b); }

    // Iteration in key order, as over a QMap: it.key(), it.value(), *it is the value.
    class const_iterator {
    public:
        const_iterator() = default;
        const QString& key() const { return row_->columns_->names.at(i_); }
        const QVariant& value() const { return row_->at(i_); }
        const QVariant& operator*() const { return value(); }
        const QVariant* operator->() const { return &value(); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& o) const { return row_ == o.row_ && i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        friend class DBRow;
        const_iterator(const DBRow* row, qsizetype i) : row_(row), i_(i) {}
        const DBRow* row_ = nullptr;
        qsizetype i_ = 0;
    };
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    const_iterator constFind(const QString& key) const;
    const_iterator find(const QString& key) const { return constFind(key); }

private:
    const QVariant& at(qsizetype i) const { return values_.at(offset_ + i); }
    // Before a change: this row's values alone in a list of its own.
    void own();

    ColumnsPtr columns_;
    QList<QVariant> values_;
    qsizetype offset_ = 0;
    mutable QVariantMap map_; // valid while mapped_
    mutable bool mapped_ = false;
};

using DBRows = QList<DBRow>;
