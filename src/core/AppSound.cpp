// The hub's sound effects, background music and full-screen video, and the gates they ask.
#include "core/App.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "data/AppServices.h"
#include "data/SettingsModel.h"
#include "platform/Trace.h"
#include "platform/device/Storage.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundPool.h"
#include "platform/media/VideoView.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
constexpr int SOUND_PLAYERS = 7;
constexpr double MUSIC_MAX_VOLUME = 0.7;
// Half a minute from silence to MUSIC_MAX_VOLUME.
constexpr qint64 MUSIC_FADE_IN_MS = 30000;
constexpr qint64 FLOW_TEST_VIDEO_MS = 2000;

} // namespace

bool App::isSoundActive() const {
    if (adIsPlaying || !appActive) return false;
    // Only a stage that exists and has stopped silences the sounds; with no stage yet this gate
    // lets them through.
    if (const display::Stage* s = stage(); s && !s->isRunning()) return false;
    // No volume monitor on this system: the device never counts as muted.
    return settingsModel && settingsModel->getSettingInt(QStringLiteral("sound")) == 1;
}

// The same gates as for sounds with the "music" setting instead, except that a playing advert is
// not asked about here.
bool App::isMusicActive() const {
    if (!appActive) return false;
    if (const display::Stage* s = stage(); s && !s->isRunning()) return false;
    return settingsModel && settingsModel->getSettingInt(QStringLiteral("music")) == 1;
}

void App::playSound(const QString& name) {
    // The name becomes part of a file path below, so anything with a slash or ".." is refused.
    if (!isSoundActive() || !assetFiles::isPlainName(name)) return;
    QString path = assets->getSound(name);
    if (path.isEmpty())
        path = assetFiles::shipped(QStringLiteral("assets/sound/") + name + QStringLiteral(".mp3"));
    if (path.isEmpty()) return; // a missing sound plays nothing and reports nothing
    if (!audioPlayers) audioPlayers = new media::SoundPool(SOUND_PLAYERS, this);
    audioPlayers->play(path);
}

// Built on first use and owned by the hub. It starts at volume 0, so a track begins silent until
// startMusic() fades it in.
media::MusicPlayer* App::bgMusic() {
    if (!_bgMusic) {
        _bgMusic = new media::MusicPlayer();
        _bgMusic->setParent(this);
        _bgMusic->setVolume(0);
    }
    return _bgMusic;
}

void App::startMusic() {
    if (!isMusicActive()) return;
    const QString track =
        settingsModel ? settingsModel->getSettingString(QStringLiteral("bgsound")) : QString();
    // The setting can hold the word "null" as text; that counts as no track, like an empty value.
    if (track.isEmpty() || track == QStringLiteral("null") || !assetFiles::isPlainName(track)) return;
    media::MusicPlayer* music = bgMusic();
    // Already at full volume with no fade running: without this return, each further call would
    // drop the music to silence and fade it in again.
    if (music->isPlaying() && music->volume() == MUSIC_MAX_VOLUME && !music->isFading()) return;
    music->setVolume(0);
    music->fadeTo(MUSIC_MAX_VOLUME, MUSIC_FADE_IN_MS);
    if (music->isPlaying()) return; // a lowered track keeps its place and only fades in again
    // Downloaded tracks live in storage; the shipped loop is the fallback.
    const QString relative = QStringLiteral("assets/sound/") + track + QStringLiteral(".mp3");
    QString file = assetFiles::stored(relative);
    if (file.isEmpty()) file = assetFiles::shipped(relative);
    bgMusicFile_ = track;
    if (!file.isEmpty()) music->play(file, true);
}

// Reads the member rather than bgMusic(), so that stopping never builds a player just to stop it.
void App::stopMusic() {
    if (_bgMusic && _bgMusic->isPlaying()) _bgMusic->stop();
}

// Only the volume drops and the track runs on, so musicHigher() brings it back at once where it
// has got to.
void App::musicLower() {
    if (_bgMusic) _bgMusic->setVolume(0);
}

void App::musicHigher() {
    if (_bgMusic) _bgMusic->setVolume(MUSIC_MAX_VOLUME);
}

void App::setSoundSwitch(bool on) {
    if (settingsModel) settingsModel->setSetting(QStringLiteral("sound"), on ? 1 : 0);
}

void App::setMusicSwitch(bool on) {
    // Stored before startMusic() runs, because that call reads this same setting through
    // isMusicActive() and would otherwise return early.
    if (settingsModel) settingsModel->setSetting(QStringLiteral("music"), on ? 1 : 0);
    if (on)
        startMusic();
    else
        stopMusic();
}

