#pragma once
// The store's places by node id. The step asks for a node by id several times for every node
// it plays; content ids are small, so they are looked up in a plain table, and only an id
// beyond the table's reach goes to a hash. The first node entered under an id keeps it.
#include <QHash>
#include <QtGlobal>
#include <vector>

class NodeIndex {
public:
    // The place of id; -1 when no node has it.
    qsizetype find(int id) const {
        if (id >= 0 && size_t(id) < dense_.size()) return dense_[size_t(id)];
        return sparse_.isEmpty() ? -1 : sparse_.value(id, -1);
    }
    bool contains(int id) const { return find(id) >= 0; }
    // Enters id at place unless a node has it already.
    void insert(int id, qsizetype place);
    // Forgets every id whose place is from on (the store dropped those nodes).
    void removeFrom(qsizetype from);

private:
    std::vector<qsizetype> dense_;
    QHash<int, qsizetype> sparse_;
};
