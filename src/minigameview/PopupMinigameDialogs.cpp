/*
 * Opens each minigame dialog by pairing a fresh content with a frame and handing the caller's
 * callback on. Start and buy-turns dialogs get a new frame each time, while win and lose frames
 * are built on first need and reused. Tutorial, first win and advert reward go through the shared
 * popup instead. The frames are held by guarded pointers, which turn null when a frame is
 * destroyed elsewhere, so each use tests them first.
 */
#include "minigameview/PopupMinigameDialogs.h"
#include "core/hub/Overlays.h"

#include "frame/Popup.h"
#include "frame/ViewSupport.h"
#include "minigame/Level.h"
#include "minigameview/PopupAdreward.h"
#include "minigameview/PopupBuyturns.h"
#include "minigameview/PopupBuyturnsWrapper.h"
#include "minigameview/PopupGoal.h"
#include "minigameview/PopupGoalWrapper.h"
#include "minigameview/PopupLose.h"
#include "minigameview/PopupLoseWrapper.h"
#include "minigameview/PopupTutorial.h"
#include "minigameview/PopupWin.h"
#include "minigameview/PopupWinInfo.h"
#include "minigameview/PopupWinWrapper.h"

namespace {

const QString MINIGAME = QStringLiteral("minigame");

// A new frame of its kind on the overlay layer; the one before goes.
template <class T, class... Args> T* replaceFrame(QPointer<T>& slot, Args&&... args) {
    // The old frame leaves before the new one is made, so the layer does not hold two frames from
    // one slot. An empty slot, as at the first opening, skips this.
    if (slot) Overlays::current().removeOverlay(slot.data(), true);
    slot = new T(std::forward<Args>(args)...);
    Overlays::current().addOverlay(slot.data());
    return slot.data();
}

// The shared popup shows a view of ours for one opening; the view goes once the popup lets it go
// (closed, replaced by another show, or gone with the start), whether or not closed is called.
void showInPopup(MinigameDialogContent* view, const QVariantMap& settings, std::function<void()> closed) {
    // The view is handed over wrapped, so callers pass a new one each time and keep no pointer to
    // it.
    Overlays::current().showPopupSprite(
        Popup::freedWhenLetGo(view), QStringLiteral("info"),
        [closed](bool) {
            // Callers without interest in the closing pass an empty function, and calling that
            // would throw.
            if (closed) closed();
        },
        settings, MINIGAME);
}

} // namespace

PopupMinigameDialogs::~PopupMinigameDialogs() {
    // At quit the page goes after the hub has let go of its instance: the frames go with the
    // layers then.
    Overlays* overlays = Overlays::active();
    // The casts bring four frame types to one base for the loop. A frame never shown or already
    // destroyed is null here and is skipped.
    for (display::DisplayObject* frame : {static_cast<display::DisplayObject*>(start_.data()),
                                          static_cast<display::DisplayObject*>(win_.data()),
                                          static_cast<display::DisplayObject*>(lose_.data()),
                                          static_cast<display::DisplayObject*>(buyTurns_.data())})
        if (frame && overlays) overlays->removeOverlay(frame, true);
}

PopupGoalWrapper* PopupMinigameDialogs::startFrame() const {
    return start_.data();
}
PopupWinWrapper* PopupMinigameDialogs::winFrame() const {
    return win_.data();
}
PopupLoseWrapper* PopupMinigameDialogs::loseFrame() const {
    return lose_.data();
}
PopupBuyturnsWrapper* PopupMinigameDialogs::buyTurnsFrame() const {
    return buyTurns_.data();
}

void PopupMinigameDialogs::showStart(Level& level, std::function<void(const QString&)> answer) {
    // Safe to call from within a start dialog's own answer only because that frame uses nothing of
    // itself once it has called back.
    replaceFrame(start_)->show(new PopupGoal(level), std::move(answer));
}

void PopupMinigameDialogs::showTutorial(Level& level) {
    showInPopup(new PopupTutorial(level), {}, {});
}

void PopupMinigameDialogs::showWinInfo(Level& level, bool skipped, std::function<void()> closed) {
    Q_UNUSED(level);
    // The level plays no part in this content. A skipped level differs only in the button, which
    // says "ok" and not that a reward is fetched.
    showInPopup(
        new PopupWinInfo(),
        {{"text_key", QStringLiteral("win_title1_popup")},
         {"btn_ok", viewsupport::lang(skipped ? QStringLiteral("ok") : QStringLiteral("button_get_reward"))},
         {"sound", QStringLiteral("spiel-gewonnen")},
         {"streifenAnimation", true}},
        std::move(closed));
}

void PopupMinigameDialogs::showWin(Level& level, std::function<void(bool)> answer) {
    // The pointer is null at the first win, after dropWinFrame, or once the frame was destroyed
    // with its layer; in each case a new frame is made and put on the layer before it is shown.
    if (!win_) {
        win_ = new PopupWinWrapper();
        Overlays::current().addOverlay(win_.data());
    }
    win_->show(new PopupWin(level), std::move(answer));
}

void PopupMinigameDialogs::showAdReward(Level& level, std::function<void()> closed) {
    showInPopup(new PopupAdreward(level), {{"text_key", QStringLiteral("Video-Bonus")}}, std::move(closed));
}

void PopupMinigameDialogs::showLose(Level& level, std::function<void(bool)> answer) {
    // The frame stays in its slot after closing and is used again for the next loss; only the
    // content is new each time.
    if (!lose_) {
        lose_ = new PopupLoseWrapper();
        Overlays::current().addOverlay(lose_.data());
    }
    lose_->show(new PopupLose(level), std::move(answer));
}

void PopupMinigameDialogs::showBuyTurns(Level& level, int turnsByAds,
                                        std::function<void(const QString&)> answer) {
    Q_UNUSED(level);
    // The level is not needed, as the package comes from the settings; turnsByAds goes on to the
    // frame, which holds it against the advert limit.
    replaceFrame(buyTurns_)->show(new PopupBuyturns(), turnsByAds, std::move(answer));
}

void PopupMinigameDialogs::dropWinFrame() {
    // Does nothing if no win frame exists, so it can be called after any play. The next showWin
    // then starts with a new frame.
    if (win_) Overlays::current().removeOverlay(win_.data(), true);
    win_ = nullptr;
}
