/*
 * Fetches the advert units from the server and merges them into the table. The answer passes from
 * fetchAdunits() to storeAdunits(), which matches it against the rows already loaded and writes
 * the differences in one transaction. reloadAdunits() then reads the table back before listeners
 * and the advert layer hear of it.
 */
#include "economy/AdunitsModel.h"
#include "core/hub/DeviceServices.h"

#include "economy/AdvertsAds.h"

#include <QJsonArray>
#include <QPointer>

namespace {
// The load of the constructor and of every reload after a store.
const QString kLoadSql = QStringLiteral("SELECT * FROM adunits ORDER BY id");
} // namespace

AdunitsModel::AdunitsModel() : TableModel(kLoadSql) {}

void AdunitsModel::startFetchAdunits() {
    fetchTimer_.start(FETCH_DELAY_MS, [this] { fetchAdunits(); });
}

void AdunitsModel::fetchAdunits() {
    startUpdate([this](const QJsonObject& answer) { storeAdunits(answer); }, QJsonObject{},
                QStringLiteral("adunits/get"));
}

bool AdunitsModel::storeAdunits(const QJsonObject& answer) {
    const QJsonArray items = answer.value(QStringLiteral("adunits")).toArray();
    if (items.isEmpty()) return false; // also a failure, whose answer carries only con_error
    QList<DBStatement> statements;
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QString type = item.value(QStringLiteral("type")).toString();
        const QString adunit = item.value(QStringLiteral("adunit")).toString();
        if (type.isEmpty()) continue; // a unit of no type could never be asked for
        const DBRow* stored = nullptr;
        // Matching uses the rows in memory, so a type stored as "default" gets its row updated
        // under the id loaded with it, while an unknown type is inserted.
        for (const DBRow& row : rows_)
            if (row.value(QStringLiteral("type")).toString() == type) {
                stored = &row;
                break;
            }
        if (stored)
            statements << DBStatement{QStringLiteral("UPDATE adunits SET adunit = ? WHERE id = ?"),
                                      {adunit, stored->value(QStringLiteral("id"))}};
        else
            statements << DBStatement{QStringLiteral("INSERT INTO adunits (type, adunit) VALUES (?, ?)"),
                                      {type, adunit}};
    }
    // Reached with no statements when every item lacked a type.
    if (statements.isEmpty()) return false;
    // The model may be gone by the time the transaction reports back.
    QPointer<AdunitsModel> self(this);
    DBConnection::getInstance()->transaction(statements, [self](bool) {
        if (self) self->reloadAdunits();
    });
    return true;
}

void AdunitsModel::cleanup() {
    fetchTimer_.stop();
}

// Both notices wait for the reload, because AdvertsAds::updateAdunits() reads this model's rows.
void AdunitsModel::reloadAdunits() {
    reloadRows(kLoadSql, [this] {
        dispatchEventWith(UPDATE);
        // The advert layer reads the new units itself.
        if (AdvertsAds* adverts = DeviceServices::current().advertsService()) adverts->updateAdunits();
    });
}
