/*
 * Shows one group member, or the player for id -1, as an avatar with a name and a status dot. The
 * constructor only fetches the chat type; the children are created by build once the tile reaches
 * the stage. Until then avatar(), nameLabel() and dot() return null and online() is false.
 */
#include "contacts/GroupmembersEntryDetails.h"
#include "core/Start.h"

#include "contacts/CallSupport.h"
#include "contacts/ContactsRecords.h"
#include "contacts/DetailsSupport.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "story/ChatTypesModel.h"

// chatType_ stays empty for the player and for an id that has no chat type; build tells the two
// cases apart by the id.
GroupmembersEntryDetails::GroupmembersEntryDetails(int id) : chatTypeId_(id) {
    if (id != PLAYER && app)
        if (const ChatType* type = Start::current().chatTypesModel().getTypeById(id))
            chatType_ = type->toMap();
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { build(); });
}

void GroupmembersEntryDetails::build() {
    // The tile can be added to a stage more than once, but its children and touch handler are set
    // up a single time.
    if (avatar_) return;
    const bool player = chatTypeId_ == PLAYER;
    // A member without data stays an empty tile that draws nothing and does not react to touches.
    if (!player && chatType_.isEmpty()) return;
    const double sX = detailsui::sX();
    const double size = SIZE * sX;

    const QString avatarName =
        player ? Start::current().settingsModel().getUserAvatar()
               : QStringLiteral("avatar_") + chatType_.value(QStringLiteral("avatar")).toString();
    avatar_ = addChild(detailsui::imageOr(avatarName, QStringLiteral("avatar_placeholder")));
    avatar_->readjustSize(size, size);
    avatar_->setTouchable(true);

    online_ = player || contactsrecords::wholeNumber(chatType_.value(QStringLiteral("online_status"))) != 0;
    const QColor color = online_ ? QColor(0x26B926) : QColor(0xFF3B3B);
    name_ = addChild(detailsui::label(
        viewsupport::lang(player ? QStringLiteral("du") : chatType_.value(QStringLiteral("name")).toString()),
        QStringLiteral("Lato-Light"), 24, color, size));
    // The changed format has to be set back on the label for the centring to take effect.
    display::TextFormat format = name_->format();
    format.hAlign = display::HAlign::Center;
    name_->setFormat(format);
    name_->setPosition(0, avatar_->height());

    dot_ = addChild(viewsupport::image(online_ ? QStringLiteral("on") : QStringLiteral("off")));
    dot_->readjustSize(20 * sX, 20 * sX);
    // With an avatar of 130 the dot starts at 95 across and 105 down, in units of sX. Being 20
    // wide, it ends 15 before the right edge and 5 above the lower one.
    dot_->setPosition(avatar_->width() - 35 * sX, avatar_->height() - 25 * sX);
    // Keeps the dot from catching touches meant for the avatar beneath it.
    dot_->setTouchable(false);

    detailsui::fadeIn(this);
    callsupport::onTouchEnd(this, [this] { dispatchEventWith(ENTRY_CLICKED); });
}
