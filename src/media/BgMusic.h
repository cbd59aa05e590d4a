#pragma once
// The one background music of the run (App::bgMusic): a looping track named by the setting
// "bgsound" whose volume fades on the game's clock, plus one-shot sounds over it. Every
// operation that sets the volume first ends the running fade, whose completion then never runs.
#include "platform/time/Clock.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace media {
class MusicPlayer;
}

class BgMusic : public QObject {
public:
    static constexpr double START_VOLUME = 0;
    static constexpr double MAX_VOLUME = 0.7;
    static constexpr double VOLUME_ANIMATION = 30; // seconds of the start fade
    static constexpr qint64 FADE_STEP_MS = 50;

    explicit BgMusic(QObject* parent = nullptr);
    ~BgMusic() override;

    // The track of "bgsound" with the 30 s fade-in, or a lowered track faded in again.
    void startMusic();
    // Fades the current track out over fadeout s, then starts the track of "bgsound" over fadein s.
    void switchSound(double fadein, double fadeout);
    // Fades to 0 over fadeout s, then stopMusic().
    void stopMusicFade(double fadeout);
    // Ends the fade and the looping track (a one-shot plays on).
    void stopMusic();
    // A track looping (the current one without a name), or a sound once over the music.
    void playMusic(const QString& mFile = QString(), bool loop = true);
    void musicLower();
    void musicHigher();
    QString getCurrentFile() const { return mFile; }

    double current_volume() const { return current_volume_; }
    // Looking inside (tests and the hub).
    bool hasLoopingChannel() const { return looping_ != nullptr; }
    media::MusicPlayer* loopingChannel() const { return looping_; }
    media::MusicPlayer* oneShotChannel() const { return oneShot_; }
    std::optional<double> volumeHolder() const { return volumeHolder_; }
    bool isFading() const { return fadeTimer_.active(); }

private:
    void fadeTo(double target, double seconds, std::function<void()> done = {});
    void endFade();
    void applyVolume();
    QString trackFile(const QString& name) const;
    QString bgsoundSetting() const;

    QString mFile;
    double current_volume_ = START_VOLUME;
    std::optional<double> volumeHolder_;
    media::MusicPlayer* looping_ = nullptr;
    media::MusicPlayer* oneShot_ = nullptr;
    timekeeping::Timer fadeTimer_;
};