// Tries the language's own file before the base one, each in both places. "intro" in "en" gives
// assets/video/en/intro_en.mp4, then assets/video/intro.mp4. A stored English version therefore
// still wins over a shipped base version. Empty when neither exists.
QString App::resolveVideoFile(const QString& name, const QString& language, const QString& filepath) {
    if (name.isEmpty() || name.contains(QStringLiteral(".."))) return QString();
    QString folder = filepath.isEmpty() ? QStringLiteral("assets/video/") : filepath;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QFileInfo info(name);
    // Cuts at the last dot and drops a folder in the name: "a.b.mp4" gives "a.b" and "mp4". A name
    // without an ending is taken as mp4.
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QStringLiteral("mp4") : info.suffix();
    QStringList candidates;
    // German is the base language, so its files carry no suffix and have no folder of their own.
    if (language != QStringLiteral("de"))
        candidates << folder + language + QLatin1Char('/') + base + QLatin1Char('_') + language +
                          QLatin1Char('.') + ext;
    candidates << folder + base + QLatin1Char('.') + ext;
    for (const QString& candidate : candidates) {
        // The shipped copy wins over the one in storage.
        if (const QString shipped = assetFiles::shipped(candidate); !shipped.isEmpty()) return shipped;
        if (const QString stored = assetFiles::stored(candidate); !stored.isEmpty()) return stored;
    }
    return QString();
}

// Shows one video at a time as an overlay. Whatever ends it, be it the player, a tap, the flow
// test's timer or a missing source, goes through the view's onEnded, which cleans up and then
// calls cbFinish.
void App::playVideo(const QString& path, std::function<void()> cbFinish, bool /*fadeout*/, bool isStream,
                    bool showControls, const QString& filepath) {
    if (videoContainer) {
        // Replaced: its caller is never called back.
        videoContainer->onEnded = nullptr;
        // The handler has to be gone before this call, since stop() is also how a tap or a timer
        // ends a video and reaches cbFinish.
        videoContainer->stop();
        removeOverlay(videoContainer.data(), true);
        videoContainer = nullptr;
    }
    // A web address is always a stream, whatever the caller passed, and gets the controls so that
    // a tap can leave it.
    if (!isStream &&
        (path.contains(QStringLiteral("http://")) || path.contains(QStringLiteral("https://")))) {
        isStream = true;
        showControls = true;
    }
    const QString language = settingsModel ? settingsModel->getLangugeString() : config->device_lang();
    QUrl source;
    if (isStream) {
        QString address = path;
        // The first language token is filled in: "clip_langtoken.mp4" becomes "clip_en.mp4" for
        // "en".
        if (const qsizetype at = address.indexOf(QStringLiteral("_langtoken.")); at >= 0)
            address.replace(at, QStringLiteral("_langtoken.").size(),
                            QStringLiteral("_") + language + QStringLiteral("."));
        // A refused address leaves source empty, so the call takes the path for nothing playable
        // below and the caller still goes on.
        if (isSafeLink(address))
            source = QUrl(address);
        else
            platform::trace(QStringLiteral("error"), QStringLiteral("playVideo"),
                            QJsonObject{{QStringLiteral("message"), QStringLiteral("refused stream")}});
    } else if (const QString file = resolveVideoFile(path, language, filepath); !file.isEmpty()) {
        source = QUrl::fromLocalFile(file);
    }

    auto* view = new media::VideoView(config->stageWidth, config->stageHeight);
    view->setName(QStringLiteral("videoContainer"));
    videoContainer = view;
    // The view can be deleted before a tap, a timer or the end handler runs, so they hold this
    // guard instead of the bare pointer.
    QPointer<media::VideoView> guard(view);
    view->onEnded = [this, guard, cbFinish](media::VideoView::EndReason) {
        // The view is cleared and its overlay removed before cbFinish runs. A callback that starts
        // the next video thus finds no old one to replace.
        musicHigher();
        if (guard) {
            // Another video may have taken the place by now; its pointer must stay.
            if (videoContainer == guard) videoContainer = nullptr;
            removeOverlay(guard.data(), true);
        }
        if (cbFinish) cbFinish();
    };
    if (showControls) {
        // The desktop player has no controls of its own: a tap leaves the video.
        view->addEventListener(display::TouchEvent::TOUCH, [guard](const display::Event& event) {
            const display::TouchEvent* touch = display::TouchEvent::from(event);
            if (guard && touch && touch->getTouch(guard.data(), display::TouchPhase::Ended)) guard->stop();
        });
    }
    addOverlay(view);
    if (source.isEmpty()) {
        // Nothing playable: the caller goes on, on the next turn rather than inside this call.
        timekeeping::Clock::instance().singleShot(
            0,
            [guard] {
                if (guard) guard->stop();
            },
            view);
        return;
    }
    // In a flow test the video is cut short 2000 ms after it starts playing, so that time spent
    // loading does not count.
    if (AppServices::ablauftestActive()) {
        view->onStarted = [guard] {
            timekeeping::Clock::instance().singleShot(
                FLOW_TEST_VIDEO_MS,
                [guard] {
                    if (guard) guard->stop();
                },
                guard.data());
        };
    }
    // Lowered only once there is something to play; onEnded raises it again.
    musicLower();
    view->play(source);
}
