#include "app/HomeTabs.h"

#include "apps/Apps.h"
#include "apps/UserProfile.h"
#include "contacts/ContactList.h"
#include "frame/ContainerPage.h"
#include "platform/display/Sprite.h"

namespace {
template <class P> P* built(ContainerPage& page) {
    P* tab = page.tabContainer()->addChild(new P());
    tab->setMaxHeight(page.tabHeight());
    return tab;
}
} // namespace

Page* HomeTabs::buildTab(ContainerPage& page, const QString& name) {
    if (name == QLatin1String("chats")) return page.contactList = built<ContactList>(page);
    if (name == QLatin1String("apps")) return page.apps = built<Apps>(page);
    if (name == QLatin1String("media")) return page.userProfile_ = built<UserProfile>(page);
    return nullptr;
}

void HomeTabs::tabLeft(ContainerPage& page, const QString& name) {
    if (name == QLatin1String("apps") && page.apps) page.apps->hideBg();
}

void HomeTabs::reloadChats(ContainerPage& page) {
    if (page.contactList) page.contactList->reload();
}

QString HomeTabs::chatChosenEvent() const {
    return ContactList::LISTENTRY_CLICKED;
}
