/*
 * Runs two timers from one start moment: one ends the decision, the other counts the time shared
 * through the story variable. startCountdown reads the variable, caps the decision's time by it
 * and creates both timers. They end either in the completion event or in a stop, and both ways go
 * through stopTimers. The fades are separate, and show needs a running countdown, so starting
 * comes first.
 */
#include "chat/DecisionCountdown.h"
#include "core/Start.h"

#include "core/CountdownEvent.h"
#include "core/CountdownTimer.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/PayloadValues.h"
#include "story/VariablesModel.h"

#include <cmath>

using namespace viewsupport;

DecisionCountdown::DecisionCountdown() {
    setTouchable(false);
    setAlpha(0);
    build();
    // Leaving the stage drops a running fade and stops both timers, which stores the shared time
    // still left.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        anim::Juggler::main().removeTweens(this);
        removeCountdown();
    });
}

DecisionCountdown::~DecisionCountdown() {
    delete countdown_;
    delete countdownGlobal_;
}

void DecisionCountdown::build() {
    const double s = viewsupport::scaleY();
    bg_ = addChild(image(QStringLiteral("decision_cd")));
    bg_->setWidth(169 * s);
    bg_->setHeight(54 * s);

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 30 * s;
    format.color = QColor(0xFF, 0x5A, 0x5A); // a fixed warning red, the same in every theme
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = -2;
    cdLabel_ = addChild(new display::TextField(169 * s, 44 * s, QString(), format));
    cdLabel_->setWordWrap(false);
    cdLabel_->setY(10 * s);
}

// The lookup repeats until it finds the variable, then the pointer is kept, so the model must keep
// that Variable in place while the badge lives.
Variable* DecisionCountdown::countdownBombVar() {
    if (!countdownBombVar_)
        countdownBombVar_ =
            Start::current().variablesModel().getVariableByName(QStringLiteral("countdown_bomb"));
    return countdownBombVar_;
}

int DecisionCountdown::sharedSeconds() {
    const Variable* var = countdownBombVar();
    if (!var) return 0;
    const std::optional<double> value = story::numberOf(QJsonValue(var->value));
    // Fractions are cut off: 12.9 gives 12, and 0.5 gives 0, which startCountdown treats as no
    // shared time.
    return value && *value > 0 ? int(*value) : 0;
}

void DecisionCountdown::startCountdown(int seconds, std::function<void()> cb) {
    cdInSeconds_ = seconds;
    const int shared = sharedSeconds();
    // With 20 seconds asked and 90 shared, the timers run 20 and 90; with 12 shared, both run 12;
    // with none shared, both run 20.
    cdInSecondsGlobal_ = shared > 0 ? shared : cdInSeconds_;
    if (cdInSecondsGlobal_ < cdInSeconds_) cdInSeconds_ = cdInSecondsGlobal_;
    callback_ = std::move(cb);
    removeCountdown();

    const qint64 now = timekeeping::Clock::instance().now();
    countdown_ = new CountdownTimer(now + qint64(cdInSeconds_) * 1000);
    countdown_->addEventListener(CountdownEvent::COUNTDOWN_COMPLETE,
                                 [this](const display::Event&) { onCountdownComplete(); });
    countdownGlobal_ = new CountdownTimer(now + qint64(cdInSecondsGlobal_) * 1000);
    countdownGlobal_->addEventListener(CountdownEvent::COUNTDOWN_UPDATE,
                                       [this](const display::Event&) { onCountdownUpdate(); });
}

void DecisionCountdown::onCountdownUpdate() {
    // The label follows the shared timer, not the decision's own, so with 20 and 90 seconds it
    // counts down from 90.
    if (countdownGlobal_) cdLabel_->setText(countdownGlobal_->minutes() + ':' + countdownGlobal_->seconds());
}

void DecisionCountdown::onCountdownComplete() {
    // The shared timer's last report may be a second old here. When the shared time ends with
    // the decision's own, nothing of it is left and the variable ends at 0; when the own time was
    // the shorter one, the shared time really left is kept for the next decision.
    qint64 sharedLeft = 0;
    if (countdownGlobal_) sharedLeft = countdownGlobal_->endTime() - timekeeping::Clock::instance().now();
    if (Variable* var = countdownBombVar()) {
        var->value = QString::number(sharedLeft > 0 ? qRound64(double(sharedLeft) / 1000.0) : 0);
        Start::current().variablesModel().saveVariable(*var);
    }
    // No write-back here: the value was just stored from the exact end time, and the timer's older
    // remaining() would overwrite it.
    stopTimers(false);
    // Moved to a local first, so that a callback which starts a new countdown can set callback_
    // without it being cleared afterwards.
    std::function<void()> cb = std::move(callback_);
    callback_ = nullptr;
    if (cb) cb();
}

void DecisionCountdown::removeCountdown() {
    stopTimers(true);
}

void DecisionCountdown::stopTimers(bool writeBack) {
    if (countdown_) {
        countdown_->stop();
        // Deleted later: this may run inside the timer's own completion event.
        countdown_->deleteLater();
        countdown_ = nullptr;
    }
    if (countdownGlobal_) {
        const qint64 left = countdownGlobal_->remaining();
        // Milliseconds are rounded to whole seconds, so 4600 left stores 5. With nothing left the
        // variable stays as it is.
        if (writeBack && left > 0) {
            if (Variable* var = countdownBombVar()) {
                var->value = QString::number(qRound64(double(left) / 1000.0));
                Start::current().variablesModel().saveVariable(*var);
            }
        }
        countdownGlobal_->stop();
        countdownGlobal_->deleteLater();
        countdownGlobal_ = nullptr;
    }
}

void DecisionCountdown::stopCountdown() {
    hide();
    removeCountdown();
}

void DecisionCountdown::show() {
    if (!countdown_) return;
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.1, {{"alpha", 1.0}});
}

void DecisionCountdown::hide() {
    // Drops a fade-in still under way, so that two tweens don't pull alpha in opposite directions.
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.1, {{"alpha", 0.0}});
}
