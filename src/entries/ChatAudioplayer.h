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
    QVariantMap getChatType() const override { return chatType_; }
    bool arrowShown() const override { return showArrow_; }

    PlayerState playerState() const { return state_; }
    // The played and total times as shown ("mm:ss").
    QString playedTimeText() const;
    QString totalTimeText() const;
    double sliderValue() const;
    // "mm:ss" of a number of seconds: cut for the played time, rounded for the total.
    static QString formatTime(double seconds, bool rounded);

    const QString& filename() const { return filename_; }
    const QString& language() const { return language_; }
    const QString& soundFile() const { return soundFile_; } // empty while none is found
    qint64 soundPausePosition() const { return soundPausePosition_; }
    display::Sprite* bubbleSprite() const { return bubbleSprite_; }
    display::Image* bubble() const { return bubble_; }
    display::Image* bubble_arrow() const { return bubble_arrow_; }
    ChatEntryAvatar* avatar() const { return avatar_; }
    display::TextField* name_label() const { return name_label_; }
    display::Sprite* playerSprite() const { return playerSprite_; }
    display::Image* playButton() const { return playButton_; }
    display::Image* pauseButton() const { return pauseButton_; }
    display::Image* playField() const { return playField_; }
    display::Image* pauseField() const { return pauseField_; }
    ui::Slider* slider() const { return slider_; }
    display::Sprite* placeholder() const { return placeholder_; }
    VoiceMessagePlayer* audioPlayer() const { return audioPlayer_; }

    // Touch and slider steps, also run by the chat page's "pageChange".
    void onPlayClicked();
    void onPauseClicked();
    void onSliderInteractionBeginn();
    void onSliderInteractionEnd();
    void onUpdateTimes();
    void onSoundComplete();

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

    QVariantMap chatTypeChapter_;
    QVariantMap chatType_;
    bool initialized_ = false;
    QString filename_;
    QString language_;
    QString soundFile_;             // the file found by the lookup; empty while none is
    double soundLength_ = 0;        // s
    qint64 soundPausePosition_ = 0; // ms; where the next play starts

    display::Sprite* bubbleSprite_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::Image* bubble_arrow_ = nullptr;
    ChatEntryAvatar* avatar_ = nullptr;
    display::TextField* name_label_ = nullptr;
    display::Sprite* playerSprite_ = nullptr;
    display::Image* playButton_ = nullptr;
    display::Image* pauseButton_ = nullptr;
    display::Image* playField_ = nullptr;
    display::Image* pauseField_ = nullptr;
    ui::Slider* slider_ = nullptr;
    display::TextField* timePlayed_ = nullptr;
    display::TextField* timeTotal_ = nullptr;
    // Shown in the player's place when the sound is missing or damaged: a dimmed, untouchable
    // player, so the bubble reads as a voice message that cannot be played.
    display::Sprite* placeholder_ = nullptr;
    BgloadInline* bgloader_ = nullptr;
    VoiceMessagePlayer* audioPlayer_ = nullptr;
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
