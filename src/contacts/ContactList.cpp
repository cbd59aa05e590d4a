/*
 * Builds and runs the scrolling list of chat rows and keeps it in step with the story's models.
 * The widgets are created by onAddedToStage(); fill() then makes a row for each listed chat type,
 * puts the active one on top and subscribes to the chat type model. Model events add, refresh,
 * move or remove rows, and putEntryOnTop() writes the resulting order to the database. Until the
 * build listContainer_ is null, which show(), reload() and setMaxHeight() allow for. hide() drops
 * the tap listeners held in rowListeners_ and show() attaches them again.
 */
#include "contacts/ContactList.h"
#include "core/Start.h"
#include "core/hub/Navigation.h"

#include "contacts/ContactListEntry.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "data/DBConnection.h"
#include "frame/NotificationWait.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"
#include "platform/ui/ScrollContainer.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"
#include "story/StoryPlayer.h"

#include <QPointer>

namespace {
double sY() {
    return viewsupport::scaleY();
}

// Both flags must be exactly 1. A missing key converts to 0, so a record without them is not
// listed.
bool listed(const QVariantMap& chatType) {
    return chatType.value(QStringLiteral("is_available")).toInt() == 1 &&
           chatType.value(QStringLiteral("chatlist_show")).toInt() == 1;
}
} // namespace

ContactList::ContactList() {
    setVisible(false);
    buildOnFirstStage([this] { onAddedToStage(); });
    // The story shakes the rows whether the list is shown or not.
    app->sprite().addEventListener(
        StoryPlayer::CHATLIST_SHAKE, [this](const display::Event&) { startShakeAnimation(); }, this);
}

void ContactList::onAddedToStage() {
    built_ = true;
    content_ = addChild(new PageContent());
    content_->setBg(QStringLiteral("bg_clear"));
    if (content_->pageBg())
        content_->pageBg()->setColor(viewsupport::themeColor(QStringLiteral("BackgroundColor")).rgb() &
                                     0xFFFFFF);

    // The container starts 22 units above the page and is 22 units taller, so its lower edge still
    // falls on maxHeight_. At scale 1 and a maxHeight_ of 900 it runs from -22 to 900.
    listContainer_ = addChild(
        new ui::ScrollContainer(viewsupport::stageWidth() - 3, std::max(0.0, maxHeight_) + 22 * sY()));
    listContainer_->setY(-22 * sY());
    listContainer_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    listContainer_->setVerticalScrollPolicy(ui::ScrollPolicy::Auto);
    listContainer_->setHasElasticEdges(true);
    listContainer_->setDecelerationRate(0.99);
    listContainer_->setMinimumPageThrowVelocity(3);
    listContainer_->setThrowElasticity(0.05);
    listContainer_->setVerticalScrollBarThumb(
        MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")), 7 * viewsupport::scaleX(),
        169 * sY());
    // Rows come and go with the scroll; while it moves, every 6th step checks them.
    listContainer_->addEventListener(ui::ScrollContainer::SCROLL, [this](const display::Event&) {
        // refreshList() resets the counter, so a culling pass from any other caller also restarts
        // the count of six.
        if (++current_refresh_val_ >= LIST_REFRESH) refreshList();
    });
    // A scroll can end between two counted checks, for example after four steps, so its end needs
    // a pass of its own.
    listContainer_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE,
                                     [this](const display::Event&) { refreshList(); });

    GamecategoriesModel& categories = Start::current().gamecategoriesModel();
    for (const QString& type :
         {GamecategoriesModel::CATEGORY_ACTIVATED, GamecategoriesModel::CATEGORY_FINISHED})
        modelListeners_.add(
            categories.listen(type, [this](const display::Event&) { updateNotificationwait(); }));

    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
    // The rows must exist before the height update, which ends in a culling pass over them.
    fill();
    updateContentHeight();
    // An observation chat has no row: once the list stands, the app opens it by itself.
    QPointer<ContactList> self(this);
    timekeeping::Clock::instance().singleShot(
        OBSERVATION_CHECK_MS,
        [self] {
            // The pointer turns null when the list is destroyed, so a late timer call does
            // nothing.
            if (!self) return;
            if (ChatType* observed = Start::current().chatTypesModel().getBeobachtungsModusActive())
                Navigation::current().addPage(QStringLiteral("Chat"), observed->toMap(),
                                              QStringLiteral("fade"));
        },
        this);
}

