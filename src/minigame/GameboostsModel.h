#pragma once
// The player's stocks of minigame boosts: one row of `gameboosts` per type with the amount held.
// The rule that changes a stock (spend or grant, never below 0) is the economy's; this model
// finds a type's record, stores a changed amount and announces it.
#include "data/TableModel.h"

#include <QList>
#include <QVariantMap>

class GameboostsModel : public TableModel {
public:
    // Dispatched without data after a stock changed; the boost buttons redraw their counters.
    static inline const QString BOOST_CHANGED = QStringLiteral("boostHasChanged");
    // The stocks that the boost offers sell and category rewards grant start at these.
    static constexpr int START_VALUE_KEYS = 0;
    static constexpr int START_VALUE_BLOCKS = 0;
    static constexpr int START_VALUE_BOMBS = 0;

    struct Boost {
        int id = 0;
        QString type; // "key", "block", "bomb", or a boost button's "eraser", "shot", ...
        int amount = 0;
    };

    GameboostsModel();

    // In ascending id order; a record's address lasts as long as the model.
    const QList<Boost>& boosts() const { return boosts_; }

    // The first record of that type, or null.
    Boost* getBoostByType(const QString& type);
    // Stores those columns (`type`, `amount`) of the record's row, queued and not awaited; the
    // caller has changed the record already. The loaded rows follow.
    void saveBoost(const Boost& boost, const QVariantMap& columns);
    void dispatchBoostChange() { dispatchEventWith(BOOST_CHANGED); }

protected:
    void init(const DBRows& rows) override;

private:
    QList<Boost> boosts_;
};
