#pragma once
// The model of the dynamic chapter groups. It keeps its rows; its subsystem adds the operations on them.
#include "core/TableModel.h"

class ChapterGroupDynamicModel : public TableModel {
public:
    ChapterGroupDynamicModel()
        : TableModel(QStringLiteral("SELECT * FROM chapter_group_dynamic ORDER BY id")) {}
};
