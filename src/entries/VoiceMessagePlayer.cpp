#include "entries/VoiceMessagePlayer.h"

#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

VoiceMessagePlayer::VoiceMessagePlayer(QObject* parent) : QObject(parent) {}

VoiceMessagePlayer::~VoiceMessagePlayer() {
    releasePlayer();
}

bool VoiceMessagePlayer::load(const QString& path) {
    pause();
    basePositionMs_ = 0;
    const qint64 length = path.isEmpty() ? -1 : media::soundDurationMs(path);
    if (length <= 0) {
        path_.clear();
        durationMs_ = 0;
        return false;
    }
    releasePlayer();
    path_ = path;
    durationMs_ = length;
    return true;
}

void VoiceMessagePlayer::ensurePlayer() {
    // Made on the first play, not on load: a chat full of voice messages holds no media
    // pipeline for the ones nobody plays.
    if (player_ || !media::hasAudioOutput()) return;
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    player_->setSource(QUrl::fromLocalFile(path_));
}

void VoiceMessagePlayer::releasePlayer() {
    if (player_) player_->stop();
    delete player_;
    delete output_;
    player_ = nullptr;
    output_ = nullptr;
}

qint64 VoiceMessagePlayer::positionMs() const {
    if (!playing_) return basePositionMs_;
    const qint64 ran = timekeeping::Clock::instance().elapsed() - startedAtMs_;
    return qBound<qint64>(0, basePositionMs_ + ran, durationMs_);
}

void VoiceMessagePlayer::play() {
    if (!isLoaded()) return;
    if (playing_) basePositionMs_ = positionMs();
    if (basePositionMs_ >= durationMs_) basePositionMs_ = 0;
    playing_ = true;
    startedAtMs_ = timekeeping::Clock::instance().elapsed();
    ensurePlayer();
    if (player_) {
        player_->setPosition(basePositionMs_);
        player_->play();
    }
    scheduleEnd();
}

void VoiceMessagePlayer::pause() {
    if (!playing_) return;
    basePositionMs_ = positionMs();
    playing_ = false;
    endTimer_.stop();
    if (player_) player_->pause();
}

void VoiceMessagePlayer::seek(qint64 ms) {
    const qint64 target = qBound<qint64>(0, ms, durationMs_);
    basePositionMs_ = target;
    startedAtMs_ = timekeeping::Clock::instance().elapsed();
    if (player_) player_->setPosition(target);
    if (playing_) scheduleEnd();
}

void VoiceMessagePlayer::scheduleEnd() {
    // The clock ends the sound after its length, heard or not: a media player that never
    // reports its end cannot leave the entry playing for ever.
    endTimer_.start(qMax<qint64>(0, durationMs_ - basePositionMs_), [this] { finish(); });
}

void VoiceMessagePlayer::finish() {
    playing_ = false;
    basePositionMs_ = 0;
    // Played through: the pipeline goes until the next play.
    releasePlayer();
    if (onFinished) onFinished();
}
