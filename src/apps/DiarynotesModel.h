#pragma once
// The player's diary notes (table `diarynotes`): the story adds one whenever the chat plays a
// "diarynote" node, the notes app lists them and marks them read, the notes tile counts the
// unread ones. The cache holds every row in the order the notes were added (`sort`, then `id`).
#include "data/TableModel.h"

#include <QVariant>

class DiarynotesModel : public TableModel {
public:
    static inline const QString REINIT = QStringLiteral("modelWasReInitiated");
    static inline const QString READ = QStringLiteral("modelEntryWasReaded");
    static inline const QString LOAD_SQL =
        QStringLiteral("SELECT id, headline, text, read, sort FROM diarynotes ORDER BY sort, id");

    DiarynotesModel();

    const DBRows& diarynotes() const { return rows_; }
    // Adds a note; the reload that follows dispatches REINIT. The first note of a game also
    // starts the hint that leads the player to the apps tab.
    void insertEntry(const QString& headline, const QString& text, int sort, int read = 0);
    // Sets one column of one note and dispatches READ with {id} after the reload. attribute must
    // be one of the table's own columns (headline, text, read, sort); any other name is refused
    // and logged, nothing is written and no event follows.
    void updateEntry(int id, const QString& attribute, const QVariant& value);
    int getUnreadMsg() const;
    // Reads the table again, then dispatches event with data.
    void reinit(const QString& event = REINIT, const QVariant& dataEvent = QVariant());

private:
    void startHint();
};
