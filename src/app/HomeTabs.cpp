/*
 * Builds the home screen's tab pages on request and keeps them in slots of the ContainerPage
 * passed in, so HomeTabs holds no state of its own.
 */
#include "app/HomeTabs.h"

#include "apps/Apps.h"
#include "apps/UserProfile.h"
#include "contacts/ContactList.h"
#include "core/Config.h"
#include "frame/ContainerPage.h"
#include "platform/display/Sprite.h"

#include <utility>

namespace {
// Returns the concrete type, so that buildTab can fill the typed slot and return the page in one
// statement.
template <class P, class... Args> P* built(ContainerPage& page, Args&&... args) {
    P* tab = page.tabContainer()->addChild(new P(std::forward<Args>(args)...));
    tab->setMaxHeight(page.tabHeight());
    return tab;
}
} // namespace

Page* HomeTabs::buildTab(ContainerPage& page, const QString& name) {
    if (name == QLatin1String("chats")) return page.contactList_ = built<ContactList>(page);
    if (name == QLatin1String("apps")) return page.apps_ = built<Apps>(page);
    if (name == QLatin1String("media"))
        return page.userProfile_ = built<UserProfile>(page, Config::DEBUG != 0);
    // An unknown name adds nothing to the container and yields null.
    return nullptr;
}

void HomeTabs::tabLeft(ContainerPage& page, const QString& name) {
    if (name == QLatin1String("apps") && page.apps_) page.apps_->hideBg();
}

// Does nothing while the contact list's slot is empty.
void HomeTabs::reloadChats(ContainerPage& page) {
    if (page.contactList_) page.contactList_->reload();
}

QString HomeTabs::chatChosenEvent() const {
    return ContactList::LISTENTRY_CLICKED;
}
