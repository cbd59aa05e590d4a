#pragma once
// One sound-effect player with a queue: it plays the files handed to it one after another,
// each once, and comes back to idle when its queue is empty. Several channels make a pool.
//
// With an audio device a QMediaPlayer plays the file and its end (or error) moves the queue on;
// a guard timer after the file's length makes sure a player that never reports still frees the
// channel. Without an audio device nothing is heard and the clock ends each sound after the
// length read from the file, so callers see the same states and the same order either way.
#include "platform/time/Clock.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <functional>

class QAudioOutput;
class QMediaPlayer;

namespace media {

class SoundChannel : public QObject {
public:
    enum class State { Idle, Playing };
    // A file whose length cannot be read still ends after this long.
    static constexpr qint64 UNKNOWN_LENGTH_MS = 3000;
    // How long past its length a playing file may take to report its end.
    static constexpr qint64 END_GRACE_MS = 2000;

    SoundChannel();
    ~SoundChannel() override;

    State state() const { return state_; }
    bool isIdle() const { return state_ == State::Idle; }
    // Appends path to the queue; an idle channel starts it at once.
    void play(const QString& path);
    // Drops the queue and ends the sound under way without reporting it.
    void stop();
    int queuedCount() const { return static_cast<int>(queue_.size()); }
    QString currentFile() const { return current_; }
    void setVolume(double volume); // 0..1
    double volume() const { return volume_; }

    // Called after each sound has ended (played through, failed or cut by the guard).
    void setOnSoundFinished(std::function<void(const QString& path)> onSoundFinished) {
        onSoundFinished_ = std::move(onSoundFinished);
    }

private:
    std::function<void(const QString& path)> onSoundFinished_;
    void playNext();
    void finishCurrent();
    void releasePlayer();

    State state_ = State::Idle;
    QQueue<QString> queue_;
    QString current_;
    double volume_ = 1;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    timekeeping::Timer endTimer_;
    quint64 generation_ = 0; // tells a late report of an earlier sound from the current one
};

} // namespace media
