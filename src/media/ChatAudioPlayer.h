#pragma once
// The audio message overlay: a collected voice or sound file replayed full screen in a bubble
// with play and pause, a position slider and the current and total time over a background.
// The hub keeps one (App::startAudioplayer) and hands it each file with setNode; closing it
// announces "phonecallIsFinished" with {node} on the overlay itself.
//
// Qt Multimedia is this game's native player: the file is played from application storage (a
// shipped file is copied there first), the player stays open when the file ends and raises the
// music to full volume then. Without an audio device the clip still runs on the game's clock.
#include "core/MainView.h"
#include "platform/anim/AnimHandle.h"
#include "story/Node.h"

#include <QPointer>

namespace display {
class Image;
class Sprite;
class TextField;
} // namespace display
namespace media {
class AudioClip;
}
namespace ui {
class Slider;
}
class BgloadInline;
class PageContent;

class ChatAudioPlayer : public MainView {
public:
    static inline const QString DEFAULT_BG = QStringLiteral("trans");
    static inline const QString FILE_EXT = QStringLiteral(".mp3");
    static inline const QString PHONECALL_FINISHED = QStringLiteral("phonecallIsFinished");

    ChatAudioPlayer();

    void setNode(const Node& node);
    // Fades in over 0.4 s, then plays.
    void show();
    // Pauses, fades out over 0.4 s, announces "phonecallIsFinished" and turns invisible.
    void hide();
    // Lays the bubble around the player group.
    void setBubbleText();
    void onPlayClicked();
    void onPauseClicked();
    // The per-frame step while playing: time label and slider.
    void updatePosition();

    // "mm:ss" of whole seconds (more minute digits past 99).
    static QString timeText(double seconds);

    const Node& node() const { return node_; }
    QString fileName() const { return filename_; }
    // The file found for the current node (empty while none was found).
    QString playingFile() const { return file_; }
    double length() const { return length_; }
    double soundPausePosition() const { return soundPausePosition_; }
    bool isPlaying() const;
    bool controlsShown() const;
    bool placeholderShown() const;
    display::Sprite* playerGroup() const { return group_; }
    display::Image* playButton() const { return playBtn_; }
    display::Image* pauseButton() const { return pauseBtn_; }
    display::DisplayObject* closeField() const { return closeField_; }
    ui::Slider* slider() const { return slider_; }
    display::TextField* currentTimeLabel() const { return currentTime_; }
    display::TextField* totalTimeLabel() const { return totalTime_; }
    display::Image* bubble() const { return bubble_; }
    BgloadInline* inlineDownload() const { return bgload_; }

    void dispose() override;

private:
    void build();
    void reset();
    void loadFile();
    void findFile();
    void fileLoaded();
    void onCompleted();
    void swapButtons(bool playing);
    void startFrames();
    void stopFrames();
    void onSliderDown();
    void onSliderUp();
    void layoutGroup();

    Node node_;
    QString basename_, filename_, language_, file_;
    double length_ = 0;             // seconds
    double soundPausePosition_ = 0; // seconds; 0 = the start
    bool playWanted_ = false;       // show() asked to play before the file was in
    bool hiding_ = false;
    anim::AnimHandle fade_;
    media::AudioClip* clip_ = nullptr;

    display::Image* backdrop_ = nullptr;
    PageContent* background_ = nullptr;
    display::Image* bubble_ = nullptr;
    display::Sprite* group_ = nullptr;
    display::Image* playBtn_ = nullptr;
    display::Image* pauseBtn_ = nullptr;
    ui::Slider* slider_ = nullptr;
    display::TextField* currentTime_ = nullptr;
    display::TextField* totalTime_ = nullptr;
    display::Image* placeholder_ = nullptr;
    display::Image* closeBtn_ = nullptr;
    display::DisplayObject* closeField_ = nullptr;
    BgloadInline* bgload_ = nullptr;
    bool framesOn_ = false;
};
