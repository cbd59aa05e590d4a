#include "media/VideoContainer.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/SoundAndVideo.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "media/BgMusic.h"
#include "media/BgloadInline.h"
#include "media/PlayerFiles.h"
#include "platform/Guard.h"
#include "platform/Trace.h"
#include "platform/display/TouchEvent.h"

#include <QFileInfo>
#include <QJsonObject>

namespace {
double stageW() {
    return Config::getInstance()->stageWidth();
}
double stageH() {
    return Config::getInstance()->stageHeight();
}
} // namespace

VideoContainer::VideoContainer(std::function<void()> cbFinish, bool fadeout)
    : media::VideoView(stageW(), stageH()), cbFinish_(std::move(cbFinish)), fadeout_(fadeout) {
    setName(QStringLiteral("videoContainer"));
    setOnEnded([this](EndReason reason) { ending(reason); });
}

void VideoContainer::playVideo(const QString& name, bool isStream, bool showControls,
                               const QString& filepath) {
    isStream_ = isStream;
    showControls_ = showControls;
    folder_ = filepath.isEmpty() ? QStringLiteral("assets/video/") : filepath;
    name_ = name;
    language_ = viewsupport::language();
    if (showControls_) {
        // The desktop player has no controls of its own: a tap leaves the video.
        addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
            const display::TouchEvent* touch = display::TouchEvent::from(event);
            if (touch && touch->getTouch(this, display::TouchPhase::Ended)) stopVideo();
        });
    }
    if (isStream_) {
        playStream();
        return;
    }
    if (playerFiles::isPendingDownload(listedName(), language_))
        downloadThen([this] { playLocal(); });
    else
        playLocal();
}

QString VideoContainer::listedName() const {
    // The download list names files with their extension; the story may leave ".mp4" out.
    return QFileInfo(name_).suffix().isEmpty() ? name_ + QStringLiteral(".mp4") : name_;
}

void VideoContainer::downloadThen(std::function<void()> next) {
    if (bgload_) bgload_->removeFromParent(true);
    Config* config = Config::getInstance();
    bgload_ = new BgloadInline(QStringList{listedName()}, 340 * config->stageScaleX(), language_,
                               [this, next](bool) {
                                   // The bar may answer inside startBgload (nothing to load): the video goes
                                   // on from the next turn, never inside its caller's call.
                                   timekeeping::Clock::instance().singleShot(
                                       0,
                                       [this, next] {
                                           if (bgload_) {
                                               bgload_->setVisible(false);
                                               bgload_->removeFromParent(true);
                                               bgload_ = nullptr;
                                           }
                                           next();
                                       },
                                       this);
                               });
    addChild(bgload_);
    bgload_->setPosition((stageW() - bgload_->width()) / 2, (stageH() - bgload_->height()) / 2);
    bgload_->startBgload();
}

void VideoContainer::playLocal() {
    // A listed file that has not come counts as missing, unless the game ships it: played
    // without a server, or after a download that failed, the shipped copy plays.
    const QString found = SoundAndVideo::resolveVideoFile(name_, language_, folder_);
    file_ = playerFiles::isPendingDownload(listedName(), language_) && !assetFiles::isShipped(found)
                ? QString()
                : found;
    if (file_.isEmpty() || QFileInfo(file_).size() < MIN_SIZE_EXPECTED) {
        // Missing or cut short: fetched once more, then the caller goes on without the video.
        playerFiles::resetDownload(listedName());
        if (!file_.isEmpty()) playerFiles::reportDamaged(QStringLiteral("VideoContainer"), name_);
        file_.clear();
        if (retryOnError_ < MAX_RETRY_ON_ERROR) {
            ++retryOnError_;
            downloadThen([this] { playLocal(); });
        } else {
            if (Hub::active()) Hub::current().log(QStringLiteral("VideoContainer file is missing: ") + name_);
            stop();
        }
        return;
    }
    startPlayer(QUrl::fromLocalFile(file_));
}

void VideoContainer::playStream() {
    QString address = name_;
    if (const qsizetype at = address.indexOf(QStringLiteral("_langtoken.")); at >= 0)
        address.replace(at, QStringLiteral("_langtoken.").size(),
                        QStringLiteral("_") + language_ + QStringLiteral("."));
    showControls_ = true;
    if (!Navigation::isSafeLink(address)) {
        platform::trace(QStringLiteral("error"), QStringLiteral("playVideo"),
                        QJsonObject{{QStringLiteral("message"), QStringLiteral("refused stream")}});
        // Out of the caller's call: it hears the end on the next turn.
        timekeeping::Clock::instance().singleShot(
            0, [this] { stop(); }, this);
        return;
    }
    startPlayer(QUrl(address));
}

void VideoContainer::startPlayer(const QUrl& source) {
    if (Hub::active()) SoundAndVideo::current().musicLower();
    if (Hub::active() && FlowTestHooks::current().ablauftestActive()) {
        setOnStarted([this] {
            timekeeping::Clock::instance().singleShot(
                ABLAUFTEST_VIDEO_MS, [this] { stop(); }, this);
        });
    }
    // The decoder is the game's largest allocation: the pictures kept warm for the next page go
    // first, so the two never add up.
    MyAssetManager::getInstance()->letWarmGo();
    playerMade_ = true;
    play(source);
}

void VideoContainer::startVideo() {
    resume();
}

void VideoContainer::resume() {
    if (!playerMade_ || hasEnded() || isPlaying()) return;
    media::VideoView::resume();
    if (Hub::active()) SoundAndVideo::current().musicLower();
}

void VideoContainer::pauseVideo() {
    if (playerMade_) pause();
}

void VideoContainer::stopVideo() {
    stop();
}

std::function<void()> VideoContainer::takeCompletion() {
    std::function<void()> cb = std::move(cbFinish_);
    cbFinish_ = nullptr;
    return cb;
}

void VideoContainer::ending(EndReason reason) {
    if (reason == EndReason::Failed && !isStream_)
        playerFiles::reportDamaged(QStringLiteral("VideoContainer"), name_);
    if (bgload_) bgload_->setVisible(false);
    if (!fadeout_) setBackdropVisible(false);
    if (Hub::active()) SoundAndVideo::current().musicHigher();
    std::function<void()> cb = takeCompletion();
    if (cb) platform::guarded("VideoContainer::cbFinish", cb);
}

void VideoContainer::dispose() {
    // Gone from the stage: nothing calls back any more.
    cbFinish_ = nullptr;
    media::VideoView::dispose();
}
