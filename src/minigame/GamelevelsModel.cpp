#include "minigame/GamelevelsModel.h"

#include "platform/Trace.h"

GamelevelsModel::GamelevelsModel()
    : TableModel(QStringLiteral("SELECT * FROM gamelevels ORDER BY sort, category_id, id")) {}

void GamelevelsModel::init(const DBRows& rows) {
    TableModel::init(rows);
    levels.clear();
    levels.reserve(std::size_t(rows.size()));
    for (const DBRow& row : rows) {
        QStringList errors;
        levels.push_back(Level::fromRow(row, &errors));
        for (const QString& error : errors) {
            const QString line = QStringLiteral("level %1: %2").arg(levels.back().id).arg(error);
            loadErrors.append(line);
            qWarning().noquote() << "gamelevels:" << line;
            platform::trace(
                QStringLiteral("error"), QStringLiteral("gamelevels"),
                {{QStringLiteral("level_id"), levels.back().id}, {QStringLiteral("message"), error}});
        }
    }
}

int GamelevelsModel::getTurnsMax(const Level& level, bool includeBonusturns) const {
    double turns = 0;
    for (const Level::Turns& entry : level.turns_max)
        if (entry.round <= level.stars_earned) turns = entry.value;
    return int(turns) + (includeBonusturns ? level.bonusturns : 0);
}

QList<Level*> GamelevelsModel::getLevelsByCategoryId(int categoryId) {
    QList<Level*> list;
    for (Level& level : levels)
        if (level.category_id == categoryId) list.append(&level);
    return list;
}
