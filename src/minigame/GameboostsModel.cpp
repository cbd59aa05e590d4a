/*
 * Keeps the boost table in two forms, the loaded rows and a typed list built from them, and writes
 * changed columns back with an UPDATE assembled at run time. A caller finds a record by type,
 * changes it through the returned pointer, then passes the same columns to the save, which updates
 * the rows and the database.
 */
#include "minigame/GameboostsModel.h"

#include "platform/Trace.h"

GameboostsModel::GameboostsModel() : TableModel(QStringLiteral("SELECT * FROM gameboosts ORDER BY id")) {}

void GameboostsModel::init(const DBRows& rows) {
    TableModel::init(rows);
    boosts_.clear();
    for (const DBRow& row : rows)
        boosts_.append({row.value(QStringLiteral("id")).toInt(), row.value(QStringLiteral("type")).toString(),
                        row.value(QStringLiteral("amount")).toInt()});
}

GameboostsModel::Boost* GameboostsModel::getBoostByType(const QString& type) {
    for (Boost& boost : boosts_)
        if (boost.type == type) return &boost;
    return nullptr;
}

void GameboostsModel::saveBoost(const Boost& boost, const QVariantMap& columns) {
    QStringList sets;
    QVariantList values;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        // Column names go into the SQL text: only the table's own are taken.
        if (it.key() != QLatin1String("type") && it.key() != QLatin1String("amount")) {
            platform::trace(QStringLiteral("error"), QStringLiteral("saveBoost"),
                            {{"message", "unknown column"}, {"column", it.key()}});
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value().toString();
    }
    if (sets.isEmpty()) return;
    // The rows change after all column names have passed, so a refused call leaves them as they
    // were.
    for (DBRow& row : rows_)
        if (row.value(QStringLiteral("id")).toInt() == boost.id)
            for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
                row.insert(it.key(), it.value());
    // The id goes last because its placeholder follows those of the SET list.
    values << boost.id;
    DBConnection::getInstance()->exec(
        QStringLiteral("UPDATE gameboosts SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), values,
        [](std::optional<qint64>) {});
}
