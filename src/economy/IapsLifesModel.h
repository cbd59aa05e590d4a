#pragma once
// The price list: every offer the player can buy with the in-game currency, heart packs and boost
// packs. The server sends it in each settings answer; the model keeps it in `iaps_lifes` and
// hands it out filtered by kind.
#include "data/TableModel.h"
#include "economy/IapOffer.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <functional>

class IapsLifesModel : public TableModel {
public:
    static inline const QString PAYMENTS_UPDATED = QStringLiteral("paymentsWereUpdated");
    static inline const QString KIND_HEARTS = QStringLiteral("herzen");

    IapsLifesModel();

    // The offers as last read, by `sort`.
    const QList<IapOffer>& iaps() const { return iaps_; }

    // Replaces the whole list in one transaction (an empty array empties it), then reads it
    // again and dispatches "paymentsWereUpdated". A list with an item that is not a record or
    // whose price or quantity is missing, negative or not a whole number changes nothing: a
    // damaged answer must neither wipe the offers nor sell lives for a negative price.
    void updateIaps(const QJsonArray& items);
    void reloadIaps();
    // Reads the list afresh, by `sort` and then `price`, and answers this call once with the
    // offers of kind (all with an empty kind); a table that cannot be read answers an empty list.
    using IapsCallback = std::function<void(const QList<IapOffer>& offers)>;
    void getIaps(IapsCallback cb, const QString& kind = QString());

    // The tile pictures of the heart packs, keyed by kind + "_" + sort.
    static const QHash<QString, QString>& iapIcons();
    // The picture of an offer's tile: its entry in iapIcons, else the smallest pack's.
    static QString iconOf(const IapOffer& offer);

protected:
    void init(const DBRows& rows) override;

private:
    static QList<IapOffer> offersOf(const DBRows& rows);

    QList<IapOffer> iaps_;
};