// Clearing the groups must go together with resetting the flag: show() subscribes to the nodes
// again only while listeningToNodes_ is false, and listenToModels() only while its group is empty.
void ContactList::onRemovedFromStage() {
    modelListeners_.clear();
    chatTypeListeners_.clear();
    listeningToNodes_ = false;
}

// Gives the rows in child order, top row first, and an empty list before the build. The result is
// a separate list, so a caller may move or remove children while walking it.
QList<ContactListEntry*> ContactList::entries() const {
    QList<ContactListEntry*> list;
    if (!listContainer_) return list;
    for (display::DisplayObject* child : listContainer_->content()->children())
        if (auto* entry = dynamic_cast<ContactListEntry*>(child)) list.append(entry);
    return list;
}

double ContactList::scrollPosition() const {
    return listContainer_ ? listContainer_->verticalScrollPosition() : 0;
}

// Culls at once, because a jump may not produce the six scroll steps that would otherwise trigger
// it.
void ContactList::scrollTo(double position) {
    if (listContainer_) listContainer_->setVerticalScrollPosition(position);
    refreshList();
}

// Appends the row at the bottom without a position; the caller has to follow with layoutRows() or
// putEntryOnTop(). Needs listContainer_.
ContactListEntry* ContactList::addEntry(const QVariantMap& chatType) {
    auto* entry = listContainer_->content()->addChild(new ContactListEntry(chatType));
    return entry;
}

// Adds rows in model order and does not clear old ones, so reload() empties the container first.
// The active id is taken from the first record marked active, listed or not; if that chat has no
// row, the model's order stands and nothing is written to the database.
void ContactList::fill() {
    QVariant activeId;
    QList<QVariantMap> available;
    ChatTypesModel& chatTypes = Start::current().chatTypesModel();
    for (const auto& row : chatTypes.rows()) {
        if (listed(row)) available.append(row);
        if (activeId.isNull() && row.value(QStringLiteral("active")).toInt() == 1)
            activeId = row.value(QStringLiteral("id"));
    }

    ContactListEntry* activeEntry = nullptr;
    for (const QVariantMap& chatType : available) {
        ContactListEntry* entry = addEntry(chatType);
        if (!activeId.isNull() && activeId == chatType.value(QStringLiteral("id"))) activeEntry = entry;
    }
    layoutRows();
    if (activeEntry) putEntryOnTop(activeEntry);
    QPointer<ContactList> self(this);
    // layoutRows() does not cull, so without an active row this delayed pass is the first one
    // fill() causes.
    timekeeping::Clock::instance().singleShot(
        10,
        [self] {
            if (self) self->refreshList();
        },
        this);
    listenToModels();
}

