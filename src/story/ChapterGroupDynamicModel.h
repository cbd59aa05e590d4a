#pragma once
// The one dynamic chapter group: started, joined, retargeted and cancelled by "dynamicgroup"
// nodes while the story runs. Chapters are tied to it by their `group_dynamic_id`; its
// `next_chapter_id` is the `chapter_id` of the chapter that follows once no chapter is tied.
#include "data/TableModel.h"
#include "story/Node.h"

#include <QList>
#include <functional>
#include <optional>

struct ChapterGroupDynamic {
    int id = 0;
    int next_chapter_id = 0; // a chapter_id
};

class ChapterGroupDynamicModel : public TableModel {
public:
    ChapterGroupDynamicModel();

    // Applies the node's payload `dynamic_group_type` ("start", "join", "changetarget",
    // "cancel"); cb exactly once when the change is written (or at once when nothing is to be
    // written). Every call's cb is called, also when calls overlap, so no caller waits for ever.
    void processChange(const Node& node, std::function<void()> cb = {});
    ChapterGroupDynamic* getCurrentDynamicGroup();
    // Empties the list and the table and unties every chapter.
    void removeAllDynamicGroups();

protected:
    void init(const DBRows& rows) override;

private:
    static std::optional<int> numberOf(const QJsonValue& value);

    QList<ChapterGroupDynamic> groups_; // at most one row counts: the first
};
