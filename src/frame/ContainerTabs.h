#pragma once
// The pages of the home screen's tabs: the contact list ("chats"), the apps screen ("apps") and
// the profile page ("media"). They stand above the frame, so the container page asks for them
// through this; the hub hands it an implementation when it builds the page.
#include <QString>

class ContainerPage;
class Page;

class ContainerTabs {
public:
    virtual ~ContainerTabs() = default;
    // Builds the tab's page into the page's tab container at its tab height and sets the
    // page's field for it.
    virtual Page* buildTab(ContainerPage& page, const QString& name) = 0;
    // The tab's page slides away.
    virtual void tabLeft(ContainerPage& page, const QString& name) = 0;
    // The contact list builds its rows again.
    virtual void reloadChats(ContainerPage& page) = 0;
    // What the contact list dispatches when the player picks a chat; its data is the chat type.
    virtual QString chatChosenEvent() const = 0;
};
