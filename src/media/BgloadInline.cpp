/*
 * Shows the download of a few named files as a thin bar and tells the host when it can go on.
 * startBgload looks up the records still due, listens to the shared queue and hands them over;
 * onProgress counts the ends of its own files, and finish reports when the count reaches the
 * length of the list. done_ closes the view to late records, taps and application-state changes.
 */
#include "media/BgloadInline.h"
#include "core/hub/Downloads.h"
#include "core/hub/Overlays.h"

#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/Backgroundloader.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadLifecycle.h"
#include "media/ScrollImage.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>

BgloadInline::BgloadInline(const QStringList& filenames, double width, const QString& lang,
                           std::function<void(bool)> cb)
    : filenames_(filenames), lang_(lang), width_(width), cb_(std::move(cb)) {
    buildOnFirstStage([this] { build(); });
    // Leaving the stage is no end: the host gets no call, and the queue keeps the records it was
    // given.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        stopListening();
        cancelTimers();
        delete lifecycle_;
        lifecycle_ = nullptr;
    });
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        const auto* touch = display::TouchEvent::from(e);
        if (touch && touch->getTouch(this, display::TouchPhase::Ended) && !done_) showHint();
    });
}

BgloadInline::~BgloadInline() {
    stopListening();
    cancelTimers();
}

void BgloadInline::build() {
    const double w = width_ * viewsupport::scaleX();
    const double h = 6 * viewsupport::scaleY();
    track_ = addChild(viewsupport::image(QStringLiteral("bgload_bar")));
    track_->setWidth(w);
    track_->setHeight(h);
    track_->setColor(QColor(0x24, 0x24, 0x24));
    fill_ =
        addChild(new ScrollImage(MyAssetManager::getInstance()->getTexture(QStringLiteral("bgload_bar"))));
    fill_->setWidth(w);
    fill_->setHeight(h);
    fill_->setColor(Qt::white);
    fill_->setClipMaskRight(0);
    lifecycle_ = bgload::watchAppState(
        this,
        [this] {
            // startBgload clears done_, so without this test a return to the app would load and
            // report a second time.
            if (!done_) startBgload();
        },
        [this] {
            if (!done_) stopBgload();
        });
}

// Stopping the clock keeps the time waited so far, and stopping it again changes nothing, so this
// may run on finish, on removal and in the destructor.
void BgloadInline::cancelTimers() {
    hintTimer_.stop();
    waited_.stop();
}

void BgloadInline::stopListening() {
    progressListener_.reset();
}

// Each start counts files and time from zero, also the restart after the app was in the
// background.
void BgloadInline::startBgload() {
    cancelTimers();
    done_ = false;
    filesLoaded_ = 0;
    waited_ = {};
    Backgroundloader* queue = Downloads::current().activeBackgroundLoader();
    filesToLoad_ = Start::current().backgroundloadsModel().getFilesByFilenames(filenames_, lang_);
    // With nothing due, or no queue, the host's callback runs inside this call. A host must have
    // its own state ready before it calls startBgload.
    if (filesToLoad_.isEmpty() || !queue) {
        finish();
        return;
    }
    if (!Backgroundloader::hasFileStore()) {
        // Played without a game server nothing can ever arrive: the host goes on at once and
        // shows what it does for a missing file. The records stay due for a start with a server.
        app->log(QStringLiteral("no file store, not downloaded: ") + filenames_.join(QStringLiteral(", ")));
        // Emptied so that filesToLoad() does not list records that never reached the queue.
        filesToLoad_.clear();
        finish();
        return;
    }
    // Armed only for a download that really starts; the ends above would cancel it at once.
    hintTimer_.start(CONNECTIONINFO_DELAY, [this] { showHint(); });
    // A restart keeps the listener it has; a second one would count each ended file twice.
    if (!progressListener_.active())
        progressListener_ = queue->listen(Backgroundloader::BGLOAD_PROGRESS,
                                          [this](const display::Event& e) { onProgress(e.data.toMap()); });
    // Clock and listener are set before the records are queued, so whatever the queue sends during
    // the next call is already counted and timed.
    waited_.start();
    // At the front, beside whatever else runs: another view's download is not stopped for ours.
    queue->addFilesToLoad(filesToLoad_, true);
}

// Stops the whole queue, other views' files included. done_ stays false, so the return of the app
// can start again.
void BgloadInline::stopBgload() {
    hintTimer_.stop();
    if (Downloads::current().activeBackgroundLoader())
        Downloads::current().activeBackgroundLoader()->stopLoading();
}

// Compares keys instead of whole maps, since a record from the queue carries changing values such
// as its progress.
bool BgloadInline::isOwn(const QVariantMap& file) const {
    const QString key = BackgroundloadsModel::keyOf(file);
    return std::any_of(filesToLoad_.begin(), filesToLoad_.end(),
                       [&](const QVariantMap& own) { return BackgroundloadsModel::keyOf(own) == key; });
}

void BgloadInline::onProgress(const QVariantMap& record) {
    if (done_) return;
    const QString kind = record.value(QStringLiteral("kind")).toString();
    const QVariantMap file = record.value(QStringLiteral("fileToLoad")).toMap();
    if (kind == QLatin1String("file_progress") || kind == QLatin1String("network_changed")) {
        // The fill follows the single file now loading, not the sum: 50 percent gives 136.5 of
        // 273, and with two files the bar runs up twice. Other views' files do not move it.
        if (record.value(QStringLiteral("networkReachable")).toBool() && !file.isEmpty() && isOwn(file) &&
            fill_)
            fill_->setClipMaskRight(
                std::min(273.0, 273.0 * file.value(QStringLiteral("file_progress")).toDouble() / 100));
        return;
    }
    // A stopped attempt of its own file ends it as well: the host must not wait for a download
    // that no longer runs.
    if (kind != QLatin1String("file_finished") && kind != QLatin1String("file_stopped")) return;
    QVariantMap stats = record;
    // The queue is shared, so other views' files end here too and must not count. With two own
    // files, one finished and one stopped make 2 of 2, and the wait is over.
    if (!file.isEmpty() && isOwn(file)) ++filesLoaded_;
    const bool last = filesLoaded_ >= filesToLoad_.size();
    if (last) stats.insert(QStringLiteral("has_finished"), 1);
    // The id begins at 0 and is replaced by the one the server answers with, which then goes out
    // with the later records of this view.
    if (kind == QLatin1String("file_finished"))
        bgload::sendStats(stats, stats_id_, waited_.ms(), this, [this](int id) { stats_id_ = id; });
    if (last) finish();
}

void BgloadInline::finish() {
    if (done_) return;
    done_ = true;
    cancelTimers();
    stopListening();
    // The bar is shown full at any end, also after a stopped file.
    if (fill_) fill_->setClipMaskRight(273);
    if (cb_) {
        // Hosts such as ChatAudioPlayer remove this view inside the callback, which would destroy
        // cb_ while it runs; the copy outlives that.
        auto cb = cb_;
        cb(true);
    }
}

void BgloadInline::showHint() {
    Overlays::current().showPopupKey(QStringLiteral("connection_needed"));
}
