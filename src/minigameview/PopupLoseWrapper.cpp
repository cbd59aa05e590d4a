/*
 * Opens the lose content over one of two bars and turns the tapped button into a yes or no. Both
 * bars are made once in the constructor, and each show picks one, so the same frame serves losses
 * with and without an offer.
 */
#include "minigameview/PopupLoseWrapper.h"

#include "frame/ViewSupport.h"
#include "minigameview/PopupLose.h"
#include "platform/display/Button.h"

PopupLoseWrapper::PopupLoseWrapper() {
    setName(QStringLiteral("PopupLoseWrapper"));
    offerBar_ = addBar(
        QStringLiteral("popup_bottom"), 60,
        {{QStringLiteral("close"), QStringLiteral("Nein"), QStringLiteral("Popup.BtnCloseLabel")},
         {QStringLiteral("confirm"), QStringLiteral("Anschauen"), QStringLiteral("Popup.BtnOkLabel")}});
    infoBar_ = addBar(QStringLiteral("popup_bottom_info"), 70,
                      {{QStringLiteral("ok"), QStringLiteral("Ok"), QStringLiteral("Popup.BtnOkLabel")}});
}

void PopupLoseWrapper::show(PopupLose* sprite, std::function<void(bool)> cb_close, const QString& sound) {
    spriteToShow_ = sprite;
    cb_close_ = std::move(cb_close);
    // The offer and the content's bonus section follow the same test, so they come together.
    const bool offer = sprite && PopupLose::offersBonus(sprite->level());
    // Only the offer bar has a "close" button, so the label is set only when that bar is used.
    if (offer) button(QStringLiteral("close"))->setText(viewsupport::lang(QStringLiteral("Nein Danke")));
    // Without a content there is no level to test, and the single "Ok" is shown.
    open(sprite, offer ? offerBar_ : infoBar_, 30, sound);
}

void PopupLoseWrapper::answered(const QString& name) {
    const auto cb = std::exchange(cb_close_, nullptr);
    // "ok" and "close" both give false, so the caller can't tell a refused offer from a loss
    // without one.
    if (cb) cb(name == QLatin1String("confirm"));
}
