#pragma once
// The model of the story's chapter groups. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class ChapterGroupsModel : public TableModel {
public:
    ChapterGroupsModel() : TableModel(QStringLiteral("SELECT * FROM chapter_groups ORDER BY id")) {}
};
