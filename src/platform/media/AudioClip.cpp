#include "platform/media/AudioClip.h"

#include "platform/Guard.h"
#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
    timekeeping::Clock::instance().cancel(endTimer_);
    delete player_;
    delete output_;
}

bool AudioClip::load(const QString& path) {
    unload();
    const qint64 length = soundDurationMs(path);
    if (length <= 0) return false;
    file_ = path;
    durationMs_ = length;
    if (hasAudioOutput()) {
        if (!player_) {
            player_ = new QMediaPlayer(this);
            output_ = new QAudioOutput(this);
            player_->setAudioOutput(output_);
        }
        player_->setSource(QUrl::fromLocalFile(path));
    }
    return true;
}

void AudioClip::unload() {
    pause();
    if (player_) player_->setSource(QUrl());
    file_.clear();
    durationMs_ = 0;
    basePosition_ = 0;
}

void AudioClip::play(qint64 positionMs) {
    if (!isLoaded()) return;
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    clock.cancel(endTimer_);
    endTimer_ = 0;
    basePosition_ = qBound<qint64>(0, positionMs, durationMs_);
    startedAt_ = clock.elapsed();
    playing_ = true;
    if (player_) {
        player_->setPosition(basePosition_);
        player_->play();
    }
    endTimer_ = clock.singleShot(
        durationMs_ - basePosition_, [this] { completed(); }, this);
}

void AudioClip::pause() {
    if (!playing_) return;
    basePosition_ = position();
    playing_ = false;
    timekeeping::Clock::instance().cancel(endTimer_);
    endTimer_ = 0;
    if (player_) player_->pause();
}

qint64 AudioClip::position() const {
    if (!playing_) return basePosition_;
    const qint64 passed = timekeeping::Clock::instance().elapsed() - startedAt_;
    return qMin(durationMs_, basePosition_ + passed);
}

void AudioClip::completed() {
    endTimer_ = 0;
    playing_ = false;
    basePosition_ = durationMs_;
    if (player_) player_->pause();
    if (onCompleted) platform::guarded("AudioClip::onCompleted", onCompleted);
}

} // namespace media
