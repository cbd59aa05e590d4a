#pragma once
// The model of the minigame's levels: every row of `gamelevels` as a level record, in the order
// of `sort`, then `category_id`, and what the board and the level browser ask of them.
#include "core/TableModel.h"
#include "minigame/Level.h"

#include <QList>
#include <QStringList>
#include <vector>

class GamelevelsModel : public TableModel {
public:
    // Dispatched on the model without data each time a game ends (won, lost, stuck or left).
    static inline const QString GAME_FINISHED = QStringLiteral("gameWasFinished");

    GamelevelsModel();

    // The records; loaded once, so a reference to one lasts as long as the model.
    std::vector<Level> levels;
    // What could not be read in the rows, one line per problem, naming the level.
    QStringList loadErrors;

    // The turns allowed in the level's current pass, with its bonus turns unless not asked.
    int getTurnsMax(const Level& level, bool includeBonusturns = true) const;
    QList<Level*> getLevelsByCategoryId(int categoryId);

protected:
    void init(const DBRows& rows) override;
};
