#pragma once
// How a level play ended: the record that travels as "gameIsOver" from the controller through
// the level model to the minigame page.
#include <QString>
#include <QVariantMap>

struct GameOverRecord {
    static inline const QString GAME_WON = QStringLiteral("GameWon");
    static inline const QString NO_TURNS_LEFT = QStringLiteral("NoTurnsLeft");
    static inline const QString CANCEL = QStringLiteral("Cancel");

    bool result = false;  // true: the level is won
    QString result_desc;  // GAME_WON, NO_TURNS_LEFT or CANCEL
    int unlock_costs = 0; // wins only: -1 for a win on the board, 0 for a skipped level
    bool ad_watched = false;
    bool skipped = false;

    static GameOverRecord won(bool bySkip) { return {true, GAME_WON, bySkip ? 0 : -1, false, bySkip}; }
    static GameOverRecord ended(const QString& desc) { return {false, desc, 0, false, false}; }

    // The event's data; records without a win carry `result` and `result_desc` alone.
    QVariantMap toMap() const;
    static GameOverRecord fromMap(const QVariantMap& map);
};
