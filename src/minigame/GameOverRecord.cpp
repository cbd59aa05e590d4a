/*
 * Turns a level's end record into a loosely typed map for an event and back, using the same string
 * keys in both directions.
 */
#include "minigame/GameOverRecord.h"

QVariantMap GameOverRecord::toMap() const {
    QVariantMap map{{"result", result}, {"result_desc", result_desc}};
    if (result) {
        map.insert(QStringLiteral("unlock_costs"), unlock_costs);
        map.insert(QStringLiteral("ad_watched"), ad_watched);
        map.insert(QStringLiteral("skipped"), skipped);
    }
    return map;
}

GameOverRecord GameOverRecord::fromMap(const QVariantMap& map) {
    GameOverRecord record;
    // A missing key reads as false, 0 or an empty string, so the short map of a level not won
    // restores the struct's defaults.
    record.result = map.value(QStringLiteral("result")).toBool();
    record.result_desc = map.value(QStringLiteral("result_desc")).toString();
    record.unlock_costs = map.value(QStringLiteral("unlock_costs")).toInt();
    record.ad_watched = map.value(QStringLiteral("ad_watched")).toBool();
    record.skipped = map.value(QStringLiteral("skipped")).toBool();
    return record;
}
