/*
 * Keeps the price list in the table iaps_lifes and, parsed, in iaps_. A server list is checked
 * item by item into a batch of statements, written in one transaction, read back into rows_ and
 * iaps_, and only then announced. getIaps goes past iaps_ and queries the table itself. The
 * database answers through callbacks, which hold the model by QPointer and do nothing once it is
 * gone.
 */
#include "economy/IapsLifesModel.h"

#include "data/SettingBounds.h"
#include "platform/Trace.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// The id settles ties, so offers with equal sort values keep the same order on each read.
const QString kLoadSql = QStringLiteral("SELECT * FROM iaps_lifes ORDER BY sort ASC, id ASC");
const QString kListSql = QStringLiteral("SELECT * FROM iaps_lifes ORDER BY sort ASC, price ASC, id ASC");
const QString kSource = QStringLiteral("iaps_lifes");

// A text field as the row keeps it: texts as they come, numbers in their plain form, else none.
QVariant textOf(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    // Sixteen significant digits keep a number such as 1234567 as "1234567"; the default of six
    // would turn it into "1.23457e+06".
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 16);
    return QVariant();
}

} // namespace

IapsLifesModel::IapsLifesModel() : TableModel(kLoadSql) {}

void IapsLifesModel::init(const DBRows& rows) {
    TableModel::init(rows);
    // iaps_ is parsed from the rows and does not follow them by itself, so whatever reads the rows
    // again has to set it too, as updateIaps and reloadIaps do.
    iaps_ = offersOf(rows);
}

// Builds one offer per row in the order of the rows. A column that is missing or NULL becomes an
// empty text or 0, so no row is skipped.
QList<IapOffer> IapsLifesModel::offersOf(const DBRows& rows) {
    QList<IapOffer> offers;
    offers.reserve(rows.size());
    auto text = [](const DBRow& row, const char* key) {
        const QVariant v = row.value(QLatin1String(key));
        return v.isNull() ? QString() : v.toString();
    };
    for (const DBRow& row : rows) {
        IapOffer o;
        o.id = row.value(QStringLiteral("id")).toLongLong();
        o.name = text(row, "name");
        o.identifier = text(row, "identifier");
        o.price = row.value(QStringLiteral("price")).toLongLong();
        o.icon = text(row, "icon");
        o.sort = row.value(QStringLiteral("sort")).toLongLong();
        o.quantity = row.value(QStringLiteral("quantity")).toLongLong();
        o.kind = text(row, "kind");
        offers.append(o);
    }
    return offers;
}

void IapsLifesModel::updateIaps(const QJsonArray& items) {
    // Statements are only collected in the loop; the table is touched after the last item has
    // passed, so the early returns leave the old list whole. The delete must stay first, or it
    // would remove the new rows.
    QList<DBStatement> statements{{QStringLiteral("DELETE FROM iaps_lifes"), {}}};
    for (const QJsonValue& v : items) {
        if (!v.isObject()) {
            platform::trace(
                QStringLiteral("error"), QStringLiteral("amount"),
                {{"source", kSource}, {"message", "an offer that is not a record; nothing changes"}});
            return;
        }
        const QJsonObject item = v.toObject();
        // Price and quantity may be 0 but not negative, and each has its own upper bound. One
        // refused value gives up the whole list, not just this offer.
        const std::optional<qint64> price = SettingBounds::checkedAmount(
            QStringLiteral("price"), item.value(QStringLiteral("price")).toVariant(),
            {0, SettingBounds::CURRENCY_MAX}, kSource);
        const std::optional<qint64> quantity = SettingBounds::checkedAmount(
            QStringLiteral("quantity"), item.value(QStringLiteral("quantity")).toVariant(),
            {0, SettingBounds::COUNT_MAX}, kSource);
        if (!price || !quantity) return;
        // The order is no amount: a missing or odd one sorts first.
        const double sort = item.value(QStringLiteral("sort")).toVariant().toDouble();
        // The name column is filled from the item's "description". Clamping comes before the cast
        // because converting a double outside the range of qint64 is undefined: 2.7 is stored as
        // 2, 1e20 as 1e15, and a value that is not finite as 0.
        statements << DBStatement{
            QStringLiteral("INSERT INTO iaps_lifes (name, identifier, price, icon, sort, quantity, kind) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {textOf(item.value(QStringLiteral("description"))),
             textOf(item.value(QStringLiteral("identifier"))), *price,
             textOf(item.value(QStringLiteral("icon"))),
             std::isfinite(sort) ? qint64(std::trunc(std::clamp(sort, -1e15, 1e15))) : qint64(0), *quantity,
             textOf(item.value(QStringLiteral("kind")))}};
    }
    QPointer<IapsLifesModel> self(this);
    // Rolled back, the old offers stay; they are read again and announced all the same.
    DBConnection::getInstance()->transaction(statements, [self](bool) {
        if (!self) return;
        self->reloadRows(kLoadSql, [self] {
            if (!self) return;
            // Set before the event goes out, so that a listener calling iaps() finds the offers
            // just read.
            self->iaps_ = offersOf(self->rows_);
            self->dispatchEventWith(PAYMENTS_UPDATED);
        });
    });
}

// Refreshes rows and iaps_ from the table without dispatching PAYMENTS_UPDATED.
void IapsLifesModel::reloadIaps() {
    QPointer<IapsLifesModel> self(this);
    reloadRows(kLoadSql, [self] {
        if (self) self->iaps_ = offersOf(self->rows_);
    });
}

void IapsLifesModel::getIaps(IapsCallback cb, const QString& kind) {
    QPointer<IapsLifesModel> self(this);
    // Each call reads for itself and is answered on its own: two callers never share a slot.
    DBConnection::getInstance()->query(kListSql, {},
                                       [self, cb = std::move(cb), kind](std::optional<DBRows> rows) {
                                           if (!self || !cb) return;
                                           QList<IapOffer> offers;
                                           for (const IapOffer& offer : offersOf(rows.value_or(DBRows{})))
                                               if (kind.isEmpty() || offer.kind == kind) offers.append(offer);
                                           cb(offers);
                                       });
}

const QHash<QString, QString>& IapsLifesModel::iapIcons() {
    static const QHash<QString, QString> icons{
        {QStringLiteral("herzen_1"), QStringLiteral("pay6")},
        {QStringLiteral("herzen_2"), QStringLiteral("pay7")},
        {QStringLiteral("herzen_3"), QStringLiteral("pay8")},
    };
    return icons;
}

QString IapsLifesModel::iconOf(const IapOffer& offer) {
    // A "herzen" offer with sort 2 looks up "herzen_2" and gets "pay7"; sort 4, or a boost kind,
    // has no entry and falls back to "pay6".
    return iapIcons().value(offer.kind + QLatin1Char('_') + QString::number(offer.sort),
                            QStringLiteral("pay6"));
}
