#pragma once
// A contact's voice message: a bubble with a play and a pause button, a seek slider and the
// played and total times. The sound is the payload's file in the player's language where a
// variant exists (or, for kind "usernamefile", the game server's recording of the player's first
// name). While it plays the background music is silent; any page change pauses it. A missing or
// damaged file leaves the bubble without its player, logged once, and the chat goes on.
#include "entries/ChatEntry.h"
#include "platform/anim/AnimHandle.h"
#include "platform/time/Clock.h"

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
namespace ui {
class Slider;
}
class BgloadInline;
class ChatEntryAvatar;
class VoiceMessagePlayer;

class ChatAudioplayer : public ChatEntry {
public:
    static inline const QString FILE_EXT = QStringLiteral(".mp3");
    // Dispatched on the entry once it is built, data {node}: the chat page waits for it on live
    // voice messages that arrive as pictures.
    static inline const QString PICTURE_READY = QStringLiteral("pictureIsReady");

    enum class PlayerState { Preparing, Ready, Playing, Seeking, Paused };

    ChatAudioplayer(ChatHost* parentChat, Node* node, bool sound = true, bool showArrow = true,
                    double gap = 0);
    ~ChatAudioplayer() override;
    void show() override;
    void hide() override;
    // The flag of the contract always reads false here.
    bool inactiveEntry() const override { return false; }
    void setInactiveEntry(bool) override {}
    QVariantMap getChatType() const override { return chatType; }
    bool arrowShown() const override { return showArrow_; }

    PlayerState playerState() const { return state_; }
    // The played and total times as shown ("mm:ss").
    QString playedTimeText() const;
    QString totalTimeText() const;
    double sliderValue() const;
    // "mm:ss" of a number of seconds: cut for the played time, rounded for the total.
    static QString formatTime(double seconds, bool rounded);

    // Touch and slider steps, also run by the chat page's "pageChange".
    void onPlayClicked();
    void onPauseClicked();
    void onSliderInteractionBeginn();
    void onSliderInteractionEnd();
    void onUpdateTimes();
    void onSoundComplete();

    QVariantMap chatTypeChapter;
    QVariantMap chatType;
    bool initialized = false;
    QString filename;
    QString language;
    QString soundFile;             // the file found by the lookup; empty while none is
    double soundLength = 0;        // s
    qint64 soundPausePosition = 0; // ms; where the next play starts

    display::Sprite* bubbleSprite = nullptr;
    display::Image* bubble = nullptr;
    display::Image* bubble_arrow = nullptr;
    ChatEntryAvatar* avatar = nullptr;
    display::TextField* name_label = nullptr;
    display::Sprite* playerSprite = nullptr;
    display::Image* playButton = nullptr;
    display::Image* pauseButton = nullptr;
    display::Image* playField = nullptr;
    display::Image* pauseField = nullptr;
    ui::Slider* slider = nullptr;
    display::TextField* timePlayed = nullptr;
    display::TextField* timeTotal = nullptr;
    // Shown in the player's place when the sound is missing or damaged: a dimmed, untouchable
    // player, so the bubble reads as a voice message that cannot be played.
    display::Sprite* placeholder = nullptr;
    BgloadInline* bgloader = nullptr;
    VoiceMessagePlayer* audioPlayer = nullptr;

protected:
    // The build when the entry joins the display tree; the player's own side draws it anew.
    virtual void onAddedToStage();
    // The player (buttons, fields, slider, times) into the bubble group at x, y.
    void buildPlayer(double x, double y);
    void setAvatar();
    // Sizes the bubble to the player.
    void setBubbleText();
    void setFilename();
    void loadFile();
    // The download bar in the bubble while the file is still to come.
    void prepareBackgroundload();
    void onBgloadFinished(bool success);
    void prepareFile();
    void initSound(const QString& path);
    void setMaxLength();
    void showPlayButton();
    void showPauseButton();
    void swapButtons(display::Image* showButton, display::Image* showField, display::Image* hideButton,
                     display::Image* hideField);
    void reportMissing(const QString& path, bool damaged);
    void showPlaceholder();
    void dispatchReady();

    ChatHost* parentChat_ = nullptr;
    bool sound_ = true;
    bool showArrow_ = true;
    bool built_ = false;
    bool wasHidden_ = false;
    bool hasPlayed_ = false;
    PlayerState state_ = PlayerState::Preparing;
    timekeeping::Timer updateTimer_;
    anim::AnimHandle buttonFades_[2];

private:
    void startUpdates();
    void stopUpdates();
};
