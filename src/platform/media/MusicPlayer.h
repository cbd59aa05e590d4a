#pragma once
// One music track: looped without end or played once, with a volume that fades on the game's
// clock (quadratic ease-out, in steps of FADE_STEP_MS). Without an audio device the player keeps
// the same states and volume and a track played once ends after the file's length, so the
// game's music logic behaves the same whether or not anything can be heard.
#include "platform/time/Clock.h"

#include <QObject>
#include <QString>
#include <functional>

class QAudioOutput;
class QMediaPlayer;

namespace media {

class MusicPlayer : public QObject {
public:
    static constexpr qint64 FADE_STEP_MS = 50;

    MusicPlayer();
    ~MusicPlayer() override;

    // Starts path from its beginning (replacing what plays), endlessly when loop is set.
    void play(const QString& path, bool loop = true);
    // Ends the track and any fade at once.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    QString currentFile() const { return file_; }

    double volume() const { return volume_; }
    // Sets the volume at once; a running fade is ended without its completion.
    void setVolume(double volume);
    // Fades from the present volume to target over ms; done runs when it arrives. A new fade,
    // setVolume or stop ends this one without calling done.
    void fadeTo(double target, qint64 ms, std::function<void()> done = {});
    void cancelFade();
    bool isFading() const { return fadeTimer_.active(); }

    // Called when a track played once has ended (not for stop or a replaced track).
    void setOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

private:
    std::function<void()> onFinished_;
    void applyVolume();
    void ended(quint64 generation);

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QString file_;
    bool playing_ = false;
    bool loop_ = true;
    double volume_ = 1;
    timekeeping::Timer fadeTimer_;
    timekeeping::Timer endTimer_;
    quint64 generation_ = 0;
};

} // namespace media
