#pragma once
// The tab pages of the home screen, as the hub builds them: the contact list, the apps screen
// and the profile page.
#include "frame/ContainerTabs.h"

class HomeTabs final : public ContainerTabs {
public:
    Page* buildTab(ContainerPage& page, const QString& name) override;
    void tabLeft(ContainerPage& page, const QString& name) override;
    void reloadChats(ContainerPage& page) override;
    QString chatChosenEvent() const override;
};
