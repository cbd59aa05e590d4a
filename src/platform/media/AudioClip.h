#pragma once
// One audio file that plays, pauses and seeks, for players with a position slider. The position
// and the end always run on the game's clock from the length read out of the file, so a clip
// behaves the same with or without an audio device and never waits for a report that does not
// come; with a device a QMediaPlayer follows along and makes it heard. That media pipeline is made
// on the first play, not on load, and let go when the clip plays to its end or is unloaded: a
// screen of many clips holds none for those nobody plays.
#include "platform/time/Clock.h"

#include <QObject>
#include <QString>
#include <functional>

class QAudioOutput;
class QMediaPlayer;

namespace media {

class AudioClip : public QObject {
public:
    AudioClip();
    ~AudioClip() override;

    // Takes path and reads its length; false (and nothing loaded) when it is no readable sound.
    bool load(const QString& path);
    void unload();
    bool isLoaded() const { return durationMs_ > 0; }
    QString file() const { return file_; }
    qint64 duration() const { return durationMs_; }

    // Plays from positionMs (clamped into the clip); a clip at its end plays nothing more.
    void play(qint64 positionMs);
    void pause();
    // Moves the position (clamped into the clip); a playing clip goes on from there, a paused one
    // plays from there next.
    void seek(qint64 positionMs);
    bool isPlaying() const { return playing_; }
    qint64 position() const;

    // Whether a media pipeline is held: only with an audio device, from the first play until the
    // end of the sound or the unload.
    bool holdsPipeline() const { return player_ != nullptr; }

    // Called once when playback reaches the end of the file (not for pause or unload).
    void setOnCompleted(std::function<void()> onCompleted) { onCompleted_ = std::move(onCompleted); }

private:
    std::function<void()> onCompleted_;
    void completed();
    void ensurePipeline();
    void releasePipeline();

    QString file_;
    qint64 durationMs_ = 0;
    qint64 basePosition_ = 0; // where the latest play began, or where it stopped
    qint64 startedAt_ = 0;    // clock time of the latest play
    bool playing_ = false;
    timekeeping::Timer endTimer_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
};

} // namespace media
