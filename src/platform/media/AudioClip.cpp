/*
 * Keeps a clip's position as a base plus the clock time passed since play, and lets a timer decide
 * the end. The media player is only told to follow: its own position and status are never read
 * back. Loading first unloads, so a pipeline never outlives the file it was built for.
 */
#include "platform/media/AudioClip.h"

#include "platform/Guard.h"
#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

AudioClip::AudioClip() = default;

AudioClip::~AudioClip() {
    releasePipeline();
}

bool AudioClip::load(const QString& path) {
    unload();
    const qint64 length = soundDurationMs(path);
    if (length <= 0) return false;
    file_ = path;
    durationMs_ = length;
    return true;
}

void AudioClip::unload() {
    pause();
    releasePipeline();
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
    ensurePipeline();
    if (player_) {
        player_->setPosition(basePosition_);
        player_->play();
    }
    // A 10000 ms clip played from 4000 gets a timer of 6000 ms.
    endTimer_.start(durationMs_ - basePosition_, [this] { completed(); });
}

void AudioClip::pause() {
    if (!playing_) return;
    // Must come before playing_ is cleared: afterwards position() would return the old base and
    // lose the time played since.
    basePosition_ = position();
    playing_ = false;
    endTimer_.stop();
    if (player_) player_->pause();
}

void AudioClip::seek(qint64 positionMs) {
    if (playing_) {
        play(positionMs);
        return;
    }
    basePosition_ = qBound<qint64>(0, positionMs, durationMs_);
    if (player_) player_->setPosition(basePosition_);
}

qint64 AudioClip::position() const {
    if (!playing_) return basePosition_;
    const qint64 passed = timekeeping::Clock::instance().elapsed() - startedAt_;
    // With base 4000 and 1500 ms passed this gives 5500; the minimum holds it at the length if the
    // timer fires late.
    return qMin(durationMs_, basePosition_ + passed);
}

void AudioClip::completed() {
    playing_ = false;
    basePosition_ = durationMs_;
    // Played through: the pipeline goes until the next play.
    releasePipeline();
    // Called last, so a callback that plays the clip again keeps its new pipeline.
    if (onCompleted_) platform::guarded("AudioClip::onCompleted", onCompleted_);
}

void AudioClip::ensurePipeline() {
    if (player_ || !hasAudioOutput()) return;
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    player_->setSource(QUrl::fromLocalFile(file_));
}

void AudioClip::releasePipeline() {
    if (player_) player_->stop();
    delete player_;
    delete output_;
    player_ = nullptr;
    output_ = nullptr;
}

} // namespace media
