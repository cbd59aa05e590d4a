/*
 * Loads the chapter groups into a list and finds them by id with a linear search; the table is
 * read and not written.
 */
#include "story/ChapterGroupsModel.h"

ChapterGroupsModel::ChapterGroupsModel()
    : TableModel(QStringLiteral("SELECT * FROM chapter_groups ORDER BY id")) {}

void ChapterGroupsModel::init(const DBRows& rows) {
    TableModel::init(rows);
    groups_.clear();
    for (const DBRow& row : rows)
        groups_.append(
            {row.value(QStringLiteral("id")).toInt(), row.value(QStringLiteral("next_chapter_id")).toInt()});
}

int ChapterGroupsModel::getNextChapterAfterGroup(int chapter_group_id) const {
    for (const ChapterGroup& g : groups_)
        if (g.id == chapter_group_id) return g.next_chapter_id;
    return -1;
}

// The pointer leads into groups_ and holds until the next init(), which refills the list.
ChapterGroup* ChapterGroupsModel::getChapterGroupById(int chapter_group_id) {
    for (ChapterGroup& g : groups_)
        if (g.id == chapter_group_id) return &g;
    return nullptr;
}

void ChapterGroupsModel::save(ChapterGroup&, std::function<void()> cb) {
    if (cb) cb();
}
