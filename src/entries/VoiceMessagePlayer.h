#pragma once
// Plays one voice message file with a position that can be paused and sought. With an audio
// device a QMediaPlayer is heard; without one (servers, tests) nothing is heard and the game's
// clock carries the position from the file's own length, so the entry sees the same times,
// states and end either way.
#include "platform/time/Clock.h"

#include <QObject>
#include <QString>
#include <functional>

class QAudioOutput;
class QMediaPlayer;

class VoiceMessagePlayer : public QObject {
public:
    explicit VoiceMessagePlayer(QObject* parent = nullptr);
    ~VoiceMessagePlayer() override;

    // Takes the file and reads its length; false (and nothing loaded) when it cannot be read
    // as a sound: a missing or damaged file.
    bool load(const QString& path);
    bool isLoaded() const { return durationMs_ > 0; }
    QString file() const { return path_; }
    qint64 durationMs() const { return durationMs_; }
    qint64 positionMs() const;
    bool isPlaying() const { return playing_; }

    // Plays from the present position (0 after the end).
    void play();
    void pause();
    // Moves the position (clamped to the length); a playing sound goes on from there.
    void seek(qint64 ms);

    // Whether a media pipeline is held: only with an audio device, from the first play until the
    // sound has played to its end or another file is loaded.
    bool holdsPlayer() const { return player_ != nullptr; }

    // After the sound has played to its end; the position is back at 0.
    std::function<void()> onFinished;

private:
    void scheduleEnd();
    void finish();
    void ensurePlayer();
    void releasePlayer();

    QString path_;
    qint64 durationMs_ = 0;
    bool playing_ = false;
    qint64 basePositionMs_ = 0; // the position when playback last started or was set
    qint64 startedAtMs_ = 0;    // the clock's elapsed time then
    timekeeping::Timer endTimer_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};
