#pragma once
// The contact-add button of the container page's header: opens the add-contact pad.
#include "frame/HeaderIconButton.h"

class ContactAddButton : public HeaderIconButton {
public:
    static inline const QString CONTACTADD_CLICKED = QStringLiteral("contactAddClicked");

    ContactAddButton()
        : HeaderIconButton(QStringLiteral("contact_add_button"), QStringLiteral("Header.ContactAddIcon"),
                           CONTACTADD_CLICKED) {}
};
