#include "entries/VoiceMessagePlayer.h"

#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

VoiceMessagePlayer::VoiceMessagePlayer(QObject* parent) : QObject(parent) {}

VoiceMessagePlayer::~VoiceMessagePlayer() {
    if (player_) player_->stop();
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
    path_ = path;
    durationMs_ = length;
    if (media::hasAudioOutput()) {
        if (!player_) {
            player_ = new QMediaPlayer(this);
            output_ = new QAudioOutput(this);
            player_->setAudioOutput(output_);
        }
        player_->setSource(QUrl::fromLocalFile(path_));
    }
    return true;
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
    if (player_) player_->stop();
    if (onFinished) onFinished();
}
