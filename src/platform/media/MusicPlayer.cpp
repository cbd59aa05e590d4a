/*
 * Runs one track at a time and numbers each start, so that an end reported for an earlier track
 * can be told apart. Ends arrive from the player's status or, without a device, from a timer, and
 * both go through ended(). Fades run beside this on their own timer and change volume_, which is
 * passed to the output when there is one.
 */
#include "platform/media/MusicPlayer.h"

#include "platform/Guard.h"
#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() {
    delete player_;
    delete output_;
}

void MusicPlayer::play(const QString& path, bool loop) {
    // Only the end timer is stopped: a fade under way carries on over the new track.
    endTimer_.stop();
    file_ = path;
    loop_ = loop;
    playing_ = true;
    const quint64 generation = ++generation_;

    if (!hasAudioOutput()) {
        if (!loop) {
            const qint64 length = soundDurationMs(path);
            // An unreadable file has length -1, which becomes a delay of 0, so the track still
            // ends through the timer.
            endTimer_.start(qMax<qint64>(0, length), [this, generation] { ended(generation); });
        }
        return;
    }
    if (!player_) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status != QMediaPlayer::EndOfMedia && status != QMediaPlayer::InvalidMedia) return;
            // Taken when the status arrives, not when the delayed call runs: if play() moves the
            // number from 3 to 4 in between, ended(3) does nothing.
            const quint64 generation = generation_;
            timekeeping::Clock::instance().singleShot(
                0, [this, generation] { ended(generation); }, this);
        });
    }
    applyVolume();
    player_->stop();
    player_->setLoops(loop ? QMediaPlayer::Infinite : 1);
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void MusicPlayer::ended(quint64 generation) {
    // The playing_ test also drops a second report for the same track.
    if (generation != generation_ || !playing_) return;
    // A looping track that reports its end failed to play: it is over too.
    playing_ = false;
    if (onFinished_) platform::guarded("MusicPlayer::onFinished", onFinished_);
}

void MusicPlayer::stop() {
    // volume_ stays where the fade had brought it, and the next play() starts at that level.
    cancelFade();
    endTimer_.stop();
    ++generation_;
    playing_ = false;
    if (player_) player_->stop();
}

void MusicPlayer::setVolume(double volume) {
    cancelFade();
    volume_ = qBound(0.0, volume, 1.0);
    applyVolume();
}

void MusicPlayer::fadeTo(double target, qint64 ms, std::function<void()> done) {
    cancelFade();
    target = qBound(0.0, target, 1.0);
    if (ms <= 0) {
        volume_ = target;
        applyVolume();
        if (done) platform::guarded("MusicPlayer::fadeTo", done);
        return;
    }
    timekeeping::Clock& clock = timekeeping::Clock::instance();
    const double from = volume_;
    const qint64 start = clock.elapsed();
    fadeTimer_.start(
        FADE_STEP_MS,
        [this, from, target, start, ms, done] {
            const double t = qMin(1.0, double(timekeeping::Clock::instance().elapsed() - start) / ms);
            // Halfway through, t = 0.5 gives 0.75 of the way: a fade from 1 to 0 is then at 0.25.
            volume_ = from + (target - from) * (1 - (1 - t) * (1 - t)); // quadratic ease-out
            applyVolume();
            if (t >= 1) {
                volume_ = target;
                // Ended before done runs, so a fade started by done is not cancelled here.
                cancelFade();
                if (done) platform::guarded("MusicPlayer::fadeTo", done);
            }
        },
        true);
}

void MusicPlayer::cancelFade() {
    fadeTimer_.stop();
}

void MusicPlayer::applyVolume() {
    if (output_) output_->setVolume(float(volume_));
}

} // namespace media
