#pragma once
// The model of the settings of each episode. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class EpisodesettingsModel : public TableModel {
public:
    EpisodesettingsModel() : TableModel(QStringLiteral("SELECT * FROM episodesettings ORDER BY id")) {}
};
