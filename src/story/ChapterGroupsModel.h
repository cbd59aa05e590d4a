#pragma once
// The static chapter groups: chapters that run side by side, and the chapter (by its `sort`)
// that follows once every one of them has ended.
#include "data/TableModel.h"

#include <QList>
#include <functional>

struct ChapterGroup {
    int id = 0;
    int next_chapter_id = 0; // the `sort` of the chapter after the group
};

class ChapterGroupsModel : public TableModel {
public:
    ChapterGroupsModel();

    // The group's next chapter sort; -1 when there is no such group.
    int getNextChapterAfterGroup(int chapter_group_id) const;
    ChapterGroup* getChapterGroupById(int chapter_group_id);
    // Groups are content: nothing is written. cb, when given, is called once.
    void save(ChapterGroup& entry, std::function<void()> cb = {});

protected:
    void init(const DBRows& rows) override;

private:
    QList<ChapterGroup> groups_; // table order
};
