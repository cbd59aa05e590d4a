#pragma once
// A video on the display tree: a black backdrop of the given size with the latest decoded frame
// drawn over it, fitted inside and centred. The decoder runs in Qt Multimedia (GStreamer); its
// frames reach the main thread through a queued connection and become the texture of an image.
//
// The view reports its end once, with the reason: played through, failed, not started within
// the start timeout (on the game's clock), or stopped. Sound is attached only when the machine
// has an audio device; without one the video still plays through and ends.
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QImage>
#include <QUrl>
#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace display {
class Image;
class Quad;
} // namespace display

namespace media {

class VideoView : public display::Sprite {
public:
    enum class EndReason { Completed, Failed, TimedOut, Stopped };
    static constexpr qint64 START_TIMEOUT_MS = 5000;
    // How long after its end the freed memory of a video's pipeline is handed back once more.
    static constexpr qint64 RELEASE_SETTLE_MS = 1000;

    VideoView(double width, double height);
    ~VideoView() override;

    // Starts source (a local file or a web address) from its beginning.
    void play(const QUrl& source);
    // Virtual: an overlay built on the view adds what its game needs (the music, for one).
    virtual void pause();
    virtual void resume();
    // Ends playback (also one never started); reports Stopped unless the end was reported already.
    void stop();
    bool isPlaying() const;
    bool hasStarted() const { return started_; }
    bool hasEnded() const { return ended_; }
    QUrl source() const { return source_; }
    // Whether a media pipeline is held: from play until the end.
    bool holdsPlayer() const { return player_ != nullptr; }
    void setStartTimeout(qint64 ms) { startTimeoutMs_ = ms; }
    void setBackdropVisible(bool on);
    int framesShown() const { return framesShown_; }
    QImage lastFrame() const { return lastFrame_; }
    // While playing: the player's position and the media's length in ms (0 when unknown).
    qint64 position() const;
    qint64 duration() const;

    // Called once when the first frame (or, for a file without picture, playback) has begun.
    void setOnStarted(std::function<void()> onStarted) { onStarted_ = std::move(onStarted); }
    // Called once when playback is over, whatever ended it.
    void setOnEnded(std::function<void(EndReason)> onEnded) { onEnded_ = std::move(onEnded); }

    void dispose() override;

private:
    std::function<void()> onStarted_;
    std::function<void(EndReason)> onEnded_;
    void showFrame(const QVideoFrame& frame);
    void markStarted();
    void end(EndReason reason);
    void endLater(EndReason reason);
    void release();
    void layoutFrame();

    double w_, h_;
    display::Quad* backdrop_ = nullptr;
    display::Image* picture_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QVideoSink* sink_ = nullptr;
    QUrl source_;
    QImage lastFrame_;
    int framesShown_ = 0;
    bool started_ = false;
    bool ended_ = false;
    qint64 startTimeoutMs_ = START_TIMEOUT_MS;
    timekeeping::Timer startTimer_;
};

} // namespace media
