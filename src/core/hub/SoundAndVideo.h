#pragma once
// The hub's service of sound, music, video and the story's effects: sounds, the music's level, videos, filter
// effects, particles, calls, voice messages. The hub (app/App.h) implements it; a room reaches it as
// SoundAndVideo::current() and includes this header alone, so it can ask the hub nothing else and a change
// of another service rebuilds nothing of it. Only forward declarations here.
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

namespace display {
class DisplayObject;
} // namespace display

class BgMusic;
struct Node;

class SoundAndVideo {
public:
    // The hub as this service; asking when there is none stops the process, as Hub::current().
    static SoundAndVideo& current();
    // The hub as this service, or null when there is none.
    static SoundAndVideo* active();

    virtual void playSound(const QString& name) = 0;
    virtual bool isMusicActive() const = 0;
    virtual BgMusic* bgMusic() = 0;
    virtual void musicLower() = 0;
    virtual void musicHigher() = 0;
    virtual void setMusicSwitch(bool on) = 0;
    virtual void playVideo(const QString& path, std::function<void()> cbFinish = {}, bool fadeout = false,
                           bool isStream = false, bool showControls = false,
                           const QString& filepath = QString()) = 0;
    // The file of a named video in a language (the language's own cut first); the shipped copy wins
    // over the one in storage; "" when there is none.
    static QString resolveVideoFile(const QString& name, const QString& language,
                                    const QString& filepath = QString());
    virtual void playFiltereffect(const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual void playParticleAnimation(const QString& name, double x = 0, double y = 0, double scale = 1,
                                       double duration = -1) = 0;
    virtual void startPhoneCall(const Node& node, std::function<void(const Node&)> cb = {}) = 0;
    virtual display::DisplayObject* activePhoneCall() const = 0;
    // A call overlay going away: the hub forgets it if it is the one it shows.
    virtual void forgetPhoneCall(const display::DisplayObject* call) = 0;
    virtual void startAudioplayer(const Node& node) = 0;

    SoundAndVideo(const SoundAndVideo&) = delete;
    SoundAndVideo& operator=(const SoundAndVideo&) = delete;

protected:
    SoundAndVideo() = default;
    virtual ~SoundAndVideo() = default;
};
