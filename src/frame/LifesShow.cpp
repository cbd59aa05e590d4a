#include "frame/LifesShow.h"
#include "core/hub/DeviceServices.h"
#include "core/hub/EconomyCalls.h"

#include "core/CountdownEvent.h"
#include "core/CountdownTimer.h"
#include "core/Hub.h"
#include "core/NetworkUtil.h"
#include "core/Start.h"
#include "data/SettingBounds.h"
#include "data/SettingsModel.h"
#include "economy/Economy.h"
#include "frame/Header.h"
#include "frame/HitArea.h"
#include "frame/ViewSupport.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <QPointer>
#include <algorithm>

using timekeeping::Clock;

namespace {

const QString kSource = QStringLiteral("devices/getLifeCd");

display::TextField* label(double size, const QString& colorKey) {
    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = size;
    f.color = viewsupport::themeColor(colorKey);
    f.hAlign = display::HAlign::Left;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(10, 10, QString(), f);
    field->setWordWrap(false);
    field->setAutoSize(display::TextAutoSize::Both);
    field->setTouchable(false);
    return field;
}

} // namespace

LifesShow::LifesShow() {
    setName(QStringLiteral("LifesShow"));
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { onRemovedFromStage(); });
}

LifesShow::~LifesShow() {
    // cdLabel_ is guarded: a dispose before this may have deleted it already.
    removeCdCountdown();
}

void LifesShow::build() {
    built_ = true;
    const double s = viewsupport::scaleY();
    const double height = Header::HEADER_HEIGHT * s;
    ground_ = addChild(new HitArea(10, height));
    auto* content = addChild(new display::Sprite());
    content->setTouchable(false);
    icon_ = content->addChild(viewsupport::image(QStringLiteral("life_icon")));
    icon_->setWidth(40 * s);
    icon_->setHeight(40 * s);
    icon_->setY(5 * s);
    lifesLabel_ = content->addChild(label(40 * s, QStringLiteral("HeartIcon.LabelColor")));
    lifesLabel_->setPosition(icon_->width() + 10 * s, 5 * s);
    // Held at the height of a line from the start, so that the content stays put when it fills.
    lifesLabel_->setText(QStringLiteral("0/0+"));
    cdLabel_ = content->addChild(label(22 * s, QStringLiteral("HeartIcon.CdColor")));
    cdLabel_->setPosition(lifesLabel_->x(), lifesLabel_->y() + lifesLabel_->height());
    cdLabel_->setText(QStringLiteral("00:00"));
    const double contentHeight = cdLabel_->y() + cdLabel_->height();
    lifesLabel_->setText(QString());
    cdLabel_->setText(QString());
    content->setY((height - contentHeight) / 2);
    // Wide enough for "999/999+" to tap.
    ground_->setSize(lifesLabel_->x() + 170 * s, height);
}

void LifesShow::onAddedToStage() {
    if (!built_) build();
    if (!lifesListener_.active())
        lifesListener_ = app->sprite().listen(Hub::LIFES_CHANGED, [this](const display::Event& e) {
            lifesChanged(e.data.toMap().value(QStringLiteral("kind")).toString());
        });
    if (!networkListener_.active()) {
        networkListener_ = DeviceServices::current().networkEvents().listen(
            Hub::NETWORK_CHANGED, [this](const display::Event& e) { onNetworkChanged(e.data.toMap()); });
    }
    if (!touchListener_.active())
        touchListener_ = listen(display::TouchEvent::TOUCH, [this](const display::Event& e) {
            const auto* touch = display::TouchEvent::from(e);
            if (!clickable_ || !touch || !touch->getTouch(this, display::TouchPhase::Ended)) return;
            playSound();
            EconomyCalls::current().showLifesOverlay();
        });
    armRequest(FIRST_REQUEST_MS);
}

void LifesShow::onRemovedFromStage() {
    // A counter off the stage (the main page of a start a reload dropped) asks nothing more.
    lifesListener_.reset();
    networkListener_.reset();
    touchListener_.reset();
    timeoutLifeCd_.stop();
    removeCdCountdown();
}

void LifesShow::armRequest(qint64 delayMs) {
    timeoutLifeCd_.start(delayMs, [this] { fetchLifeCd(); });
}

void LifesShow::fetchLifeCd() {
    timeoutLifeCd_.stop();
    QPointer<LifesShow> self(this);
    Start::current().settingsModel().fetchLifeCd([self](const QJsonObject& answer) {
        if (self && self->isOnStage()) self->onAnswer(answer);
    });
}

