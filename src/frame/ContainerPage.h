#pragma once
// The home screen of the phone: the header bar (contact-add and call buttons or the lives
// counter, the currency counter, title and subtitle), the tab bar with its three tabs, and under
// it the page of the chosen tab: the contact list ("chats"), the apps screen ("apps") or the
// profile page ("media").
#include "frame/Page.h"
#include "platform/display/ListenerHandle.h"

#include <QList>
#include <QVariantMap>
#include <memory>
#include <utility>

namespace display {
class Sprite;
class TextField;
} // namespace display
class Apps;
class ContactAddButton;
class ContactCallButton;
class ContactList;
class ContainerTabs;
class CurrencyShow;
class Header;
class HitArea;
class LifesShow;
class PageContent;
class Subheader;
class UserProfile;

class ContainerPage : public Page {
public:
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr qint64 FIRSTSTART_DELAY_MS = 1000;

    // tabs builds the pages of the tabs.
    explicit ContainerPage(std::unique_ptr<ContainerTabs> tabs);
    ~ContainerPage() override;

    void show(const QString& animation = QStringLiteral("none")) override;
    void hide(const QString& direction = QStringLiteral("none")) override;
    // Shows the tab "chats", "apps" or "media", sliding from the tab shown before.
    void showSubPage(const QString& name);
    // Builds the apps screen once, into the tab container with the tab height.
    void prepareApps();
    void reloadContactList();
    // The lives counter in place of the contact-add button, until the next tab switch.
    void showLife();
    void playSound();

    Subheader* subheader() const { return subheader_; }
    // The tab pages, null until built.
    ContactList* contactList() const { return contactList_; }
    Apps* apps() const { return apps_; }
    // The tab shown: "chats", "apps" or "media" (empty before the first).
    QString currentSelection() const { return currentSelection_; }

    double tabHeight() const { return tabHeight_; }
    display::Sprite* tabContainer() const { return tabContainer_; }
    Header* header() const { return header_; }
    UserProfile* userProfile() const { return userProfile_; }
    ContactAddButton* contactAddButton() const { return contactAddButton_; }
    ContactCallButton* contactCallButton() const { return contactCallButton_; }
    LifesShow* lifesShow() const { return lifesShow_; }
    CurrencyShow* currencyShow() const { return currencyShow_; }
    display::TextField* titleLabel() const { return title_; }
    display::TextField* subtitleLabel() const { return subtitle_; }
    // The tab's page: the contact list, the apps screen or the profile page (null before built).
    Page* tabPage(const QString& name) const;

private:
    friend class HomeTabs; // sets the fields of the tab pages it builds

    void onAddedToStage();
    void onRemovedFromStage();
    void onHideFinished();
    void connectHandlers();
    void startFirstStart();
    void prepareUserProfile();
    void placeTitleBlock();
    void setCallButtonVisible(bool visible);
    // Leaves for a page of the navigation; pages the build does not have yet are not left for.
    void leaveFor(const QString& pageName, const QString& direction, const QVariantMap& chatType = {});

    Subheader* subheader_ = nullptr;
    ContactList* contactList_ = nullptr; // set by HomeTabs
    Apps* apps_ = nullptr;               // set by HomeTabs
    QString currentSelection_;
    HitArea* ground_ = nullptr;
    PageContent* content_ = nullptr;
    display::Sprite* tabContainer_ = nullptr;
    Header* header_ = nullptr;
    ContactAddButton* contactAddButton_ = nullptr;
    ContactCallButton* contactCallButton_ = nullptr;
    LifesShow* lifesShow_ = nullptr;
    CurrencyShow* currencyShow_ = nullptr;
    display::Sprite* titleBlock_ = nullptr;
    display::TextField* title_ = nullptr;
    display::TextField* subtitle_ = nullptr;
    UserProfile* userProfile_ = nullptr;
    std::unique_ptr<ContainerTabs> tabs_;
    Page* tabPages_[3] = {}; // "chats", "apps", "media"
    double tabHeight_ = 0;
    bool built_ = false;
    bool firstStartPending_ = false;
    display::ListenerHandle hideFinishedListener_;
    display::ListenerHandle callUpdateListener_;
    display::ListenerGroup shownHandlers_; // the listeners of a shown page, dropped on hide
};
