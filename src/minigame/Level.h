#pragma once
// One row of `gamelevels` with its JSON columns parsed: the level record that the level model,
// the page, the controller and the board share. The board's part is BoardLevel.
#include "board/BoardLevel.h"
#include "data/DBRow.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

struct Level : BoardLevel {
    // One entry of `turns_max`: from pass `round` on (compared with `stars_earned`), `value` turns.
    struct Turns {
        double round = 0;
        double value = 0;
        QString valuelose; // carried, not read
    };
    // One entry of `goals`: `amount` blocks of `color` (kind "block") or things of `kind`.
    struct Goal {
        std::uint32_t color = 0;
        int amount = 0;
        QString kind;
    };

    int category_id = 0;
    QList<Turns> turns_max; // in the order of their keys
    int stars_needed = 0;
    QList<Goal> goals;
    int sort = 0;
    QString popup_image;
    QString popup_content;
    int popup_shown = 0;
    int bonusturns = 0;
    int bonusturns_count = 0;
    int showhints = 0;
    QString boost_activation;
    // Parsed on load; no rule reads them.
    QJsonValue blocks;
    QJsonValue extrablocks;
    QJsonValue stars_pct;
    QJsonValue tresor_rewards;

    // One play's: its type is set by the page, the turns and the skip mark by the play's model
    // (LevelPlay). turns_current counts the turns used less those bought back.
    QString type;
    int turns_current = 0;
    int skipped = 0;

    // The record of a row. What cannot be read (a JSON column that does not parse, a layout that
    // is not a rectangle within the board's limits, a colour that is not one of the palette's)
    // is left empty or out, and each problem is appended to errors.
    static Level fromRow(const DBRow& row, QStringList* errors = nullptr);
};
