/*
 * Plays one looping background track and, beside it, single sounds, each through a player made on
 * first use. The track's name is read from the settings and kept in mFile, from which playMusic()
 * finds the file. Volume changes run through fadeTo(), which moves current_volume_ on a timer and
 * passes each value to the looping player. Only one fade exists at a time, and what should follow
 * it, such as changing or stopping the track, is given to it as its completion.
 */
#include "media/BgMusic.h"
#include "core/hub/SoundAndVideo.h"

#include "core/AssetFiles.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "media/PlayerFiles.h"
#include "platform/Guard.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MusicPlayer.h"

#include <cmath>

BgMusic::BgMusic(QObject* parent) : QObject(parent) {}

BgMusic::~BgMusic() {
    // The players are created without a parent, so they have to be deleted here.
    delete looping_;
    delete oneShot_;
}

QString BgMusic::bgsoundSetting() const {
    // The music lives for the whole run: between two starts there are no settings to read.
    const SettingsModel* settings = Start::activeSettings();
    if (!settings) return QString();
    const QString value = settings->getSettingString(QStringLiteral("bgsound"));
    return value == QStringLiteral("null") ? QString() : value;
}

void BgMusic::startMusic() {
    Hub* app = Hub::active();
    if (!app || !SoundAndVideo::current().isMusicActive()) return;
    if (bgsoundSetting().isEmpty()) return;
    // Music already at full volume is left alone. One that is lowered or still fading starts again
    // from silence with the same track.
    if (looping_ && current_volume_ == MAX_VOLUME) return;
    endFade();
    current_volume_ = START_VOLUME;
    volumeHolder_ = START_VOLUME;
    applyVolume();
    fadeTo(MAX_VOLUME, VOLUME_ANIMATION);
    if (!looping_) {
        mFile = bgsoundSetting();
        playMusic();
    }
}

void BgMusic::switchSound(double fadein, double fadeout) {
    Hub* app = Hub::active();
    if (!app || !SoundAndVideo::current().isMusicActive()) {
        startMusic(); // does nothing now; "bgsound" keeps the name for the next start
        return;
    }
    fadeTo(0, fadeout, [this, fadein] {
        if (looping_) {
            looping_->stop();
            delete looping_;
            looping_ = nullptr;
        }
        // The name is read only when the fade-out has ended, so a setting changed during it still
        // counts.
        mFile = bgsoundSetting();
        current_volume_ = START_VOLUME;
        volumeHolder_ = START_VOLUME;
        playMusic();
        fadeTo(MAX_VOLUME, fadein);
    });
}

void BgMusic::stopMusicFade(double fadeout) {
    fadeTo(0, fadeout, [this] { stopMusic(); });
}

void BgMusic::stopMusic() {
    if (!looping_) return;
    endFade();
    looping_->stop();
    delete looping_;
    looping_ = nullptr;
    // With the holder empty, a later one-shot plays at 1.0 instead of the music's volume.
    volumeHolder_.reset();
}

QString BgMusic::trackFile(const QString& name) const {
    if (!assetFiles::isPlainName(name)) return QString();
    if (const QString loaded = MyAssetManager::getInstance()->getSound(name); !loaded.isEmpty())
        return loaded;
    // Downloaded tracks live in storage; the loop the game ships is taken when none was
    // downloaded, so the story has its music offline too.
    return assetFiles::storedCopy(QStringLiteral("assets/sound/") + name + QStringLiteral(".mp3"));
}

void BgMusic::playMusic(const QString& name, bool loop) {
    // A name given here does not change mFile, so a later call without one returns to the earlier
    // track.
    const QString track = name.isEmpty() ? mFile : name;
    const QString file = trackFile(track);
    if (file.isEmpty()) return; // nothing plays and nothing is reported; the next start tries again
    // A negative length marks a file that cannot be played.
    if (media::soundDurationMs(file) < 0) {
        playerFiles::reportDamaged(QStringLiteral("BgMusic"), track + QStringLiteral(".mp3"));
        return;
    }
    if (loop) {
        if (!looping_) looping_ = new media::MusicPlayer();
        looping_->play(file, true);
        applyVolume();
        return;
    }
    if (!oneShot_) oneShot_ = new media::MusicPlayer();
    // There is one player for single sounds, so a new sound cuts off the one before.
    oneShot_->stop();
    oneShot_->setVolume(volumeHolder_ ? *volumeHolder_ : 1.0);
    oneShot_->play(file, false);
}

void BgMusic::musicLower() {
    endFade();
    current_volume_ = 0;
    if (volumeHolder_) volumeHolder_ = current_volume_;
    applyVolume();
}

void BgMusic::musicHigher() {
    endFade();
    current_volume_ = MAX_VOLUME;
    if (volumeHolder_) volumeHolder_ = current_volume_;
    applyVolume();
}

void BgMusic::applyVolume() {
    // The holder, when set, takes precedence over current_volume_.
    if (looping_) looping_->setVolume(volumeHolder_ ? *volumeHolder_ : current_volume_);
}

void BgMusic::fadeTo(double target, double seconds, std::function<void()> done) {
    endFade();
    // A missing or broken length from the content fades at once.
    const qint64 ms = std::isfinite(seconds) && seconds > 0 ? qint64(seconds * 1000) : 0;
    auto step = [this](double value) {
        current_volume_ = value;
        if (volumeHolder_) volumeHolder_ = value;
        applyVolume();
    };
    if (ms == 0) {
        step(target);
        if (done) platform::guarded("BgMusic::fade", done);
        return;
    }
    // Starting from the present volume avoids a jump when a fade replaces another halfway.
    const double from = current_volume_;
    const qint64 start = timekeeping::Clock::instance().elapsed();
    fadeTimer_.start(
        FADE_STEP_MS,
        [this, from, target, start, ms, done, step] {
            // Progress follows the clock and not the number of steps, so a late step catches up.
            const double t = qMin(1.0, double(timekeeping::Clock::instance().elapsed() - start) / ms);
            // From 0 to 0.7, half the time gives 1 - 0.25 = 0.75 of the way, a volume of 0.525.
            step(from + (target - from) * (1 - (1 - t) * (1 - t))); // quadratic ease-out
            if (t < 1) return;
            // The timer stops before done runs, because done may start the next fade, as in
            // switchSound(), and stopping afterwards would end that one.
            endFade();
            if (done) platform::guarded("BgMusic::fade", done);
        },
        true);
}

void BgMusic::endFade() {
    fadeTimer_.stop();
}
