#pragma once
// The model of the minigame's boosts: one row per boost type with the amount held. The rule that
// changes a stock is the hub's changeBoostAmount; this model finds, stores and announces.
#include "core/TableModel.h"

#include <QVariantMap>

class GameboostsModel : public TableModel {
public:
    static inline const QString BOOST_CHANGED = QStringLiteral("boostHasChanged");

    GameboostsModel() : TableModel(QStringLiteral("SELECT * FROM gameboosts ORDER BY id")) {}

    // The first row of type in id order; null when none.
    DBRow* getBoostByType(const QString& type);
    // Writes the named columns of the record's row, each value bound as its text form; queued and
    // not awaited. The record in memory is the caller's to change.
    void saveBoost(const DBRow& record, const QVariantMap& values);
    // "boostHasChanged" on the model.
    void dispatchBoostChange() { dispatchEventWith(BOOST_CHANGED); }
};
