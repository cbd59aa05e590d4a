/*
 * Draws the day's download bar with its labels and cancel button and drives the shared download
 * queue. Adding the view to the stage either reports true at once, when the day is already loaded,
 * or builds the parts; startBgload then starts the queue, and its progress records reach labels,
 * fill and button through onProgress. Each way to an end goes through callBack, whose flag lets
 * just the first result out to the host. Leaving the stage drops the listener and the
 * application-state watch and leaves the queue running.
 */
#include "media/Bgload.h"
#include "core/hub/Downloads.h"

#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadLifecycle.h"
#include "media/ScrollImage.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>

namespace {

const QColor kLabelColor(0xDD, 0xFF, 0xE7);

// The height is 1.4 times the font size, so size 22 gives a field 30.8 high. build() and
// showCancel() repeat this factor when they place the button below the labels; change them
// together.
display::TextField* label(double width, double size, display::HAlign align) {
    display::TextFormat f;
    f.font = QStringLiteral("Lato-Regular");
    f.size = size;
    f.color = kLabelColor;
    f.hAlign = align;
    f.vAlign = display::VAlign::Top;
    auto* field = new display::TextField(width, size * 1.4, QString(), f);
    field->setWordWrap(false);
    field->setTouchable(false);
    return field;
}

// A negative day stands for the stored "current_day". It is read anew at each call, so a later
// start follows a setting that has changed since onAdded.
int effectiveDay(int day) {
    if (day >= 0) return day;
    return int(Start::current().settingsModel().getSettingInt(QStringLiteral("current_day")));
}

} // namespace

Bgload::Bgload(int day, const QString& type, std::function<void(bool)> cb)
    : day_(day), type_(type), kind_(type), cb_(std::move(cb)) {
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAdded(); });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        // The queue goes on without the bar.
        stopListening();
        // The context carries callbacks that capture this. Deleting it disconnects them, so a
        // return of the app cannot start the queue for a bar that has left the stage.
        delete lifecycle_;
        lifecycle_ = nullptr;
    });
}

Bgload::~Bgload() {
    stopListening();
}

void Bgload::onAdded() {
    if (built_ || calledBack_) return;
    // This report comes before any part exists, so the code reached from callBack has to cope with
    // null parts, as hideCancel does.
    if (Start::current().backgroundloadsModel().hasDayFinishedLoading(effectiveDay(day_))) {
        callBack(true);
        return;
    }
    build();
}

void Bgload::build() {
    built_ = true;
    const double s = viewsupport::scaleY();
    const double width = BGLOADBAR_WIDTH * s;
    track_ = addChild(viewsupport::image(QStringLiteral("bgload_bar")));
    track_->setWidth(width);
    track_->setHeight(6 * s);
    track_->setColor(QColor(0, 0, 0));
    fill_ =
        addChild(new ScrollImage(MyAssetManager::getInstance()->getTexture(QStringLiteral("bgload_bar"))));
    fill_->setWidth(width);
    fill_->setHeight(6 * s);
    fill_->setColor(kLabelColor);
    fill_->setClipMaskRight(0);

    countLabel_ = addChild(label(width * 0.6, 22 * s, display::HAlign::Left));
    countLabel_->setPosition(0, 10 * s);
    percentLabel_ = addChild(label(width * 0.4, 22 * s, display::HAlign::Right));
    percentLabel_->setPosition(width * 0.6, 10 * s);

    QString language = Start::current().settingsModel().getSettingString(QStringLiteral("language"));
    // An unset language, or one stored as the text "null", falls back to German, so the image name
    // below still gets a suffix: "bgload_cancel_de".
    if (language.isEmpty() || language == QLatin1String("null")) language = QStringLiteral("de");
    display::Image* face = viewsupport::image(QStringLiteral("bgload_cancel_") + language);
    face->setWidth(218 * s);
    face->setHeight(77 * s);
    cancelBtn_ = addChild(new display::Button(face));
    cancelBtn_->setAlpha(0);
    cancelBtn_->setTouchable(false);
    // In design units the button is centred at 273 / 2 - 218 / 2 = 27.5 and its top lies at 10 +
    // 30.8 + 80 - 38.5 = 82.3: label top, label height, gap, less half the button's height.
    cancelBtn_->setPosition(width / 2 - 218 * s / 2, 10 * s + 22 * s * 1.4 + 80 * s - 77 * s / 2);
    cancelBtn_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (!touch || !touch->getTouch(cancelBtn_, display::TouchPhase::Ended)) return;
        onCancelTapped();
    });

    // The pause stops the queue without a report, and the return starts the same kind and day
    // again, this time without asking for the cancel button.
    lifecycle_ = bgload::watchAppState(
        this, [this] { startBgload(kind_, day_, false); }, [this] { stopBgload(); });
}

// An active handle is kept, so repeated starts never attach a second listener that would handle
// each record twice.
void Bgload::listenToQueue() {
    if (progressListener_.active() || !Downloads::current().activeBackgroundLoader()) return;
    progressListener_ = Downloads::current().activeBackgroundLoader()->listen(
        Backgroundloader::BGLOAD_PROGRESS, [this](const display::Event& e) { onProgress(e.data.toMap()); });
}

void Bgload::stopListening() {
    progressListener_.reset();
}

