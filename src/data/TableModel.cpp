/*
 * Loads rows through the shared DBConnection and guards each reply with a QPointer, as the model
 * may be gone by then.
 */
#include "data/TableModel.h"

#include <QPointer>

TableModel::TableModel(const QString& sql) {
    QPointer<TableModel> self(this);
    DBConnection::getInstance()->query(sql, {}, [self](std::optional<DBRows> rows) {
        if (!self) return; // dropped by a reload before its rows came back
        // Set before init and INIT, so that both can tell a failed load from an empty table.
        self->loadFailed_ = !rows.has_value();
        self->init(rows.value_or(DBRows{}));
        self->dispatchEventWith(INIT);
    });
}

void TableModel::init(const DBRows& rows) {
    rows_ = rows;
}

void TableModel::reloadRows(const QString& sql, std::function<void()> done) {
    QPointer<TableModel> self(this);
    DBConnection::getInstance()->query(sql, {}, [self, done = std::move(done)](std::optional<DBRows> rows) {
        if (!self) return;
        // init is not called here, so an index built by an override has to be renewed in done.
        if (rows) self->rows_ = std::move(*rows);
        if (done) done();
    });
}
