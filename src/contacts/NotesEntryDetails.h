#pragma once
// A row of the notes section; showContent opens the note's picture (the text of `filename`)
// full screen.
#include "contacts/DetailsRowEntry.h"

class NotesEntryDetails : public DetailsRowEntry {
public:
    static inline const QString ENTRY_CLICKED = QStringLiteral("noteEntryClicked");

    explicit NotesEntryDetails(const QVariantMap& note);

    QVariantMap note() const { return row(); }
    void showContent() override;
};
