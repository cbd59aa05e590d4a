#pragma once
// The phone call overlay: one object for the whole start (App::startPhoneCall makes it on first
// use), which rings with the caller's picture and name, connects (accepted by the player, or by
// itself 2.5 s into an outgoing call), counts the call's length while its recording or video
// plays, and hangs up. Every way a call ends (decline, hang up, the recording's or video's end,
// a player error, a missing file) goes through hide(), which acts once per call: the callback
// runs at the hang-up and "phonecallIsFinished" {node} follows once the overlay has faded out.
#include "core/MainView.h"
#include "platform/time/Clock.h"
#include "story/Node.h"

#include <functional>

namespace display {
class Image;
class TextField;
class Sprite;
} // namespace display
namespace media {
class SoundChannel;
class MusicPlayer;
} // namespace media
class BgloadInline;

class PhoneCall : public MainView {
public:
    static inline const QString PHONECALL_FINISHED = QStringLiteral("phonecallIsFinished");
    static inline const QString FILEEXT_VIDEO = QStringLiteral(".mp4");
    static inline const QString FILEEXT_AUDIO = QStringLiteral(".mp3");
    static constexpr qint64 CONNECT_DELAY_MS = 2500;
    static constexpr qint64 FLOWTEST_HANGUP_MS = 200;
    static constexpr double FADE_IN_SECONDS = 0.4;
    static constexpr double HANGUP_WAIT_SECONDS = 0.7;
    static constexpr double FADE_OUT_SECONDS = 0.4;

    PhoneCall();
    ~PhoneCall() override;

    // Takes the call record (a story node, or a record holding only nodePayload) and the
    // callback of the hang-up; prepares the call, or first the download of its file.
    void setNode(const Node& node, std::function<void(const Node&)> cb = {});
    void show();
    // Hangs up; a call that has already hung up ignores it.
    void hide();
    void dispose() override;

    const Node& node() const { return node_; }
    // The status line's counter text for a number of seconds ("00:01", "10:00", "100:00").
    static QString counterText(double seconds);

    // For the views' tests: the parts of the overlay.
    display::TextField* callerLine() const { return callerLine_; }
    display::TextField* statusLine() const { return statusLine_; }
    display::Sprite* declineButton() const { return decline_; }
    display::Sprite* acceptButton() const { return accept_; }
    display::Sprite* hangupButton() const { return hangup_; }
    display::Image* picture() const { return picture_; }
    bool isConnected() const { return connected_; }
    bool isHungUp() const { return hungUp_; }
    QString playingFile() const;
    QString ringingFile() const;

private:
    void build();
    void prepareBackgroundload();
    void prepareCall();
    void setupAvatar();
    void playCalling();
    void removeCalling();
    void onConfirmTouch();
    void onStartAusgehendCall();
    void startCounter();
    void onCounterUpdate();
    void playCallFile();
    void startUsernamesound();
    void playSoundFile(const QString& name);
    // Plays the call's recording; its end (or a player error) hangs up.
    void playRecording(const QString& file);
    void startFlowtestHangup();
    void removeCallFile();
    void showFinished();
    void hideFinished(quint64 call);
    void setButtonActive(display::Sprite* button, bool on);
    bool isOutgoing() const;

    Node node_;
    std::function<void(const Node&)> cb_;
    QString kind_, avatar_, callerName_, filename_, language_;
    bool video_ = false;
    double counter_ = 0;
    quint64 callId_ = 0; // tells the timers and fades of one call from those of the next
    bool prepared_ = false, connected_ = false, hungUp_ = false;
    bool awaitingFinish_ = false; // shown, and its end not yet dispatched
    timekeeping::Timer counterTimer_, connectTimer_, flowTimer_;

    bool built_ = false;
    display::Sprite* content_ = nullptr;
    display::TextField* callerLine_ = nullptr;
    display::TextField* typeLine_ = nullptr;
    display::TextField* statusLine_ = nullptr;
    display::Image* picture_ = nullptr;
    display::Sprite* decline_ = nullptr;
    display::Sprite* accept_ = nullptr;
    display::Sprite* hangup_ = nullptr;
    BgloadInline* bgload_ = nullptr;
    media::SoundChannel* callAudio_ = nullptr;
    media::MusicPlayer* ring_ = nullptr;
};
