#pragma once
// The "chats" tab of the container page: one row for every contact or group chat that the story
// has made available for the list, the most recently activated on top. The order is written back
// to `chat_types.sort`; a tap on a row dispatches "listEntryClicked" with its chat type.
// It is a page that never becomes the app's current page: the container page shows and hides it.
#include "frame/Page.h"

#include "platform/display/EventDispatcher.h"
#include "platform/display/ListenerHandle.h"

#include <QList>
#include <QVariantMap>
#include <unordered_map>

namespace display {
class Sprite;
}
namespace ui {
class ScrollContainer;
}
class NotificationWait;
class ContactListEntry;
class PageContent;

class ContactList : public Page {
public:
    static inline const QString LISTENTRY_CLICKED = QStringLiteral("listEntryClicked");
    static constexpr double START_LIST_Y = 56;
    static constexpr int LIST_REFRESH = 6;
    static constexpr qint64 OBSERVATION_CHECK_MS = 1000;

    ContactList();

    // Refreshes the heights, listens, culls, scrolls to the top and shows the list at once.
    void show(const QString& animation = QStringLiteral("none")) override;
    // Invisible at once; no taps until the next show.
    void hide(const QString& direction = QStringLiteral("none")) override;
    void reload();
    void setMaxHeight(double height);
    // Also when the story says so (StoryPlayer::CHATLIST_SHAKE).
    void startShakeAnimation();
    void stopShakeAnimation();
    // Shows the rows that overlap the visible part of the list and hides the others.
    void refreshList();
    void updateNotificationwait();

    double maxHeight() const { return maxHeight_; }
    // The scroll area; its content holds the rows in display order (child 0 on top).
    ui::ScrollContainer* listContainer() const { return listContainer_; }
    QList<ContactListEntry*> entries() const;
    double scrollPosition() const;
    void scrollTo(double position);

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void fill();
    ContactListEntry* addEntry(const QVariantMap& chatType);
    void putEntryOnTop(ContactListEntry* entry);
    void layoutRows();
    void onEntryClicked(ContactListEntry* entry);
    void listenToRow(ContactListEntry* entry);
    void updateContentHeight();
    void listenToModels();

    double maxHeight_ = 0;
    int current_refresh_val_ = 0; // scroll steps since the last culling pass
    ui::ScrollContainer* listContainer_ = nullptr;
    PageContent* content_ = nullptr;
    NotificationWait* notificationWait_ = nullptr;
    display::ListenerGroup modelListeners_;    // the categories and the nodes
    display::ListenerGroup chatTypeListeners_; // the contacts' own model, heard once
    std::unordered_map<ContactListEntry*, display::ListenerHandle> rowListeners_;
    bool listeningToNodes_ = false;
    bool built_ = false;
};
