/*
 * Keeps the dynamic group in groups_ and in its table, and applies node payloads to both. A change
 * of target or a removal is made in memory at once and then sent to the database; a start fills
 * the list only after the inserted row has been read back, since its id comes from the table.
 * Chapters are tied and untied through ChaptersModel.
 */
#include "story/ChapterGroupDynamicModel.h"

#include "core/Start.h"
#include "story/ChaptersModel.h"

#include <QPointer>

namespace {
ChapterGroupDynamic groupOf(const DBRow& row) {
    return {row.value(QStringLiteral("id")).toInt(), row.value(QStringLiteral("next_chapter_id")).toInt()};
}
} // namespace

ChapterGroupDynamicModel::ChapterGroupDynamicModel()
    : TableModel(QStringLiteral("SELECT * FROM chapter_group_dynamic ORDER BY id")) {}

void ChapterGroupDynamicModel::init(const DBRows& rows) {
    TableModel::init(rows);
    groups_.clear();
    for (const DBRow& row : rows)
        groups_.append(groupOf(row));
}

// Points into groups_, so it must not be used after init() or removeAllDynamicGroups().
ChapterGroupDynamic* ChapterGroupDynamicModel::getCurrentDynamicGroup() {
    return groups_.isEmpty() ? nullptr : &groups_.first();
}

void ChapterGroupDynamicModel::removeAllDynamicGroups() {
    groups_.clear();
    rows_.clear();
    DBConnection::getInstance()->exec(QStringLiteral("DELETE FROM chapter_group_dynamic"), {},
                                      [](std::optional<qint64>) {});
    Start::current().chaptersModel().removeAllDynamicGroups();
}

// Payload numbers come as JSON numbers or as text: 12 and " 12 " both give 12. Other text, null
// and a missing key give no value, which callers can tell from a real 0.
std::optional<int> ChapterGroupDynamicModel::numberOf(const QJsonValue& value) {
    if (value.isDouble()) return value.toInt();
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

void ChapterGroupDynamicModel::processChange(const Node& node, std::function<void()> cb) {
    auto call = [cb] {
        if (cb) cb();
    };
    const QString kind = node.nodePayload.value(QStringLiteral("dynamic_group_type")).toString();
    const std::optional<int> next = numberOf(node.nodePayload.value(QStringLiteral("next_chapter_id")));
    ChaptersModel& chapters = Start::current().chaptersModel();
    // The read-back may arrive after this model is gone. Then nothing is stored, but the caller's
    // cb still runs.
    QPointer<ChapterGroupDynamicModel> self(this);
    auto* db = DBConnection::getInstance();

    if (kind == QLatin1String("start")) {
        removeAllDynamicGroups();
        // Copied, because the callback runs later and must not rely on the node reference.
        const int nodeChapterSort = node.chapter_id;
        db->exec(QStringLiteral("INSERT INTO chapter_group_dynamic (next_chapter_id) VALUES (?)"),
                 {next.value_or(0)}, [](std::optional<qint64>) {});
        // Read back in queue order, so the row the insert made is there.
        db->query(QStringLiteral("SELECT * FROM chapter_group_dynamic ORDER BY id"), {},
                  [self, nodeChapterSort, call](std::optional<DBRows> rows) {
                      if (self) {
                          self->init(rows.value_or(DBRows{}));
                          // A live model is its start's: the start is still in progress.
                          ChaptersModel& chapters = Start::current().chaptersModel();
                          // The chapter whose node started the group becomes its first member. If
                          // the read failed, the list is empty and no chapter is tied.
                          if (!self->groups_.isEmpty())
                              if (Chapter* c = chapters.getChapterBySort(nodeChapterSort))
                                  chapters.saveChapter(
                                      *c, {{QStringLiteral("group_dynamic_id"), self->groups_.first().id}});
                      }
                      call();
                  });
        return;
    }
    if (kind == QLatin1String("join")) {
        // Without a running group or a readable number, a join changes nothing and still reports
        // back.
        if (ChapterGroupDynamic* g = getCurrentDynamicGroup(); g && next)
            if (Chapter* c = chapters.getChapterByChapterId(*next))
                chapters.saveChapter(*c, {{QStringLiteral("group_dynamic_id"), g->id}});
        call();
        return;
    }
    if (kind == QLatin1String("changetarget")) {
        ChapterGroupDynamic* g = getCurrentDynamicGroup();
        // A target of 0 counts as no target, so the group keeps the one it has.
        if (!g || !next || *next == 0) {
            call();
            return;
        }
        g->next_chapter_id = *next;
        db->exec(QStringLiteral("UPDATE chapter_group_dynamic SET next_chapter_id = ? WHERE id = ?"),
                 {*next, g->id}, [call](std::optional<qint64>) { call(); });
        return;
    }
    // An unknown kind changes nothing and just calls back.
    if (kind == QLatin1String("cancel")) removeAllDynamicGroups();
    call();
}
