/*
 * Shows the start content over two buttons and passes the choice on as a word. A show stores the
 * callback and opens the panel; the answer takes the callback out again and calls it.
 */
#include "minigameview/PopupGoalWrapper.h"

#include "frame/ViewSupport.h"
#include "minigameview/PopupGoal.h"
#include "platform/display/Button.h"

PopupGoalWrapper::PopupGoalWrapper() {
    setName(QStringLiteral("PopupGoalWrapper"));
    bar_ = addBar(QStringLiteral("popup_bottom"), 70,
                  {{QStringLiteral("close"), QStringLiteral("Nein"), QStringLiteral("Popup.BtnCloseLabel")},
                   {QStringLiteral("start"), QStringLiteral("Ja"), QStringLiteral("Popup.BtnOkLabel")}});
}

void PopupGoalWrapper::show(PopupGoal* sprite, std::function<void(const QString&)> cb_close,
                            const QString& sound) {
    spriteToShow_ = sprite;
    // Stored before the frame opens, so it is in place for the first tap; it also replaces one
    // that was never answered.
    cb_close_ = std::move(cb_close);
    button(QStringLiteral("close"))->setText(viewsupport::lang(QStringLiteral("Nein")));
    open(sprite, bar_, 30, sound);
}

void PopupGoalWrapper::answered(const QString& name) {
    // A copy: the answer may open the next dialog, which replaces what this one holds.
    const auto cb = std::exchange(cb_close_, nullptr);
    // Every name but "start" is reported as "cancel", and without a callback the answer is
    // dropped.
    if (cb) cb(name == QLatin1String("start") ? QStringLiteral("start") : QStringLiteral("cancel"));
}