void Bgload::startBgload(const QString& newKind, int newDay, bool showCancelBtn) {
    Backgroundloader* queue = Downloads::current().activeBackgroundLoader();
    if (!queue) return;
    // Running work is stopped first because the bar takes the queue over. The listener has to be
    // in place before startLoading, or records sent from within that call would be missed.
    queue->stopLoading();
    kind_ = newKind;
    // The default of -1 keeps the day given earlier instead of replacing it.
    if (newDay >= 0) day_ = newDay;
    listenToQueue();
    queue->startLoading(effectiveDay(day_));
    if (showCancelBtn) showCancel(CANCEL_DELAY_S);
    // Nothing was left to queue on any day up to the last: there is nothing to wait for.
    if (!calledBack_ && queue->queued().isEmpty() && queue->runningCount() == 0) callBack(true);
}

// Halts the whole queue, not just this day's files, and reports nothing: the cancel tap calls back
// itself, and a pause of the app is no end.
void Bgload::stopBgload() {
    if (Downloads::current().activeBackgroundLoader())
        Downloads::current().activeBackgroundLoader()->stopLoading();
    hideCancel();
}

void Bgload::showCancel(double delay) {
    if (!cancelBtn_) return;
    const double s = viewsupport::scaleY();
    cancelBtn_->setPosition(BGLOADBAR_WIDTH * s / 2 - 218 * s / 2,
                            10 * s + 22 * s * 1.4 + 80 * s - 77 * s / 2);
    anim::Juggler& juggler = anim::Juggler::main();
    display::Button* button = cancelBtn_;
    cancelFade_ = {juggler, juggler.tween(button, 0.2, {{"alpha", 1.0}, {"delay", delay}},
                                          [button] { button->setTouchable(true); })};
}

void Bgload::hideCancel(double delay) {
    if (!cancelBtn_ || cancelBtn_->alpha() <= 0) return;
    anim::Juggler& juggler = anim::Juggler::main();
    cancelFade_.reset();
    // Touch goes at once, ahead of the fade, so onCancelTapped ignores a tap on the vanishing
    // button.
    cancelBtn_->setTouchable(false);
    cancelFade_ = {juggler, juggler.tween(cancelBtn_, 0.2, {{"alpha", 0.0}, {"delay", delay}})};
}

void Bgload::onProgress(const QVariantMap& record) {
    const QString k = record.value(QStringLiteral("kind")).toString();
    // Tested before the label checks below, since the end must be reported even when the bar has
    // no parts yet.
    if (k == QLatin1String("finished")) {
        callBack(true);
        return;
    }
    if (k == QLatin1String("paused")) {
        if (!countLabel_) return;
        showMessage(QStringLiteral("bgload_storage_full"));
        showCancel();
        return;
    }
    // Other kinds, such as "file_finished", leave the display as it stands.
    if (k != QLatin1String("added") && k != QLatin1String("next_file") &&
        k != QLatin1String("file_progress") && k != QLatin1String("network_changed"))
        return;
    if (!countLabel_) return;
    // A record without this field reads as false and so counts as unreachable.
    if (!record.value(QStringLiteral("networkReachable")).toBool()) {
        showMessage(QStringLiteral("Verbindungsfehler"));
        showCancel();
        return;
    }
    if (record.value(QStringLiteral("paused")).toBool()) return; // the write error stays on show
    hideCancel();
    const double progress = std::min(100.0, record.value(QStringLiteral("files_progress")).toDouble());
    showCounts(QStringLiteral("%1/%2")
                   .arg(record.value(QStringLiteral("files_count")).toInt())
                   .arg(record.value(QStringLiteral("files_max")).toInt()),
               QString::number(qRound(progress)) + QLatin1Char('%'));
    // The mask runs on the unscaled range of 0 to 273, unlike the scaled widths set in build(): 40
    // percent gives 109.2.
    fill_->setClipMaskRight(std::min(BGLOADBAR_WIDTH, BGLOADBAR_WIDTH * progress / 100));
}

void Bgload::showMessage(const QString& key) {
    // A message takes the whole line under the bar, centred; the counts go back to its ends.
    const double s = viewsupport::scaleY();
    const double width = BGLOADBAR_WIDTH * s;
    // 1.6 bar widths starting 0.3 to the left reach from -0.3 to 1.3, so the middle stays over the
    // bar's own middle at 0.5.
    countLabel_->setWidth(width * 1.6);
    countLabel_->setX(-width * 0.3);
    countLabel_->setHAlign(display::HAlign::Center);
    countLabel_->setText(viewsupport::lang(key));
    percentLabel_->setText(QString());
}

// Sets the label's width, place and alignment each time, because a message before it may have
// widened and centred the field.
void Bgload::showCounts(const QString& count, const QString& percent) {
    const double width = BGLOADBAR_WIDTH * viewsupport::scaleY();
    countLabel_->setWidth(width * 0.6);
    countLabel_->setX(0);
    countLabel_->setHAlign(display::HAlign::Left);
    countLabel_->setText(count);
    percentLabel_->setText(percent);
}

void Bgload::onCancelTapped() {
    if (calledBack_ || !cancelBtn_->touchable()) return;
    viewsupport::playSound(QStringLiteral("click"));
    // The queue stops before the host hears of it; the other way round, this would halt a download
    // the host starts from its callback.
    stopBgload();
    callBack(false);
}

void Bgload::callBack(bool success) {
    if (calledBack_) return;
    // Set before the host is called, so a second result arriving during the call is dropped.
    calledBack_ = true;
    hideCancel();
    if (cb_) {
        // The host may delete this view from within the call, and cb_ with it. The copy keeps the
        // running function alive.
        auto cb = cb_;
        cb(success);
    }
}
