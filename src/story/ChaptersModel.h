#pragma once
// The story's chapters: the rows of `chapters` in ascending `sort`, their lookups and saves, the
// skip-code question to the server and the chapter skip. Lookups give the record the model holds;
// a caller changes its fields and writes them with saveChapter.
#include "data/TableModel.h"
#include "story/Chapter.h"

#include <QList>
#include <QVariantMap>
#include <functional>
#include <optional>

class ChaptersModel : public TableModel {
public:
    static inline const QString URL_CHECKSKIPCODE = QStringLiteral("chapters/checkSkipcode");
    static constexpr int RESET_CHAPTERSORT = 111800;
    static constexpr int RESET_NODESTARTID = 84301;
    // A chapter list goes into its statement once it holds more than this many sorts.
    static constexpr int SORTS_PER_STATEMENT = 500;
    static constexpr int SKIPCODE_LENGTH = 9;

    ChaptersModel();

    // Every chapter, in ascending sort.
    const QList<Chapter>& chapters() const { return chapters_; }
    // Replaces the records in memory, the table stays as it is (a test's story).
    void replaceChapters(QList<Chapter> chapters) { chapters_ = std::move(chapters); }

    // The chapter of that row id, null when none.
    Chapter* getChapterById(int id);
    Chapter* getChapterBySort(int sort);
    Chapter* getChapterByChapterId(int id);
    Chapter* findChapterByChapterId(int chapter_id) { return getChapterByChapterId(chapter_id); }
    Chapter* getChapterByActivationcode(const QString& code);
    Chapter* getStartingChapter();
    Chapter* getActiveActivationcode();
    Chapter* getActiveChapter();
    // The sort of the first chapter in the plain order after sort; -1 when there is none.
    int getNextChapterSort(int sort) const;
    QList<int> getChapterSortsByGroupId(int chapter_group_id) const;
    QList<int> getAllChatTypesToChapterGroup(int chapter_group_id) const;
    QList<int> getAllChatTypesToDynamicChapterGroup(int group_dynamic_id) const;
    int countDynamicChapters(int group_dynamic_id) const;
    QList<Chapter*> getChaptersByChattypeId(int chattype_id);

    // Writes the given columns of the chapter's row (values bound) and takes the values into the
    // record. Unknown column names are left out of the statement.
    void saveChapter(Chapter& chapter, const QVariantMap& data);
    // Every chapter leaves its dynamic group, in memory and in the table.
    void removeAllDynamicGroups();

    // Whether a skip code opens a chapter: cb(chapter_id) or cb(nullopt) for any failure, a code
    // that is not nine digits among them (then nothing is sent). One question at a time: a call
    // while one is out hands the earlier callback nullopt at once and takes the answer itself.
    void checkSkipcode(const QString& code, std::function<void(std::optional<int>)> cb);
    static bool isValidSkipcode(const QString& code);
    // Moves the whole story to the start of the chapter with that chapter_id in one transaction.
    // Committed: the hub reloads. Rolled back: the loading view closes, the generic error popup
    // shows and nothing reloads, so the story stays where it was. done(ok), when given, hears
    // the outcome exactly once (false also when there is no such chapter or start node).
    void skipToChapter(int chapter_id, std::function<void(bool)> done = {});
    // The statements of the skip (public for tests); empty when target or start node is missing.
    QList<DBStatement> skipStatements(const Chapter& target, const struct Node& startNode, int newSort,
                                      const QString& dateStart) const;

    void setStartchapter(int chapterSort);
    void resetResetChapter();

protected:
    void init(const DBRows& rows) override;

private:
    DBRow* rowOf(const Chapter& chapter);
    QList<Chapter> chapters_;
    std::function<void(std::optional<int>)> skipcodeCb_;
};
