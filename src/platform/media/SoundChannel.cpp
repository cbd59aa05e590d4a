/*
 * Moves a queue of files through two states, Idle and Playing. playNext() takes the front file and
 * arms whatever will end it; finishCurrent() closes it, reports it and calls playNext() again. A
 * status, an error and the timer may all try to end the same sound, so each carries the generation
 * it belongs to and only the first one counts.
 */
#include "platform/media/SoundChannel.h"

#include "platform/Guard.h"
#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

SoundChannel::SoundChannel() = default;

SoundChannel::~SoundChannel() {
    releasePlayer();
}

void SoundChannel::play(const QString& path) {
    if (path.isEmpty()) return;
    queue_.enqueue(path);
    // A busy channel just keeps the path queued; finishCurrent() gets to it later.
    if (state_ == State::Idle) playNext();
}

void SoundChannel::stop() {
    queue_.clear();
    endTimer_.stop();
    // Makes end reports already waiting on the clock stale, so they cannot finish a sound started
    // after this stop.
    ++generation_;
    if (player_) player_->stop();
    current_.clear();
    state_ = State::Idle;
}

void SoundChannel::setVolume(double volume) {
    volume_ = qBound(0.0, volume, 1.0);
    if (output_) output_->setVolume(float(volume_));
}

void SoundChannel::playNext() {
    if (state_ != State::Idle || queue_.isEmpty()) return;
    current_ = queue_.dequeue();
    state_ = State::Playing;
    const quint64 generation = ++generation_;
    const qint64 length = soundDurationMs(current_);

    if (!hasAudioOutput()) {
        // Nothing to hear: the sound lasts as long as the file says, on the game's clock.
        endTimer_.start(length >= 0 ? length : UNKNOWN_LENGTH_MS, [this, generation] {
            if (generation == generation_) finishCurrent();
        });
        return;
    }

    if (!player_) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        output_->setVolume(float(volume_));
        player_->setAudioOutput(output_);
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) {
                const quint64 generation = generation_;
                // Leave the player's signal before the next source is set on it.
                timekeeping::Clock::instance().singleShot(
                    0,
                    [this, generation] {
                        if (generation == generation_ && state_ == State::Playing) finishCurrent();
                    },
                    this);
            }
        });
        connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString&) {
            const quint64 generation = generation_;
            timekeeping::Clock::instance().singleShot(
                0,
                [this, generation] {
                    // A bad file may raise both an error and InvalidMedia; the first to run raises
                    // the generation and the other is ignored.
                    if (generation == generation_ && state_ == State::Playing) finishCurrent();
                },
                this);
        });
    }
    // A sound of 800 ms is cut after 2800 ms, one of unknown length after 5000 ms.
    endTimer_.start((length >= 0 ? length : UNKNOWN_LENGTH_MS) + END_GRACE_MS, [this, generation] {
        if (generation == generation_) finishCurrent();
    });
    player_->setSource(QUrl::fromLocalFile(current_));
    player_->play();
}

void SoundChannel::finishCurrent() {
    endTimer_.stop();
    ++generation_;
    if (player_) player_->stop();
    // Copied because current_ is cleared before the callback, which still needs the path.
    const QString finished = current_;
    current_.clear();
    // Idle before the callback, so a play() made inside it starts the front of the queue at once;
    // the playNext() below then finds the channel busy and returns.
    state_ = State::Idle;
    if (onSoundFinished_)
        platform::guarded("SoundChannel::onSoundFinished", [&] { onSoundFinished_(finished); });
    playNext();
}

void SoundChannel::releasePlayer() {
    if (player_) player_->stop();
    delete player_;
    delete output_;
    player_ = nullptr;
    output_ = nullptr;
}

} // namespace media