void ContactList::listenToModels() {
    ChatTypesModel& chatTypes = Start::current().chatTypesModel();
    // fill() comes here again on each reload, while the subscriptions from the first call are
    // still held.
    if (!chatTypeListeners_.isEmpty()) return; // listening twice to one event has no further effect

    auto listen = [&](const QString& type, std::function<void(const display::Event&)> fn) {
        chatTypeListeners_.add(chatTypes.listen(type, std::move(fn)));
    };
    listen(QStringLiteral("chatTypeNowAvailable"), [this](const display::Event& e) {
        const QVariantMap chatType = e.data.toMap();
        // The event's own record decides here; a missing flag reads as 0 and is ignored as well.
        if (chatType.value(QStringLiteral("chatlist_show")).toInt() == 0) return;
        putEntryOnTop(addEntry(chatType));
    });
    // Refreshes each row, not just the one named in the event. The move to the top waits until the
    // loop is done, so the new layout uses the updated rows.
    auto activityChange = [this](const display::Event& e) {
        const QVariantMap data = e.data.toMap();
        ContactListEntry* toTop = nullptr;
        for (ContactListEntry* entry : entries()) {
            entry->updateState();
            // The check for the key matters because a missing id would convert to 0 and could
            // match a row whose id is 0.
            if (data.value(QStringLiteral("online_status_list")).toInt() == 1 &&
                data.value(QStringLiteral("id")).toInt() == entry->chatTypeId() &&
                data.contains(QStringLiteral("id")))
                toTop = entry;
        }
        if (toTop) putEntryOnTop(toTop);
        updateNotificationwait();
    };
    listen(QStringLiteral("chatTypeNowActive"), activityChange);
    listen(QStringLiteral("chatTypeHasBeenChanged"), activityChange);
    listen(QStringLiteral("chatTypesRemoved"), [this](const display::Event& e) {
        const QVariantMap data = e.data.toMap();
        bool ok = false;
        const int id = data.value(QStringLiteral("id")).toInt(&ok);
        // A missing or non-numeric id leaves ok false, so it cannot be mistaken for id 0.
        if (!ok) return;
        for (ContactListEntry* entry : entries())
            if (entry->chatTypeId() == id) {
                listContainer_->content()->removeChild(entry, true);
                return;
            }
    });
    listen(QStringLiteral("chatTypesReset"), [this](const display::Event&) {
        listContainer_->content()->removeChildren(0, -1, true);
        // The map is keyed by row address. A leftover key would make listenToRow() skip a later
        // row created at the same address.
        rowListeners_.clear();
        listContainer_->refreshContent();
    });
}

// Stacks the rows by their own heights. At scale 1 with rows of 144 they land at 56, 200 and 344.
// The container is refreshed last, once the positions are final.
void ContactList::layoutRows() {
    double y = START_LIST_Y * sY();
    for (ContactListEntry* entry : entries()) {
        entry->setPosition(0, y);
        y += entry->rowHeight();
    }
    listContainer_->refreshContent();
}

// Moves a row that is already a child to index 0 and renumbers the rest from 1, writing just the
// rows whose loaded sort differs. With A, B, C loaded as 0, 1, 2, raising B writes B = 0 and A =
// 1, while C keeps 2 and needs no write.
void ContactList::putEntryOnTop(ContactListEntry* entry) {
    listContainer_->content()->addChildAt(entry, 0);
    DBConnection* db = DBConnection::getInstance();
    // The records keep the sort they were loaded with; the table gets the new order.
    if (entry->chatType().value(QStringLiteral("sort")).toInt() != 0)
        db->exec(QStringLiteral("UPDATE chat_types SET sort = ? WHERE id = ?"), {0, entry->chatTypeId()}, {});
    int number = 1;
    for (ContactListEntry* other : entries()) {
        if (other == entry) continue;
        if (other->chatType().value(QStringLiteral("sort")).toInt() != number)
            db->exec(QStringLiteral("UPDATE chat_types SET sort = ? WHERE id = ?"),
                     {number, other->chatTypeId()}, {});
        ++number;
    }
    layoutRows();
    // A hidden list takes no taps; show() attaches the listener later.
    if (!isHidden()) listenToRow(entry);
    refreshList();
}

// Holds at most one click handle per row, so calling it again for the same row changes nothing.
void ContactList::listenToRow(ContactListEntry* entry) {
    if (rowListeners_.count(entry)) return;
    rowListeners_.emplace(entry,
                          entry->listen(ContactListEntry::ENTRY_CLICKED,
                                        [this, entry](const display::Event&) { onEntryClicked(entry); }));
}

void ContactList::onEntryClicked(ContactListEntry* entry) {
    // A touch that ends a scroll also reaches the row as a click and must not open a chat.
    if (listContainer_->isScrolling() || ui::ScrollContainer::isTouchScrolling(entry)) return;
    stopShakeAnimation();
    viewsupport::playSound(QStringLiteral("click"));
    // One tap per show: the page is on its way out.
    rowListeners_.erase(entry);
    dispatchEventWith(LISTENTRY_CLICKED, false, entry->chatType());
}