void LifesShow::onAnswer(const QJsonObject& answer) {
    SettingsModel* settings = &Start::current().settingsModel();
    const bool answered = !answer.contains(QStringLiteral("con_error"));
    const auto lifes = [settings] { return settings->getSettingInt(QStringLiteral("lifes")); };
    const qint64 lifesMax = settings->getSettingInt(QStringLiteral("lifes_max"));
    if (lifes() < lifesMax && answered) {
        // The economy owns the lives: it fills them up to the maximum and announces them.
        if (answer.contains(QStringLiteral("new_life")))
            EconomyCalls::current().economy().lifesRegenerated(answer, kSource);
        std::optional<qint64> lifeCdMs;
        if (lifes() < lifesMax)
            lifeCdMs = SettingBounds::checkedAmount(QStringLiteral("life_cd"),
                                                    answer.value(QStringLiteral("life_cd")).toVariant(),
                                                    SettingBounds::WAIT_MS, kSource, 1000);
        // A countdown that is over before it starts would ask again at once, and again; the
        // next periodic request follows up instead.
        if (lifeCdMs && *lifeCdMs > 0)
            setCdCountdown(Clock::instance().now() + *lifeCdMs);
        else
            removeCdCountdown();
    } else {
        removeCdCountdown();
    }
    setLifes();
    // Every answer arms the next request, also at full lives; armed last, so that the
    // announcement of lives that filled up (which stops the requests) does not cancel it.
    const qint64 configured = settings->getSettingInt(QStringLiteral("timeout_lifecd"));
    armRequest(std::max(TIMEOUT_MIN, std::min<qint64>(configured, SettingBounds::SECONDS_MAX) * 1000));
}

void LifesShow::setLifes() {
    if (!lifesLabel_) return;
    const SettingsModel* settings = &Start::current().settingsModel();
    // As stored.
    lifesLabel_->setText(settings->getSettingString(QStringLiteral("lifes")) + QLatin1Char('/') +
                         settings->getSettingString(QStringLiteral("lifes_max")) + QLatin1Char('+'));
}

void LifesShow::lifesChanged(const QString& kind) {
    setLifes();
    const SettingsModel* settings = &Start::current().settingsModel();
    if (settings->getSettingInt(QStringLiteral("lifes")) ==
        settings->getSettingInt(QStringLiteral("lifes_max"))) {
        // Full: nothing to count down, and nothing is asked until lives drop again.
        timeoutLifeCd_.stop();
        removeCdCountdown();
        return;
    }
    if (kind == QLatin1String("sub")) fetchLifeCd();
}

void LifesShow::onNetworkChanged(const QVariantMap& state) {
    const QVariant reachable = state.value(QStringLiteral("isReachable"));
    if (reachable.typeId() != QMetaType::Bool || !reachable.toBool()) return;
    timeoutLifeCd_.stop();
    const qint64 now = Clock::instance().now();
    // Returns within 30 s of a request they caused fold into one request 30 s later.
    if (latestRequestTime_ + TIMEOUT_MIN <= now) {
        latestRequestTime_ = now;
        fetchLifeCd();
    } else {
        armRequest(TIMEOUT_MIN);
    }
}

void LifesShow::setCdCountdown(qint64 endTime) {
    removeCdCountdown();
    countdown_ = new CountdownTimer(endTime);
    countdown_->setParent(this);
    countdown_->addEventListener(CountdownEvent::COUNTDOWN_UPDATE,
                                 [this](const display::Event&) { showCountdown(); });
    countdown_->addEventListener(CountdownEvent::COUNTDOWN_COMPLETE, [this](const display::Event&) {
        removeCdCountdown();
        fetchLifeCd();
    });
    showCountdown();
}

void LifesShow::showCountdown() {
    if (!countdown_ || !cdLabel_) return;
    // Minutes within the hour and seconds; hours and days are not shown.
    cdLabel_->setText(countdown_->minutes() + QLatin1Char(':') + countdown_->seconds());
}

void LifesShow::removeCdCountdown() {
    if (countdown_) {
        CountdownTimer* gone = countdown_;
        countdown_ = nullptr;
        gone->stop();
        gone->removeEventListeners();
        // It may be dispatching the very event that ended it.
        gone->deleteLater();
    }
    if (cdLabel_) cdLabel_->setText(QString());
}

void LifesShow::playSound() {
    viewsupport::playSound(QStringLiteral("click"));
}
