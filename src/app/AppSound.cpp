// The hub's sound effects, background music and full-screen video, and the gates they ask.
#include "app/App.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/VolumeUtil.h"
#include "data/SettingsModel.h"
#include "media/BgMusic.h"
#include "media/MyAudioPlayer.h"
#include "media/VideoContainer.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Stage.h"

#include <QFileInfo>
#include <memory>

namespace {
constexpr int SOUND_PLAYERS = 7;
} // namespace

bool App::isSoundActive() const {
    if (adIsPlaying || !appActive) return false;
    if (const display::Stage* s = stage(); s && !s->isRunning()) return false;
    if (settingsModel_ == nullptr || settingsModel_->getSettingInt(QStringLiteral("sound")) != 1)
        return false;
    // A desktop system has no volume monitor: its device never counts as muted.
    return !(volumeUtil && volumeUtil->isMuted());
}

bool App::isMusicActive() const {
    if (!appActive) return false;
    if (const display::Stage* s = stage(); s && !s->isRunning()) return false;
    if (settingsModel_ == nullptr || settingsModel_->getSettingInt(QStringLiteral("music")) != 1)
        return false;
    return !(volumeUtil && volumeUtil->isMuted());
}

void App::playSound(const QString& name) {
    if (!isSoundActive() || !assetFiles::isPlainName(name)) return;
    if (audioPlayers_.isEmpty())
        for (int i = 0; i < SOUND_PLAYERS; ++i)
            audioPlayers_.append(new MyAudioPlayer(this));
    MyAudioPlayer* chosen = audioPlayers_.last();
    for (MyAudioPlayer* player : std::as_const(audioPlayers_)) {
        if (player->state() == MyAudioPlayer::STATE_IDLE) {
            chosen = player;
            break;
        }
    }
    chosen->playSound(name);
}

BgMusic* App::bgMusic() {
    if (!_bgMusic) _bgMusic = new BgMusic(this);
    return _bgMusic;
}

void App::startMusic() {
    // A start or a return to the app: a changed "bgsound" replaces the track that plays; a track
    // that plays on is left alone, and a stopped or lowered one fades in again.
    const bool existed = _bgMusic != nullptr;
    BgMusic* music = bgMusic();
    if (existed && settingsModel_ &&
        settingsModel_->getSettingString(QStringLiteral("bgsound")) != music->getCurrentFile())
        music->stopMusic();
    music->startMusic();
}

void App::stopMusic() {
    if (_bgMusic) _bgMusic->stopMusic();
}

void App::musicLower() {
    if (_bgMusic) _bgMusic->musicLower();
}

void App::musicHigher() {
    if (_bgMusic) _bgMusic->musicHigher();
}

void App::setSoundSwitch(bool on) {
    if (settingsModel_) settingsModel_->setSetting(QStringLiteral("sound"), on ? 1 : 0);
}

void App::setMusicSwitch(bool on) {
    if (settingsModel_) settingsModel_->setSetting(QStringLiteral("music"), on ? 1 : 0);
    if (on)
        bgMusic()->startMusic();
    else
        stopMusic();
}

void App::playVideo(const QString& path, std::function<void()> cbFinish, bool fadeout, bool isStream,
                    bool showControls, const QString& filepath) {
    std::function<void()> replacedCaller;
    if (auto* old = static_cast<VideoContainer*>(videoContainer_.data())) {
        // The replaced video's caller still hears of its end (a story waiting for it would
        // wait for ever otherwise), once the new video is under way.
        replacedCaller = old->takeCompletion();
        old->stopVideo();
        removeOverlay(old, true);
        videoContainer_ = nullptr;
    }
    if (!isStream &&
        (path.contains(QStringLiteral("http://")) || path.contains(QStringLiteral("https://")))) {
        isStream = true;
        showControls = true;
    }
    // The completion step knows its overlay only once it is made.
    auto self = std::make_shared<QPointer<media::VideoView>>();
    auto* view = new VideoContainer(
        [this, self, cbFinish, fadeout] {
            if (QPointer<media::VideoView> guard = *self) {
                if (videoContainer_ == guard) videoContainer_ = nullptr;
                if (fadeout) {
                    // The caller's next screen is built under the last picture, which fades away
                    // over it and no longer takes the touches meant for that screen.
                    guard->setTouchable(false);
                    anim::Juggler::main().tween(guard.data(), VideoContainer::FADE_OUT_SECONDS,
                                                {{"alpha", 0.0}}, [this, guard] {
                                                    if (guard) removeOverlay(guard.data(), true);
                                                });
                } else {
                    removeOverlay(guard.data(), true);
                }
            }
            if (cbFinish) cbFinish();
        },
        fadeout);
    *self = view;
    videoContainer_ = view;
    addOverlay(view);
    view->playVideo(path, isStream, showControls, filepath);
    if (replacedCaller) timekeeping::Clock::instance().singleShot(0, replacedCaller, this);
}
