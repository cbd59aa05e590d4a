#pragma once
// Plays one voice message file with a position that can be paused and sought, on the platform's
// audio clip: the clip's position runs on the game's clock from the file's own length, heard
// through a media pipeline only with an audio device, so the entry sees the same times, states and
// end either way. The pipeline is the clip's: made on the first play, let go at the end of the
// sound or when another file is loaded.
#include "platform/media/AudioClip.h"

#include <QObject>
#include <QString>
#include <functional>

class VoiceMessagePlayer : public QObject {
public:
    explicit VoiceMessagePlayer(QObject* parent = nullptr);

    // Takes the file and reads its length; false (and nothing loaded) when it cannot be read
    // as a sound: a missing or damaged file.
    bool load(const QString& path) { return clip_.load(path); }
    bool isLoaded() const { return clip_.isLoaded(); }
    QString file() const { return clip_.file(); }
    qint64 durationMs() const { return clip_.duration(); }
    qint64 positionMs() const { return clip_.position(); }
    bool isPlaying() const { return clip_.isPlaying(); }

    // Plays from the present position (0 after the end).
    void play();
    void pause() { clip_.pause(); }
    // Moves the position (clamped to the length); a playing sound goes on from there.
    void seek(qint64 ms) { clip_.seek(ms); }

    // Whether a media pipeline is held: only with an audio device, from the first play until the
    // sound has played to its end or another file is loaded.
    bool holdsPlayer() const { return clip_.holdsPipeline(); }

    // After the sound has played to its end; the position is back at 0.
    void setOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

private:
    std::function<void()> onFinished_;
    media::AudioClip clip_;
};
