#pragma once
// The "Links" section of the contact details: the web links the story gave about the contact.
#include "contacts/DetailsRowSection.h"

class LinksDetails : public DetailsRowSection {
public:
    LinksDetails();
    void setLinks() { fill(); }

protected:
    DBRows records(int chatTypeId) const override;
    DetailsRowEntry* makeRow(const QVariantMap& record) const override;
};
