#include "minigame/GameboostsModel.h"

#include <QStringList>

DBRow* GameboostsModel::getBoostByType(const QString& type) {
    for (DBRow& row : rows_)
        if (row.value(QStringLiteral("type")).toString() == type) return &row;
    return nullptr;
}

void GameboostsModel::saveBoost(const DBRow& record, const QVariantMap& values) {
    if (values.isEmpty()) return;
    QStringList sets;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Column names are the caller's own, never the server's; quoted all the same.
        sets << QLatin1Char('"') + QString(it.key()).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                    QStringLiteral("\" = ?");
        bound << it.value().toString();
    }
    bound << record.value(QStringLiteral("id"));
    DBConnection::getInstance()->query(QStringLiteral("UPDATE gameboosts SET ") +
                                           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
                                       bound, [](std::optional<DBRows>) {});
}
