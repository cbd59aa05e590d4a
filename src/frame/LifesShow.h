#pragma once
// The lives counter of the main page's header: the heart icon, "lives/maximum+" and, under it,
// the countdown to the next regenerated life, kept in step with the game server. It asks the
// server 3 s after joining the stage, after every answer at the configured interval (at least
// 30 s), when a countdown ends, when lives drop below the maximum, and when the network comes
// back; hidden or not. A tap opens the lives overlay.
#include "core/MainView.h"
#include "platform/display/ListenerHandle.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"

#include <QJsonObject>
#include <QPointer>

namespace display {
class Image;
} // namespace display
class CountdownTimer;
class HitArea;

class LifesShow : public MainView {
public:
    // The shortest interval between countdown requests, in ms.
    static constexpr qint64 TIMEOUT_MIN = 30000;
    static constexpr qint64 FIRST_REQUEST_MS = 3000;

    LifesShow();
    ~LifesShow() override;

    // Cancels the pending request timer and asks the server for the countdown.
    void fetchLifeCd();
    // Writes "lifes/lifes_max+" from the settings.
    void setLifes();
    // "lifeHasChanged" {kind}.
    void lifesChanged(const QString& kind);
    // Counts down to endTime (ms since the epoch), replacing a running countdown.
    void setCdCountdown(qint64 endTime);
    void removeCdCountdown();
    void deactivateClickEvents() { clickable_ = false; }
    void playSound();

    // The countdown to the next life; null when none runs.
    CountdownTimer* countdown() const { return countdown_; }
    // The next countdown request waits on its timer.
    bool nextRequestArmed() const { return timeoutLifeCd_.active(); }

    display::TextField* livesLabel() const { return lifesLabel_; }
    display::TextField* countdownLabel() const { return cdLabel_; }
    display::Image* icon() const { return icon_; }

private:
    void build();
    void onAddedToStage();
    void onRemovedFromStage();
    void onAnswer(const QJsonObject& answer);
    void onNetworkChanged(const QVariantMap& state);
    void showCountdown();
    void armRequest(qint64 delayMs);

    CountdownTimer* countdown_ = nullptr;
    timekeeping::Timer timeoutLifeCd_;
    qint64 latestRequestTime_ = 0; // of the last request the network's return caused
    bool built_ = false;
    bool clickable_ = true;
    HitArea* ground_ = nullptr;
    display::Image* icon_ = nullptr;
    display::TextField* lifesLabel_ = nullptr;
    // Guarded: disposing the counter deletes its children before its destructor stops the
    // countdown, which clears this label.
    QPointer<display::TextField> cdLabel_;
    display::ListenerHandle lifesListener_;
    display::ListenerHandle networkListener_;
    display::ListenerHandle touchListener_;
};
