/*
 * Shows the stored user name as the profile's title and reads it afresh on each name change,
 * ignoring what the event carries.
 */
#include "apps/userprofile/UserprofileHeader.h"

#include "contacts/CallSupport.h"
#include "core/Hub.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"

UserprofileHeader::UserprofileHeader() {
    headerTitle_ = addChild(callsupport::label(
        QString(), QStringLiteral("Lato-Bold"), 36,
        viewsupport::themeColor(QStringLiteral("HeaderAvatar.TitleLabel")), viewsupport::stageWidth()));
    readName();
    app->sprite().addEventListener(
        Hub::_CHANGE_USERNAME, [this](const display::Event&) { readName(); }, this);
}

void UserprofileHeader::readName() {
    // The name exactly as stored: no text lookup, no change of case.
    const QString name = Start::current().settingsModel().getSettingString(QStringLiteral("username"));
    // The stored word "null" stands for no name and leaves the title empty.
    headerTitle_->setText(name == QLatin1String("null") ? QString() : name);
}
