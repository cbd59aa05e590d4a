/*
 * Frames the win content with one of two button bars. The constructor builds the offer text and
 * both bars once; show() then decides through offersAdvert() which bar opens, places the offer
 * text under the content and hands everything to open(). The callback given to show() is kept
 * until answered() takes it out and calls it, or until the frame is removed, which drops it
 * uncalled.
 */
#include "minigameview/PopupWinWrapper.h"
#include "core/hub/EconomyCalls.h"

#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "minigame/GamelevelsModel.h"
#include "minigameview/PopupWin.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

using namespace viewsupport;

PopupWinWrapper::PopupWinWrapper() {
    setName(QStringLiteral("PopupWinWrapper"));
    const bool newRule =
        Start::current().settingsModel().getSettingInt(QStringLiteral("win_doublerewards_new")) == 1;
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 26;
    format.color = themeColor(QStringLiteral("PopupWin.AdsTitleLabel"));
    format.hAlign = display::HAlign::Center;
    format.leading = 7;
    offerText_ = area()->content()->addChild(
        new display::TextField(400, 10,
                               lang(newRule ? QStringLiteral("win_doublerewards_new_popup")
                                            : QStringLiteral("win_doublerewards_popup")),
                               format));
    // The width stays at 400 and the height follows the wrapped text, which show() relies on when
    // it adds offerText_->height() to the extra space.
    offerText_->setWordWrap(true);
    offerText_->setAutoSize(display::TextAutoSize::Vertical);
    offerText_->setTouchable(false);
    offerText_->setX(20);
    offerBar_ =
        addBar(QStringLiteral("popup_bottom"), 70,
               {{QStringLiteral("close"), QStringLiteral("Nein"), QStringLiteral("Popup.BtnCloseLabel")},
                {QStringLiteral("confirm"), QStringLiteral("Ja"), QStringLiteral("Popup.BtnOkLabel")}});
    // The currency mark on the right part of "Ja".
    display::Image* mark = offerBar_->addChild(image(QStringLiteral("duze_icon")));
    // The mark lies over the button, so it must let touches through.
    mark->setTouchable(false);
    mark->setWidth(30);
    mark->setHeight(30);
    mark->setPosition(PANEL_WIDTH - 60, 20);
    singleBar_ = addBar(QStringLiteral("popup_bottom_info"), 70,
                        {{QStringLiteral("ok"), QString(), QStringLiteral("Popup.BtnOkLabel")}});
}

bool PopupWinWrapper::offersAdvert(const Level& level) {
    // Without a value ("null") the setting reads as 0.
    return Start::current().settingsModel().getSettingInt(QStringLiteral("ad_double_rewards")) != 0 &&
           Start::current().gamelevelsModel().getUnlockCost(level) != 0 &&
           EconomyCalls::current().adsActive() && EconomyCalls::current().isAdReady(QStringLiteral("reward"));
}

void PopupWinWrapper::show(PopupWin* sprite, std::function<void(bool)> cb_close, const QString& sound) {
    spriteToShow_ = sprite;
    cb_close_ = std::move(cb_close);
    // Without a sprite there is no level to ask about, so the single bar is used.
    const bool offer = sprite && offersAdvert(sprite->level());
    // The content first, so that its height is known when the offer text is placed under it.
    if (sprite && sprite->parent() != area()->content()) area()->content()->addChild(sprite);
    const double contentHeight = sprite ? sprite->height() : 0;
    offerText_->setY(contentHeight - 5);
    offerText_->setVisible(offer);
    if (offer) button(QStringLiteral("close"))->setText(lang(QStringLiteral("Nein")));
    // The one spelling of the word that every other popup shows.
    button(QStringLiteral("ok"))->setText(lang(QStringLiteral("Ok")));
    // The extra height leaves room for the offer: a text 60 high gives 115, and without an offer
    // it is 30.
    open(sprite, offer ? offerBar_ : singleBar_, offer ? offerText_->height() + 55 : 30, sound);
}

void PopupWinWrapper::answered(const QString& name) {
    // The member is emptied before the call, so a second answer finds nothing to call, and a
    // callback that opens this popup again can store its own without losing it.
    const auto cb = std::exchange(cb_close_, nullptr);
    if (cb) cb(name == QLatin1String("confirm"));
}
