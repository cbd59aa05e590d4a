/*
 * Lays out the waiting screen, runs a Bgload bar on it and passes the bar's one result to the
 * host. A start asked for before the screen is on the stage is remembered and carried out after
 * build(). The screen listens to the queue beside the bar, just to send statistics for finished
 * files, and onBarReport ends that and calls the host. The tips follow each other in a chain of
 * tweens until stopAll removes them.
 */
#include "media/BgloadWrapper.h"
#include "core/hub/Downloads.h"

#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/Backgroundloader.h"
#include "media/Bgload.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <QPointer>

using namespace viewsupport;

BgloadWrapper::BgloadWrapper(int day, const QString& type, std::function<void(bool)> cb, bool showCancelBtn)
    : day_(day), type_(type), showCancelBtn_(showCancelBtn), cb_(std::move(cb)) {
    // Makes the text keys bgload_text_1 to bgload_text_11; showTip translates a key when its turn
    // comes.
    for (int i = 1; i <= TIP_COUNT; ++i)
        tips_ << QStringLiteral("bgload_text_%1").arg(i);
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) {
        if (built_) return;
        build();
        if (startAsked_) startBgload();
    });
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { stopAll(); });
}

BgloadWrapper::~BgloadWrapper() {
    stopAll();
}

void BgloadWrapper::build() {
    built_ = true;
    const double s = scaleY();
    const double w = stageWidth();
    background_ = addChild(image(QStringLiteral("loading_back")));
    background_->setWidth(w);
    background_->setHeight(stageHeight());
    // The screen takes every touch: nothing below it may be touched while it waits.
    background_->setTouchable(true);

    logo_ = addChild(image(QStringLiteral("zk")));
    logo_->setWidth(240 * s);
    logo_->setHeight(261 * s);
    logo_->setPosition(w / 2 - 120 * s, 120 * s);

    display::TextFormat titleFormat;
    titleFormat.font = QStringLiteral("Lato-Regular");
    titleFormat.size = 24 * s;
    // Light on the dark screen (the title must stay readable on our dark ground).
    titleFormat.color = QColor(0xDD, 0xFF, 0xE7);
    titleFormat.vAlign = display::VAlign::Top;
    title_ = addChild(
        new display::TextField(w, 40 * s, lang(QStringLiteral("wird geladen")).toUpper(), titleFormat));
    title_->setWordWrap(true);
    title_->setAutoSize(display::TextAutoSize::Vertical);
    title_->setAlpha(0.7);
    title_->setTouchable(false);
    title_->setPosition(0, logo_->y() + logo_->height() + 50 * s);

    QPointer<BgloadWrapper> self(this);
    // The guard makes a report do nothing once this screen is gone.
    bar_ = new Bgload(day_, type_, [self](bool success) {
        if (self) self->onBarReport(success);
    });
    // The title wraps and sets its own height, so the bar is placed by the measured height, and
    // the tips below follow from the bar.
    const double barTop = title_->y() + title_->height() + 26 * s;
    bar_->setPosition(w / 2 - Bgload::BGLOADBAR_WIDTH * s / 2, barTop);

    // 6 is the bar's height and 120 the gap that leaves room for labels and cancel button. The
    // band starts 100 above the tip, so the text stands inside it.
    const double tipTop = barTop + 6 * s + 120 * s;
    tipBand_ = addChild(image(QStringLiteral("textbg")));
    tipBand_->setWidth(w);
    tipBand_->setHeight(300 * s);
    tipBand_->setPosition(0, tipTop - 100 * s);
    tipBand_->setTouchable(false);

    display::TextFormat tipFormat;
    tipFormat.font = QStringLiteral("Lato-Regular");
    tipFormat.size = 28 * s;
    tipFormat.color = QColor(0xDD, 0xFF, 0xE7);
    tipFormat.vAlign = display::VAlign::Top;
    tip_ = addChild(new display::TextField(w - 120 * s, 100 * s, QString(), tipFormat));
    tip_->setWordWrap(true);
    tip_->setAutoSize(display::TextAutoSize::Vertical);
    tip_->setPosition(60 * s, tipTop);
    tip_->setAlpha(0);
    tip_->setTouchable(false);

    // Last: the bar's "already finished" test runs as it is added, and may report at once.
    addChild(bar_);
}

