#pragma once
// The "Notizen" section of the contact details: the notes the story gave about the contact.
#include "contacts/DetailsRowSection.h"

class NotesDetails : public DetailsRowSection {
public:
    NotesDetails();
    void setNotes() { fill(); }

protected:
    DBRows records(int chatTypeId) const override;
    DetailsRowEntry* makeRow(const QVariantMap& record) const override;
};
