#pragma once
// A row of the links section; showContent opens the link's address (the text of `link_url`, or
// the value itself) in the browser.
#include "contacts/DetailsRowEntry.h"

class LinksEntryDetails : public DetailsRowEntry {
public:
    static inline const QString ENTRY_CLICKED = QStringLiteral("linkEntryClicked");

    explicit LinksEntryDetails(const QVariantMap& link);

    QVariantMap link() const { return row(); }
    void showContent() override;
};
