#pragma once
// A model that keeps the rows of one table: it loads them in its constructor and reports INIT
// exactly once, also when the table is empty or the query failed. Most models start as this and
// add their operations on top.
#include "data/DBConnection.h"
#include "data/MainModel.h"

class TableModel : public MainModel {
public:
    // sql: the load statement, as a rule every row of the model's table in its order.
    explicit TableModel(const QString& sql);

    const DBRows& rows() const { return rows_; }
    bool loadFailed() const { return loadFailed_; }

protected:
    // Called with the loaded rows before INIT is dispatched; models that index their rows
    // override it.
    virtual void init(const DBRows& rows);
    // Reads the rows again with sql, keeping the old ones when the read fails; then, unless the
    // model went meanwhile, calls done (which reports the change its own way).
    void reloadRows(const QString& sql, std::function<void()> done);

    DBRows rows_;

private:
    bool loadFailed_ = false;
};
