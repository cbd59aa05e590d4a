#include "platform/media/AudioClip.h"

#include "platform/Guard.h"
#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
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
    endTimer_.stop();
    basePosition_ = qBound<qint64>(0, positionMs, durationMs_);
    startedAt_ = clock.elapsed();
    playing_ = true;
    if (player_) {
        player_->setPosition(basePosition_);
        player_->play();
    }
    endTimer_.start(durationMs_ - basePosition_, [this] { completed(); });
}

void AudioClip::pause() {
    if (!playing_) return;
    basePosition_ = position();
    playing_ = false;
    endTimer_.stop();
    if (player_) player_->pause();
}

qint64 AudioClip::position() const {
    if (!playing_) return basePosition_;
    const qint64 passed = timekeeping::Clock::instance().elapsed() - startedAt_;
    return qMin(durationMs_, basePosition_ + passed);
}

void AudioClip::completed() {
    playing_ = false;
    basePosition_ = durationMs_;
    if (player_) player_->pause();
    if (onCompleted) platform::guarded("AudioClip::onCompleted", onCompleted);
}

} // namespace media
