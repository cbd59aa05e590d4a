#pragma once
// The call button of the container page's header (a handset), shown while a number to call is
// pending: opens the dial pad.
#include "frame/HeaderIconButton.h"

class ContactCallButton : public HeaderIconButton {
public:
    static inline const QString CONTACTCALL_CLICKED = QStringLiteral("contactCallClicked");

    ContactCallButton()
        : HeaderIconButton(QStringLiteral("icon_hoerer"), QStringLiteral("Header.ContactCallIcon"),
                           CONTACTCALL_CLICKED) {}
};
