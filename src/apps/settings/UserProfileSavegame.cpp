/*
 * Shows the savegame code on a button, or a general text while there is none. buildContent()
 * places the parts, lays them out without a code and then asks the model; an answer ends in
 * layoutState(), which picks the texts and moves the parts to fit. A change event from the model
 * repeats the request.
 */
#include "apps/settings/UserProfileSavegame.h"
#include "core/hub/Overlays.h"

#include "apps/settings/UserProfileButtonRounded.h"
#include "core/Start.h"
#include "frame/Loading.h"
#include "frame/ViewSupport.h"
#include "platform/display/TextField.h"
#include "storyview/SavegamesModel.h"

#include <QJsonObject>
#include <QPointer>

using namespace viewsupport;

UserProfileSavegame::UserProfileSavegame()
    : UserProfileSection(QStringLiteral("userprofile_savegametitle")) {}

void UserProfileSavegame::buildContent() {
    const double sY = scaleY();
    desc_ = addDescription(lang(QStringLiteral("userprofile_savegamedesc2")), 40 * sY);
    loading_ = content()->addChild(new Loading(0, 0, 0.3));
    button_ = addRoundedButton(QStringLiteral("userprofile_savegamebutton2"), bottomOf(desc_) + 25 * sY);
    button_->addEventListener(UserProfileButtonRounded::ONCLICKED,
                              [](const display::Event&) { Overlays::current().showPopupSavegame(); });
    // Done before the request, so the section already has its full shape while the answer is
    // awaited.
    layoutState();
    requestCode();
    Start::current().savegamesModel().addEventListener(
        SavegamesModel::SAVEGAME_CHANGED, [this](const display::Event&) { requestCode(); }, this);
}

void UserProfileSavegame::requestCode() {
    loading_->startLoading(QStringLiteral("white"));
    // The answer may arrive after the section has been deleted; the guarded pointer is null then.
    QPointer<UserProfileSavegame> self(this);
    Start::current().savegamesModel().getActiveCode([self](const QJsonObject& answer) {
        if (!self) return;
        self->loading_->stopLoading();
        // An empty code means none; a missing or null one changes nothing (a failure neither).
        const QJsonValue token = answer.value(QStringLiteral("savegame_token"));
        // Goes through QVariant so that a code sent as a JSON number becomes text too;
        // QJsonValue::toString() would return an empty string for it.
        if (!answer.contains(QStringLiteral("con_error")) && !token.isUndefined() && !token.isNull())
            self->activeCode_ = token.toVariant().toString();
        self->layoutState();
    });
}

void UserProfileSavegame::layoutState() {
    const double sY = scaleY();
    const bool hasCode = !activeCode_.isEmpty();
    desc_->setText(lang(hasCode ? QStringLiteral("userprofile_savegamedesc1")
                                : QStringLiteral("userprofile_savegamedesc2")));
    button_->setText(hasCode ? activeCode_ : QStringLiteral("userprofile_savegamebutton2"));
    // Centred anew because the button's width follows the text just set.
    button_->setPosition((stageWidth() - button_->width()) / 2, bottomOf(desc_) + 25 * sY);
    // The spinner beside the button rather than over its text.
    loading_->setPosition(button_->x() + button_->width() + 40 * sY, button_->y() + button_->height() / 2);
    fitBand(bottomOf(button_));
}