// Before the build it can only store the state. Afterwards the banner is updated ahead of the
// height, since updateContentHeight() measures the banner if there is one.
void ContactList::show(const QString&) {
    setHidden(false);
    if (!built_) {
        setVisible(true);
        return;
    }
    updateNotificationwait();
    updateContentHeight();
    for (ContactListEntry* entry : entries())
        listenToRow(entry);
    // The handle goes into modelListeners_, so the flag keeps repeated shows from adding another
    // one.
    if (!listeningToNodes_) {
        listeningToNodes_ = true;
        modelListeners_.add(Start::current().nodesModel().listen(
            QStringLiteral("chatHasBeenChanged"), [this](const display::Event& e) {
                const int id = e.data.toMap().value(QStringLiteral("chat_type_id")).toInt();
                for (ContactListEntry* entry : entries())
                    if (entry->chatTypeId() == id) {
                        entry->updateState();
                        return;
                    }
            }));
    }
    // A throw still in motion would carry the list away from the top again, so it is stopped
    // before the position is set.
    listContainer_->stopScrolling();
    listContainer_->setVerticalScrollPosition(0);
    refreshList();
    setVisible(true);
}

// The model listeners stay, so rows keep following the story while the list is hidden.
void ContactList::hide(const QString&) {
    setHidden(true);
    setVisible(false);
    rowListeners_.clear();
}

// Does nothing before the build, because the build fills the list itself. The old rows and their
// handles go first, then the new rows get handles if the list is showing.
void ContactList::reload() {
    if (!built_) return;
    listContainer_->content()->removeChildren(0, -1, true);
    rowListeners_.clear();
    fill();
    if (!isHidden())
        for (ContactListEntry* entry : entries())
            listenToRow(entry);
}

// Before the build only the value is kept, and the container is later created from it.
void ContactList::setMaxHeight(double height) {
    maxHeight_ = height;
    updateContentHeight();
}

// Fits the list above the banner, if there is one. At scale 1 with maxHeight_ 900 and a banner of
// 100, the banner sits at 822, the list's lower edge at 862 and its height is 884, counting the 22
// units above the page. Without a banner the height is 922.
void ContactList::updateContentHeight() {
    if (!listContainer_) return;
    double bottom = maxHeight_;
    if (notificationWait_) {
        const double h = notificationWait_->getRealHeight();
        notificationWait_->setY(maxHeight_ + 22 * sY() - h);
        // The list runs on 40 units under the banner's upper edge.
        bottom = notificationWait_->y() + 40 * sY();
    }
    listContainer_->setSize(viewsupport::stageWidth() - 3, std::max(0.0, bottom + 22 * sY()));
    refreshList();
}

// Keeps one banner while a category is active and does nothing if the state has not changed. A new
// banner starts at the list's lower edge; updateContentHeight() then places it by its real height.
void ContactList::updateNotificationwait() {
    const bool active = Start::current().gamecategoriesModel().getActiveCategory();
    if (active && !notificationWait_) {
        notificationWait_ = addChild(new NotificationWait());
        notificationWait_->setPosition(0, listContainer_->y() + listContainer_->viewHeight());
    } else if (!active && notificationWait_) {
        removeChild(notificationWait_, true);
        // The pointer must be null before the height update, which would otherwise still make room
        // for the banner.
        notificationWait_ = nullptr;
        updateContentHeight();
    }
}

// Compares each row's span with the visible span, touching edges included. With the list scrolled
// to 300, a row at 200 of height 144 ends at 344 and stays, while one at 56 ends at 200 and is
// hidden. It relies on positions set by layoutRows().
void ContactList::refreshList() {
    current_refresh_val_ = 0;
    if (!listContainer_) return;
    const double top = listContainer_->verticalScrollPosition();
    const double bottom = top + listContainer_->viewHeight();
    for (ContactListEntry* entry : entries()) {
        const double y = entry->y();
        const double lower = y + entry->rowHeight();
        const bool inside = lower >= top && y <= bottom;
        if (inside != entry->visible()) inside ? entry->show() : entry->hide();
    }
}

// The story event can arrive before the build; entries() is then empty and nothing happens. Rows
// hidden by culling shake too.
void ContactList::startShakeAnimation() {
    for (ContactListEntry* entry : entries())
        entry->startShake();
}

void ContactList::stopShakeAnimation() {
    for (ContactListEntry* entry : entries())
        entry->stopShake();
}
