/*
 * Draws a row of three tabs with badges and a line that slides under the active one. A touch on a
 * tab first sends MENUBUTTON_CLICKED with the tab's name and then activates the tab, while
 * setButtonActive lets other code switch tabs without that event. The badges follow two shared
 * models: the active chat type sets the one on chats, and a running game category sets the one on
 * apps. The model listeners live in one group that is cleared when the view leaves the stage.
 */
#include "frame/Subheader.h"

#include "core/Start.h"
#include "frame/SubheaderBadge.h"
#include "frame/SubheaderButton.h"
#include "frame/ViewSupport.h"
#include "minigame/GamecategoriesModel.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "story/ChatTypesModel.h"

#include <QPointer>

namespace {
// The first chat type whose `active` is 1, as the story engine keeps it; empty when none.
QVariantMap activeChatType() {
    for (const auto& row : Start::current().chatTypesModel().rows())
        if (row.value(QStringLiteral("active")).toInt() == 1) return row;
    return {};
}

} // namespace

Subheader::Subheader() {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void Subheader::onAddedToStage() {
    const double sY = viewsupport::scaleY();
    ground_ = addChild(viewsupport::image(QStringLiteral("header_bg")));
    ground_->readjustSize(viewsupport::stageWidth(), HEADER_HEIGHT * sY);

    btnChats_ = addChild(new SubheaderButton(QStringLiteral("chats")));
    btnChats_->setText(viewsupport::langOrEmpty(QStringLiteral("CHATS")));
    btnApps_ = addChild(new SubheaderButton(QStringLiteral("apps")));
    // Each tab starts where its left neighbour ends, so the tabs have to be placed from left to
    // right.
    btnApps_->setX(btnChats_->x() + btnChats_->getRealWidth());
    btnApps_->setText(viewsupport::lang(QStringLiteral("APPS")));
    btnMedia_ = addChild(new SubheaderButton(QStringLiteral("media")));
    btnMedia_->setX(btnApps_->x() + btnApps_->getRealWidth());
    btnMedia_->setText(viewsupport::lang(QStringLiteral("PROFIL")));
    tabs_ = {btnChats_, btnApps_, btnMedia_};

    // A category may have become active before this view was built, and the listener below reports
    // only later activations.
    if (Start::current().gamecategoriesModel().getActiveCategory()) btnApps_->setBadge(QStringLiteral("1"));

    line_ = addChild(viewsupport::image(QStringLiteral("btn_line")));
    line_->setTouchable(false);
    line_->readjustSize(btnChats_->getRealWidth(), 6 * sY);
    // The line is 6 units high and its lower edge lies 11 units above the header's.
    line_->setPosition(btnChats_->getRealX(), (HEADER_HEIGHT - 6 - 11) * sY);

    // The tabs start in the theme's colours; every activation reads them again.
    applyThemeColors();
    for (SubheaderButton* tab : tabs_)
        tab->setActive(tab == btnChats_);

    for (SubheaderButton* tab : tabs_) {
        tab->addEventListener(display::TouchEvent::TOUCH, [this, tab](const display::Event& e) {
            // Only a touch that has ended on this tab counts, not its beginning or a movement.
            const auto* touch = display::TouchEvent::from(e);
            if (touch && touch->getTouch(tab, display::TouchPhase::Ended)) onTabTouched(tab);
        });
    }

    ChatTypesModel& chatTypes = Start::current().chatTypesModel();
    // The models are reached through Start, not owned here, and the handlers hold this view's
    // pointer; onRemovedFromStage therefore has to cut the connection.
    for (const QString& type :
         {QStringLiteral("chatTypeNowActive"), QStringLiteral("chatTypeHasBeenChanged")})
        modelListeners_.add(chatTypes.listen(type, [this](const display::Event&) { applyContactRule(); }));
    GamecategoriesModel& categories = Start::current().gamecategoriesModel();
    modelListeners_.add(
        categories.listen(GamecategoriesModel::CATEGORY_ACTIVATED, [this](const display::Event&) {
            // While a category runs, the badge sits on apps alone. chatsBadgeText_ is left
            // untouched here so that the finish handler can put the chats badge back.
            btnApps_->setBadge(QStringLiteral("1"));
            btnChats_->setBadge(QString());
        }));
    modelListeners_.add(
        categories.listen(GamecategoriesModel::CATEGORY_FINISHED, [this](const display::Event&) {
            btnApps_->setBadge(QString());
            // Empty when it never held a number: stays hidden.
            btnChats_->setBadge(chatsBadgeText_);
        }));
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
    applyContactRule();
}

void Subheader::onRemovedFromStage() {
    modelListeners_.clear();
}

// The badge is a mark, not a count: an online_status_list of 3 shows "1" just as 1 does. With no
// active chat type, or a value of 0 or one that is not a number, the badge is emptied.
void Subheader::applyContactRule() {
    const QVariantMap active = activeChatType();
    if (!active.isEmpty() && active.value(QStringLiteral("online_status_list")).toInt() != 0) {
        chatsBadgeText_ = QStringLiteral("1");
        btnChats_->setBadge(chatsBadgeText_);
    } else {
        btnChats_->setBadge(QString());
    }
}

void Subheader::onTabTouched(SubheaderButton* tab) {
    // A listener of the event may delete this view. The guarded pointer then turns null and the
    // tab is not touched any more.
    QPointer<Subheader> self(this);
    dispatchEventWith(MENUBUTTON_CLICKED, false, tab->tabName());
    if (self) activate(tab);
}

void Subheader::activate(SubheaderButton* tab) {
    for (SubheaderButton* t : tabs_)
        t->setActive(false);
    tab->setActive(true);
    moveLine(tab);
}

void Subheader::moveLine(SubheaderButton* tab) {
    anim::Juggler& juggler = anim::Juggler::main();
    // Without this, a quick second tap would leave two tweens pulling the line to different tabs.
    // The new one starts from wherever the line has got to.
    juggler.removeTweens(line_);
    juggler.tween(line_, LINE_SECONDS, {{"x", tab->getRealX()}, {"width", tab->getRealWidth()}});
}

// Needs the ground, line and tabs in place. Colours are read from the theme on each call, so
// calling it again is enough to take over a changed theme.
void Subheader::applyThemeColors() {
    ground_->setColor(viewsupport::themeColor(QStringLiteral("Subheader.Background")));
    line_->setColor(viewsupport::themeColor(QStringLiteral("Subheader.LineColor")));
    const quint32 active = viewsupport::themeRgb(QStringLiteral("Subheader.ButtonColorActive"));
    const quint32 inactive = viewsupport::themeRgb(QStringLiteral("Subheader.ButtonColorInactive"));
    const quint32 badgeBgActive = viewsupport::themeRgb(QStringLiteral("Subheader.BadgeBackgroundActive"));
    const quint32 badgeBgInactive =
        viewsupport::themeRgb(QStringLiteral("Subheader.BadgeBackgroundInactive"));
    const quint32 badgeActive = viewsupport::themeRgb(QStringLiteral("Subheader.BadgeColorActive"));
    const quint32 badgeInactive = viewsupport::themeRgb(QStringLiteral("Subheader.BadgeColorInactive"));
    for (SubheaderButton* tab : tabs_) {
        tab->setColor(active, inactive);
        tab->badge()->setColor(badgeBgActive, badgeBgInactive, badgeActive, badgeInactive);
    }
}

// Does nothing before the tabs are built. An unknown name switches all tabs off and leaves the
// line where it is.
void Subheader::setButtonActive(const QString& name) {
    if (!btnChats_) return;
    SubheaderButton* tab = name == QLatin1String("apps")    ? btnApps_
                           : name == QLatin1String("media") ? btnMedia_
                           : name == QLatin1String("chats") ? btnChats_
                                                            : nullptr;
    for (SubheaderButton* t : tabs_)
        t->setActive(false);
    applyThemeColors();
    if (tab) {
        tab->setActive(true);
        moveLine(tab);
    }
}