void BgloadWrapper::startBgload() {
    // Without the parts there is no bar to start, so the wish is kept for the ADDED_TO_STAGE
    // listener.
    if (!built_) {
        startAsked_ = true;
        return;
    }
    startAsked_ = false;
    started_ = true;
    currentTipIndex_ = 0;
    // The bar may have reported while it was being added; then neither the listener nor the queue
    // is started any more. Otherwise the listener goes first, so a file that finishes during the
    // bar's start still reaches the statistics.
    if (!calledBack_ && Downloads::current().activeBackgroundLoader() && !progressListener_.active())
        progressListener_ = Downloads::current().activeBackgroundLoader()->listen(
            Backgroundloader::BGLOAD_PROGRESS,
            [this](const display::Event& e) { onProgress(e.data.toMap()); });
    if (bar_ && !calledBack_) bar_->startBgload(type_, day_, showCancelBtn_);
    showTip();
    waited_.start();
}

// One round takes 1.2 + 0.8 s to fade in and 6.0 + 0.8 s to fade out, 8.8 s in all, and then calls
// itself for the next tip.
void BgloadWrapper::showTip() {
    if (!tip_) return;
    anim::Juggler& juggler = anim::Juggler::main();
    // A second start would otherwise leave two chains fading the same field and both moving the
    // index on.
    juggler.removeTweens(tip_);
    tip_->setText(lang(tips_.value(currentTipIndex_)));
    tip_->setAlpha(0);
    QPointer<BgloadWrapper> self(this);
    juggler.tween(tip_, 0.8, {{"alpha", 1.0}, {"delay", 1.2}}, [self] {
        if (!self || !self->tip_) return;
        anim::Juggler::main().tween(self->tip_, 0.8, {{"alpha", 0.0}, {"delay", 6.0}}, [self] {
            if (!self) return;
            // Wraps after the last tip: index 10 gives 11 % 11 = 0.
            self->currentTipIndex_ = (self->currentTipIndex_ + 1) % int(self->tips_.size());
            self->showTip();
        });
    });
}

void BgloadWrapper::onProgress(const QVariantMap& record) {
    // The other kinds concern the bar, which has its own listener.
    if (record.value(QStringLiteral("kind")).toString() == QLatin1String("file_finished")) sendStats(record);
}

void BgloadWrapper::sendStats(const QVariantMap& record) {
    // The first record goes out with id 0; later ones carry the id from the server's answer, which
    // ties them to the same wait.
    bgload::sendStats(record, stats_id_, waited_.ms(), this, [this](int id) { stats_id_ = id; });
}

void BgloadWrapper::onBarReport(bool success) {
    if (calledBack_) return;
    calledBack_ = true;
    // Dropped before the closing record, so no file that finishes later is sent after it.
    progressListener_.reset();
    // Carries no file, just the mark, the id and the time, and goes out after a cancel as well as
    // after a success.
    sendStats(QVariantMap{{"has_finished", 1}});
    waited_.stop();
    if (cb_) {
        // The copy stays valid if the host deletes this screen, and cb_ with it, during the call.
        auto cb = cb_;
        cb(success);
    }
}

// Runs on leaving the stage and again in the destructor, so each step has to bear repeating. The
// waited time is kept for timePassed(), and the queue itself is not stopped.
void BgloadWrapper::stopAll() {
    progressListener_.reset();
    waited_.stop();
    anim::Juggler& juggler = anim::Juggler::main();
    if (tip_) juggler.removeTweens(tip_);
    if (background_) juggler.removeTweens(background_);
    if (bar_) juggler.removeTweens(bar_);
    juggler.removeTweens(this);
}
