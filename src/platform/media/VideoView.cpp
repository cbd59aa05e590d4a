#include "platform/media/VideoView.h"

#include "platform/Guard.h"
#include "platform/device/Allocator.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace media {

VideoView::VideoView(double width, double height) : w_(width), h_(height) {
    backdrop_ = addChild(new display::Quad(width, height, Qt::black));
    picture_ = addChild(new display::Image(nullptr));
    picture_->setVisible(false);
    picture_->setTouchable(false);
}

VideoView::~VideoView() {
    release();
}

void VideoView::play(const QUrl& source) {
    release();
    source_ = source;
    started_ = false;
    ended_ = false;
    framesShown_ = 0;
    player_ = new QMediaPlayer(this);
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);
    if (hasAudioOutput()) {
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
    }
    // The sink may be fed from a streaming thread: `this` as the receiver queues each frame to
    // the main thread, where the display tree lives.
    connect(sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { showFrame(frame); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            endLater(EndReason::Completed);
        else if (status == QMediaPlayer::InvalidMedia)
            endLater(EndReason::Failed);
        else if ((status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia) &&
                 player_ && !player_->hasVideo())
            markStarted(); // sound only: nothing to wait for
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError) endLater(EndReason::Failed);
    });
    startTimer_.start(startTimeoutMs_, [this] {
        if (!started_) end(EndReason::TimedOut);
    });
    player_->setSource(source);
    player_->play();
}

void VideoView::pause() {
    if (player_ && !ended_) player_->pause();
}

void VideoView::resume() {
    if (player_ && !ended_ && player_->playbackState() != QMediaPlayer::PlayingState) player_->play();
}

void VideoView::stop() {
    if (!ended_) end(EndReason::Stopped);
}

bool VideoView::isPlaying() const {
    return player_ && !ended_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

qint64 VideoView::position() const {
    return player_ ? player_->position() : 0;
}
qint64 VideoView::duration() const {
    return player_ ? player_->duration() : 0;
}

void VideoView::setBackdropVisible(bool on) {
    backdrop_->setVisible(on);
}

void VideoView::showFrame(const QVideoFrame& frame) {
    if (ended_ || !frame.isValid()) return;
    const QImage image = frame.toImage();
    if (image.isNull()) return;
    lastFrame_ = image;
    ++framesShown_;
    picture_->setTexture(display::Texture::fromImage(image));
    picture_->readjustSize();
    layoutFrame();
    picture_->setVisible(true);
    markStarted();
}

void VideoView::layoutFrame() {
    const double iw = picture_->texture() ? picture_->texture()->width() : 0;
    const double ih = picture_->texture() ? picture_->texture()->height() : 0;
    if (iw <= 0 || ih <= 0) return;
    const double scale = qMin(w_ / iw, h_ / ih);
    picture_->readjustSize(iw * scale, ih * scale);
    picture_->setPosition((w_ - iw * scale) / 2, (h_ - ih * scale) / 2);
}

void VideoView::markStarted() {
    if (started_) return;
    started_ = true;
    startTimer_.stop();
    if (onStarted_) platform::guarded("VideoView::onStarted", onStarted_);
}

void VideoView::end(EndReason reason) {
    if (ended_) return;
    ended_ = true;
    startTimer_.stop();
    // The decoder and its pipeline go with the end, not with the view: an overlay that fades
    // out or stays on the layer holds no media memory meanwhile. The last picture stays shown.
    release();
    // The pipeline's threads let their buffers go as they wind down: the freed memory is handed
    // back once they are done, not kept in their arenas for good.
    device::releaseFreedMemory();
    timekeeping::Clock::instance().singleShot(RELEASE_SETTLE_MS, [] { device::releaseFreedMemory(); });
    // Handed over before the call: the callback may drop this view.
    std::function<void(EndReason)> cb = std::move(onEnded_);
    onEnded_ = nullptr;
    if (cb) platform::guarded("VideoView::onEnded", [&] { cb(reason); });
}

void VideoView::endLater(EndReason reason) {
    // Out of the player's own signal first: the end may delete this view and its player.
    timekeeping::Clock::instance().singleShot(
        0, [this, reason] { end(reason); }, this);
}

void VideoView::release() {
    if (player_) {
        disconnect(player_, nullptr, this, nullptr);
        player_->stop();
    }
    if (sink_) disconnect(sink_, nullptr, this, nullptr);
    delete player_;
    delete output_;
    delete sink_;
    player_ = nullptr;
    output_ = nullptr;
    sink_ = nullptr;
}

void VideoView::dispose() {
    onEnded_ = nullptr;
    onStarted_ = nullptr;
    startTimer_.stop();
    release();
    display::Sprite::dispose();
}

} // namespace media
