/*
 * Lays out a group's members as a grid of four tiles per row under a title and subtitle, with a
 * divider below. setChatType empties the grid and fills it anew from the group's member ids, and
 * each tile's click comes back to onTileClicked. Callers run positionItems after setChatType,
 * because the divider's place depends on the height of the filled container.
 */
#include "contacts/GroupmembersDetails.h"
#include "core/Start.h"
#include "core/hub/Downloads.h"
#include "core/hub/Navigation.h"

#include "contacts/ContactsRecords.h"
#include "contacts/DetailsSupport.h"
#include "contacts/GroupmembersEntryDetails.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "story/ChatTypesModel.h"
#include "story/NodesModel.h"

GroupmembersDetails::GroupmembersDetails() {
    buildOnFirstStage([this] { build(); });
}

// Reached from the first stage event and from setChatType, whichever comes first; the title_ check
// keeps the second call from adding the labels and container twice.
void GroupmembersDetails::build() {
    if (title_) return;
    title_ = addChild(detailsui::title(QStringLiteral("Teilnehmer")));
    subtitle_ = addChild(
        detailsui::label(viewsupport::lang(QStringLiteral("Teilnehmer2")), QStringLiteral("Lato-Regular"), 22,
                         viewsupport::themeColor(QStringLiteral("GroupmembersDetails.SubtitleLabel")),
                         viewsupport::stageWidth() - 60 * detailsui::sX(), true));
    subtitle_->setPosition(title_->x(), title_->y() + title_->height() + 15 * detailsui::sY());
    container_ = addChild(new display::Sprite());
    divider_ = addChild(detailsui::separator(QStringLiteral("line2")));
}

QList<GroupmembersEntryDetails*> GroupmembersDetails::tiles() const {
    return detailsui::childrenOf<GroupmembersEntryDetails>(container_);
}

void GroupmembersDetails::setChatType(const QVariantMap& type) {
    chatType_ = type;
    // The chat type may be set before the section has been on a stage, and the tiles need their
    // container by then.
    if (!container_) build();
    unloadContent();
    const QList<int> members = Start::current().nodesModel().getGroupMembers(chatType_, true);
    QList<int> online, offline;
    for (int id : members) {
        const ChatType* member = Start::current().chatTypesModel().getTypeById(id);
        // An id without a known chat type gets no tile, so the grid can show fewer members than
        // the group lists.
        if (!member) continue;
        const QVariant status = member->value(QStringLiteral("online_status"));
        // Only the two known states get a tile: anything else is a broken row.
        if (status.toString() == QLatin1String("1"))
            online.append(id);
        else if (status.toString() == QLatin1String("0"))
            offline.append(id);
    }
    // The player's tile is added whatever the lists hold, so even a group without usable members
    // shows one tile. With 5 and 9 online and 7 offline the order is 5, 9, -1, 7.
    QList<int> order = online;
    order.append(GroupmembersEntryDetails::PLAYER);
    order.append(offline);

    const double sX = detailsui::sX();
    double x = 0, y = 0;
    int placed = 0;
    for (int id : order) {
        auto* tile = container_->addChild(new GroupmembersEntryDetails(id));
        tile->setPosition(x, y);
        // The listener sits on the tile whose pointer it captures, so it does not need a guard of
        // its own as long as it goes with the tile.
        tile->addEventListener(GroupmembersEntryDetails::ENTRY_CLICKED,
                               [this, tile](const display::Event&) { onTileClicked(tile); });
        // A tile of 130 and a gap of 20 make steps of 150 times sX: columns start at 0, 150, 300
        // and 450, and after the fourth tile x returns to 0 for the next row.
        x += GroupmembersEntryDetails::SIZE * sX + 20 * sX;
        if (++placed % 4 == 0) {
            x = 0;
            y += tile->height() + 40 * sX;
        }
    }
    // This section starts no download of its own, so it signals the end of loading as soon as its
    // tiles are placed.
    if (app) Downloads::current().dispatchBgLoadFinished();
}

// The player's tile has an empty chat type, so it must be handled before the event is sent. For a
// member, listeners find the chat type under the key "chatType" of the event data.
void GroupmembersDetails::onTileClicked(GroupmembersEntryDetails* tile) {
    if (tile->chatTypeId() == GroupmembersEntryDetails::PLAYER) {
        if (app)
            Navigation::current().addPage(
                QStringLiteral("ContainerPage"), {}, QStringLiteral("left"),
                {{"subpage", QStringLiteral("apps")}, {"activeApp", QStringLiteral("userprofile")}});
        return;
    }
    dispatchEventWith(SHOW_CHATTYPE, false, QVariantMap{{"chatType", tile->chatType()}});
}

// Clears only the tiles; title, subtitle, container and divider stay for the next setChatType.
// Pointers obtained from tiles() should not be kept across this call.
void GroupmembersDetails::unloadContent() {
    if (container_) container_->removeChildren(0, -1, true);
}

// Works from top to bottom, since each position builds on the one before: the container goes below
// the subtitle, then the divider below the container's current height. It has to run again
// whenever the tiles change, and does nothing before build.
void GroupmembersDetails::positionItems() {
    if (!title_) return;
    const double sY = detailsui::sY();
    container_->setPosition(30 * detailsui::sX(), subtitle_->y() + subtitle_->height() + 15 * sY);
    divider_->setY(container_->y() + container_->height() + 30 * sY);
}
