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
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        anim::Juggler::main().removeTweens(this);
        removeCountdown();
    });
}

DecisionCountdown::~DecisionCountdown() {
    delete countdown;
    delete countdownGlobal;
}

void DecisionCountdown::build() {
    const double s = viewsupport::scaleY();
    bg = addChild(image(QStringLiteral("decision_cd")));
    bg->setWidth(169 * s);
    bg->setHeight(54 * s);

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Bold");
    format.size = 30 * s;
    format.color = QColor(0xFF, 0x5A, 0x5A); // a fixed warning red, the same in every theme
    format.hAlign = display::HAlign::Center;
    format.vAlign = display::VAlign::Top;
    format.leading = -2;
    cdLabel = addChild(new display::TextField(169 * s, 44 * s, QString(), format));
    cdLabel->setWordWrap(false);
    cdLabel->setY(10 * s);
}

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
    return value && *value > 0 ? int(*value) : 0;
}

void DecisionCountdown::startCountdown(int seconds, std::function<void()> cb) {
    cdInSeconds = seconds;
    const int shared = sharedSeconds();
    cdInSecondsGlobal = shared > 0 ? shared : cdInSeconds;
    if (cdInSecondsGlobal < cdInSeconds) cdInSeconds = cdInSecondsGlobal;
    callback = std::move(cb);
    removeCountdown();

    const qint64 now = timekeeping::Clock::instance().now();
    countdown = new CountdownTimer(now + qint64(cdInSeconds) * 1000);
    countdown->addEventListener(CountdownEvent::COUNTDOWN_COMPLETE,
                                [this](const display::Event&) { onCountdownComplete(); });
    countdownGlobal = new CountdownTimer(now + qint64(cdInSecondsGlobal) * 1000);
    countdownGlobal->addEventListener(CountdownEvent::COUNTDOWN_UPDATE,
                                      [this](const display::Event&) { onCountdownUpdate(); });
}

void DecisionCountdown::onCountdownUpdate() {
    if (countdownGlobal) cdLabel->setText(countdownGlobal->minutes() + ':' + countdownGlobal->seconds());
}

void DecisionCountdown::onCountdownComplete() {
    // The shared timer's last report may be a second old here. When the shared time ends with
    // the decision's own, nothing of it is left and the variable ends at 0; when the own time was
    // the shorter one, the shared time really left is kept for the next decision.
    qint64 sharedLeft = 0;
    if (countdownGlobal) sharedLeft = countdownGlobal->endTime() - timekeeping::Clock::instance().now();
    if (Variable* var = countdownBombVar()) {
        var->value = QString::number(sharedLeft > 0 ? qRound64(double(sharedLeft) / 1000.0) : 0);
        Start::current().variablesModel().saveVariable(*var);
    }
    stopTimers(false);
    std::function<void()> cb = std::move(callback);
    callback = nullptr;
    if (cb) cb();
}

void DecisionCountdown::removeCountdown() {
    stopTimers(true);
}

void DecisionCountdown::stopTimers(bool writeBack) {
    if (countdown) {
        countdown->stop();
        // Deleted later: this may run inside the timer's own completion event.
        countdown->deleteLater();
        countdown = nullptr;
    }
    if (countdownGlobal) {
        const qint64 left = countdownGlobal->remaining();
        if (writeBack && left > 0) {
            if (Variable* var = countdownBombVar()) {
                var->value = QString::number(qRound64(double(left) / 1000.0));
                Start::current().variablesModel().saveVariable(*var);
            }
        }
        countdownGlobal->stop();
        countdownGlobal->deleteLater();
        countdownGlobal = nullptr;
    }
}

void DecisionCountdown::stopCountdown() {
    hide();
    removeCountdown();
}

void DecisionCountdown::show() {
    if (!countdown) return;
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.1, {{"alpha", 1.0}});
}

void DecisionCountdown::hide() {
    anim::Juggler::main().removeTweens(this);
    anim::Juggler::main().tween(this, 0.1, {{"alpha", 0.0}});
}
