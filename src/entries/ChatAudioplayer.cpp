/*
 * Builds a contact's voice message bubble and plays its sound. When the entry first joins the
 * stage, the buttons, slider and time labels are built with the player hidden; then the name of
 * the sound is worked out and its file is looked up, downloaded or fetched. That ends in
 * initSound(), which shows the player, or in reportMissing(), which puts a dimmed picture in its
 * place. From then on state_ decides what a drag, a page change or a pause does.
 * soundPausePosition_ links the steps: pausing, dragging and finishing write it, and
 * onPlayClicked() seeks to it.
 */
#include "entries/ChatAudioplayer.h"
#include "core/hub/SoundAndVideo.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Durations.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "entries/ChatEntryAvatar.h"
#include "entries/ContactBubbleSupport.h"
#include "entries/PlayerSideLook.h"
#include "entries/VoiceMessagePlayer.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Slider.h"
#include "story/Node.h"
#include "story/PayloadValues.h"
#include "story/UsernamesoundsModel.h"

#include <QPointer>
#include <cmath>

namespace look = playerSideLook;
using contactBubble::sx;
using contactBubble::sy;
using display::DisplayObject;

namespace {
constexpr qint64 kUpdateMs = 16; // the played time follows every frame
} // namespace

// Only the data and the listeners are set up here; the display parts wait for the stage, so the
// pointers to them are still null. A page change can already arrive in that time, which is why
// onPauseClicked() and what it calls have to cope with null buttons and a null slider.
ChatAudioplayer::ChatAudioplayer(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("audioplayer")), parentChat_(parentChat), sound_(sound),
      showArrow_(showArrow) {
    node_ = node;
    setGap(gap);
    // Both maps are filled before any build: the build in this class reads both, the subclass's
    // reads the first.
    chatTypeChapter_ = look::chapterChatType(node);
    chatType_ = look::speakerChatType(node);
    // With sound off the entry counts as initialized from the start, so show() never passes first
    // as true for it, and hide() sets its alpha to 0 even on the first call.
    initialized_ = !sound;
    audioPlayer_ = new VoiceMessagePlayer(this);
    audioPlayer_->setOnFinished([this] { onSoundComplete(); });
    if (app)
        app->sprite().addEventListener(
            Hub::CHANGE_PAGE, [this](const display::Event&) { onPauseClicked(); }, this);
    // The stage can be joined more than once. built_ keeps a second build from adding another
    // bubble; a return only restarts the timer, and only if the sound is still playing. The build
    // is called from this listener and not from the constructor, so that a subclass's override
    // runs.
    addEventListener(DisplayObject::ADDED_TO_STAGE, [this](const display::Event&) {
        if (built_) {
            // Back in the tree while it still plays: the times follow again.
            if (state_ == PlayerState::Playing && !updateTimer_.active()) startUpdates();
            return;
        }
        built_ = true;
        onAddedToStage();
    });
    // Out of the tree the times stop following; playback itself goes on to its end.
    addEventListener(DisplayObject::REMOVED_FROM_STAGE, [this](const display::Event&) {
        stopUpdates();
        contactBubble::stopFades({this});
    });
}

ChatAudioplayer::~ChatAudioplayer() {
    // A message that still plays gives the music back as it goes (not while the hub itself is
    // going, which takes its entries with it).
    if (audioPlayer_ && audioPlayer_->isPlaying() && Hub::active() && &Hub::current() == app)
        SoundAndVideo::current().musicHigher();
}

// The order matters. The avatar comes first because the name label depends on it, the bubble is
// sized after the player it has to hold, and the sound is looked up after both: setFilename() can
// reach initSound() or showPlaceholder() before it returns, and these work on the finished player.
void ChatAudioplayer::onAddedToStage() {
    setAvatar();
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter_);
    const QColor bubbleColor = viewsupport::themeColor(observation ? QStringLiteral("Chat.BubbleBeobachtung")
                                                                   : QStringLiteral("Chat.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    bubbleSprite_ = addChild(new display::Sprite());
    // The bubble lines up with the contact's text bubbles: its arrow sits right of the avatar
    // instead of under it.
    bubbleSprite_->setX((62 + 33) * sy());
    bubble_ = bubbleSprite_->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble_->setColor(bubbleColor);
    bubble_->setAlpha(bubbleAlpha);
    bubble_arrow_ =
        bubbleSprite_->addChild(look::image(QStringLiteral("bubble_arrow"), 24 * sy(), 20 * sy()));
    bubble_arrow_->setColor(bubbleColor);
    bubble_arrow_->setAlpha(bubbleAlpha);
    // With sy() at 1 the 24 wide arrow spans -22 to 2, so it overlaps the bubble's left edge by 2
    // and leaves no gap.
    bubble_arrow_->setPosition(-22 * sy(), 15 * sy());
    bubble_arrow_->setVisible(showArrow_);

    double playerTop = 0;
    // avatar_ is set only for entries with an arrow, so the others have no name and their player
    // starts at 0. With a name label 32 high and sy() at 1 the player moves down to 12 + 32 - 10 =
    // 34.
    if (avatar_) {
        name_label_ = bubbleSprite_->addChild(
            look::label(QStringLiteral("Lato-Light"), 26 * sy(), contactBubble::nameColor(chatType_), 0));
        name_label_->setAutoSize(display::TextAutoSize::Vertical);
        name_label_->setWidth(Config::getInstance()->stageWidth() / 2 + 88 * sy());
        name_label_->setPosition(CONTENT_HORIZONTAL_PADDING * sx(), 12 * sy());
        name_label_->setText(viewsupport::lang(chatType_.value(QStringLiteral("name")).toString()));
        playerTop = name_label_->y() + name_label_->height() - 10 * sy();
    }
    buildPlayer(20 * sy(), playerTop);
    setBubbleText();
    setFilename();
    dispatchReady();
}

// Tells that the entry is built, not that its sound is there: a download or a server recording may
// still be under way, and an entry whose file is missing sends it as well.
void ChatAudioplayer::dispatchReady() {
    dispatchEventWith(PICTURE_READY, false,
                      QVariantMap{{QStringLiteral("node"), QVariant::fromValue(node_)}});
}

void ChatAudioplayer::setAvatar() {
    if (!showArrow_) return;
    // The avatar's own tap stays off: a tap on it does nothing here.
    avatar_ = addChild(new ChatEntryAvatar(chatType_, chatTypeChapter_));
}

// Needs bubbleSprite_ to exist. Offsets in here count from playerSprite_, and setBubbleText() and
// setMaxLength() repeat the 88 and the half stage width that place the slider, so a change to
// either has to be made there too.
void ChatAudioplayer::buildPlayer(double x, double y) {
    playerSprite_ = bubbleSprite_->addChild(new display::Sprite());
    playerSprite_->setPosition(x, y);
    playerSprite_->setVisible(false); // until its sound is ready

    const double top = 15 * sy();
    playButton_ =
        playerSprite_->addChild(look::image(QStringLiteral("mediaplayer_play"), 68 * sy(), 70 * sy()));
    playButton_->setY(top);
    // The pictures take no touch; the larger fields added above them do. swapButtons() later shows
    // and hides each picture together with its field.
    playButton_->setTouchable(false);
    pauseButton_ =
        playerSprite_->addChild(look::image(QStringLiteral("mediaplayer_pause"), 68 * sy(), 70 * sy()));
    pauseButton_->setY(top);
    pauseButton_->setTouchable(false);
    pauseButton_->setVisible(false);
    // Larger touch fields than the buttons, drawn empty.
    playField_ = playerSprite_->addChild(look::image(QString(), 90 * sy(), 90 * sy()));
    // With sy() at 1 the button covers 0 to 68 across and 15 to 85 down, and the field -11 to 79
    // and 5 to 95, so a tap may miss the button by about 10 on each side.
    playField_->setPosition(-11 * sy(), top - 10 * sy());
    pauseField_ = playerSprite_->addChild(look::image(QString(), 90 * sy(), 90 * sy()));
    pauseField_->setPosition(-11 * sy(), top - 10 * sy());
    pauseField_->setVisible(false);
    playField_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
        const display::TouchEvent* touch = display::TouchEvent::from(event);
        // Acts as soon as the finger goes down, without waiting for it to lift.
        if (touch && touch->getTouch(playField_, display::TouchPhase::Began)) onPlayClicked();
    });
    pauseField_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
        const display::TouchEvent* touch = display::TouchEvent::from(event);
        if (touch && touch->getTouch(pauseField_, display::TouchPhase::Began)) onPauseClicked();
    });

    MyAssetManager* assets = MyAssetManager::getInstance();
    display::TexturePtr thumb = assets->getTexture(QStringLiteral("mediaplayer_slider_btn"));
    display::TexturePtr track = assets->getTexture(QStringLiteral("mediaplayer_slider_line"));
    // Marks the part that stretches, so that the ends of both pictures keep their shape at the
    // slider's length. A null texture is skipped.
    if (thumb) thumb->setScale9Grid(QRect(2, 3, 1, 6));
    if (track) track->setScale9Grid(QRect(2, 3, 1, 6));
    const double left = 88 * sy();
    const double length = Config::getInstance()->stageWidth() / 2;
    slider_ = playerSprite_->addChild(new ui::Slider(length, thumb, track));
    // The slider counts in percent of the sound, so its range holds for a sound of any length.
    slider_->setRange(0, 100);
    slider_->setValue(0);
    slider_->setTrackInteraction(ui::Slider::TrackInteraction::ToValue);
    // Centred on the buttons: with sy() at 1 they run from 15 to 85, so the slider's middle lies
    // at 50 whatever its own height.
    slider_->setPosition(left, top + 35 * sy() - slider_->height() / 2);
    // showPauseButton() opens the slider to touch, so it cannot be dragged before the first play.
    slider_->setTouchable(false);
    slider_->addEventListener(ui::Slider::BEGIN_INTERACTION,
                              [this](const display::Event&) { onSliderInteractionBeginn(); });
    slider_->addEventListener(ui::Slider::END_INTERACTION,
                              [this](const display::Event&) { onSliderInteractionEnd(); });

    const QColor timeColor = viewsupport::themeColor(QStringLiteral("ChatAudioplayer.TimeLabel"));
    timePlayed_ = playerSprite_->addChild(look::label(QStringLiteral("Lato-Light"), 24 * sy(), timeColor, 0));
    timePlayed_->setWordWrap(false);
    timePlayed_->setAutoSize(display::TextAutoSize::Horizontal);
    timePlayed_->setText(QStringLiteral("00:00"));
    timePlayed_->setPosition(left, top + 52 * sy());
    timeTotal_ = playerSprite_->addChild(look::label(QStringLiteral("Lato-Light"), 24 * sy(), timeColor, 0));
    timeTotal_->setWordWrap(false);
    timeTotal_->setAutoSize(display::TextAutoSize::Horizontal);
    timeTotal_->setText(QStringLiteral("00:00"));
    timeTotal_->setPosition(left + length - timeTotal_->width(), top + 52 * sy());
}

void ChatAudioplayer::setBubbleText() {
    // The bubble keeps the player's size while the player is still hidden.
    const double playerRight = playerSprite_->x() + 88 * sy() + Config::getInstance()->stageWidth() / 2;
    const double playerBottom = playerSprite_->y() + timePlayed_->y() + timePlayed_->height();
    // With a stage 640 wide, the player at x 20 and sy() at 1, the slider ends at 20 + 88 + 320 =
    // 428 and the bubble becomes 463 wide. The height follows from the foot of the played time,
    // the lowest part of the player, plus 20.
    bubble_->readjustSize(playerRight + 35 * sy(), playerBottom + 20 * sy());
}

// Chooses the name to load. For any kind but usernamefile it is the payload's own file name. For
// usernamefile a recording of the player's name wins; without one the payload's file name is used,
// and if that is empty too, the default name.
void ChatAudioplayer::setFilename() {
    const QString kind = story::payloadText(node_, QStringLiteral("kind"));
    const QString own = story::payloadText(node_, QStringLiteral("filename"));
    if (kind != QLatin1String("usernamefile")) {
        filename_ = own;
        loadFile();
        return;
    }
    UsernamesoundsModel& recordings = Start::current().usernamesoundsModel();
    const QString recording = recordings.getFilenameForPlayer();
    if (recording.isEmpty()) {
        filename_ = own.isEmpty() ? QStringLiteral("usernamedefaultfile") : own;
        loadFile();
        return;
    }
    // The recording that speaks the player's name comes from the game server; when it does not
    // arrive the player stays hidden (no fall-back to the node's own file at that point).
    filename_ = recording;
    language_ = Start::current().settingsModel().getLangugeString();
    // The answer can come after the entry is gone, so the callback holds a guarded pointer and
    // does nothing once it is null.
    QPointer<ChatAudioplayer> self(this);
    recordings.fetchRecording(
        UsernamesoundsModel::FOLDER_VOICE, recording, [self, recording](const QString& local) {
            if (!self) return;
            if (local.isEmpty()) {
                self->reportMissing(
                    UsernamesoundsModel::recordingPath(UsernamesoundsModel::FOLDER_VOICE, recording), false);
                return;
            }
            self->initSound(local);
        });
}

// Only a file that belongs to the background download and has not arrived yet goes through the
// progress bar. One that is not listed there, or has already arrived, is looked up directly.
void ChatAudioplayer::loadFile() {
    language_ = Start::current().settingsModel().getLangugeString();
    const BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    const QString file = filename_ + FILE_EXT;
    if (downloads.isFileInBackgroundload(file, language_) && !downloads.isFileLoaded(file, language_)) {
        prepareBackgroundload();
        return;
    }
    prepareFile();
}

// Relies on setBubbleText() having sized the bubble: at 463 wide and sy() at 1 the bar gets 423.
void ChatAudioplayer::prepareBackgroundload() {
    // Across the bubble, 20 in from each side, from half its height down.
    const double width = bubble_->width() - 40 * sy();
    QPointer<ChatAudioplayer> self(this);
    bgloader_ = new BgloadInline({filename_ + FILE_EXT}, width, language_, [self](bool success) {
        if (self) self->onBgloadFinished(success);
    });
    bubbleSprite_->addChild(bgloader_);
    bgloader_->setPosition(20 * sy(), bubble_->height() / 2);
    bgloader_->startBgload();
}

void ChatAudioplayer::onBgloadFinished(bool success) {
    Q_UNUSED(success); // the lookup tells whether the file came
    if (bgloader_) {
        BgloadInline* bar = bgloader_;
        // Cleared before prepareFile() runs, which would otherwise still find the bar that is
        // about to be removed.
        bgloader_ = nullptr;
        bar->setVisible(false);
        // Dropped on the next turn: this runs inside the bar's own report.
        viewsupport::removeOnNextTurn(bar);
    }
    prepareFile();
}

// Looks for the language variant first and then for the plain file. With filename_ hello and
// language_ en the tries are assets/sound/en/hello_en.mp3 and assets/sound/hello.mp3; with de only
// the second. The first copy found is loaded, and when there is none the report names the path
// tried last.
void ChatAudioplayer::prepareFile() {
    if (bgloader_) bgloader_->setVisible(false);
    const QString folder = QStringLiteral("assets/sound/");
    QString lastTried;
    // Names come from story content: a name that is not a plain file name finds nothing.
    if (assetFiles::isPlainName(filename_)) {
        if (language_ != QLatin1String("de") && assetFiles::isPlainName(language_)) {
            lastTried =
                folder + language_ + QLatin1Char('/') + filename_ + QLatin1Char('_') + language_ + FILE_EXT;
            const QString found = assetFiles::storedCopy(lastTried);
            if (!found.isEmpty()) {
                initSound(found);
                return;
            }
        }
        lastTried = folder + filename_ + FILE_EXT;
        const QString found = assetFiles::storedCopy(lastTried);
        if (!found.isEmpty()) {
            initSound(found);
            return;
        }
    } else {
        // Nothing is searched in this case; the path is put together only for the report.
        lastTried = folder + filename_ + FILE_EXT;
    }
    reportMissing(lastTried, false);
}

// Copies its positions from the hidden player, so buildPlayer() must have run. At most one
// placeholder is drawn, however many reports come in.
void ChatAudioplayer::showPlaceholder() {
    if (placeholder_ || !playerSprite_) return;
    placeholder_ = bubbleSprite_->addChild(new display::Sprite());
    placeholder_->setPosition(playerSprite_->x(), playerSprite_->y());
    placeholder_->setTouchable(false);
    placeholder_->setAlpha(0.3);
    display::Image* icon =
        placeholder_->addChild(look::image(QStringLiteral("mediaplayer_play"), 68 * sy(), 70 * sy()));
    icon->setY(playButton_->y());
    display::Image* line = placeholder_->addChild(
        look::nineSlice(QStringLiteral("mediaplayer_slider_line"), QRectF(2, 3, 1, 6)));
    line->readjustSize(Config::getInstance()->stageWidth() / 2, 12 * sy());
    // The line is 12 high, so 35 down less 6 puts its middle level with the middle of the button.
    line->setPosition(slider_->x(), playButton_->y() + 35 * sy() - 6 * sy());
}

// damaged changes only the wording of the log line: true for a file that was found but could not
// be loaded, false for one that was not there.
void ChatAudioplayer::reportMissing(const QString& path, bool damaged) {
    state_ = PlayerState::Preparing;
    if (playerSprite_) playerSprite_->setVisible(false);
    showPlaceholder();
    contactBubble::reportOnce(path, (damaged ? QStringLiteral("ChatAudioplayer file cannot be played: ")
                                             : QStringLiteral("ChatAudioplayer file is missing: ")) +
                                        path);
}

// Expects the path of a file that has been found, and shows the player only once the load has
// worked; after a failure soundFile_ is not set. The length is turned into seconds, 59600 ms into
// 59.6, before setMaxLength() writes it.
void ChatAudioplayer::initSound(const QString& path) {
    if (!audioPlayer_->load(path)) {
        reportMissing(path, true);
        return;
    }
    soundFile_ = path;
    soundLength_ = audioPlayer_->durationMs() / 1000.0;
    setMaxLength();
    state_ = PlayerState::Ready;
    if (playerSprite_) playerSprite_->setVisible(true);
}

QString ChatAudioplayer::formatTime(double seconds, bool rounded) {
    return durations::minutesSeconds(seconds, rounded ? durations::WholeSeconds::Rounded
                                                      : durations::WholeSeconds::Cut);
}

void ChatAudioplayer::setMaxLength() {
    if (!timeTotal_) return;
    // Rounded as a whole, so that 59.6 s reads 01:00 and never 00:60.
    timeTotal_->setText(formatTime(soundLength_, true));
    // Placed after the text is set, because the width changes with it; the label then ends where
    // the slider ends.
    timeTotal_->setX(88 * sy() + Config::getInstance()->stageWidth() / 2 - timeTotal_->width());
}

QString ChatAudioplayer::playedTimeText() const {
    return timePlayed_ ? timePlayed_->text() : QString();
}
QString ChatAudioplayer::totalTimeText() const {
    return timeTotal_ ? timeTotal_->text() : QString();
}
double ChatAudioplayer::sliderValue() const {
    return slider_ ? slider_->value() : 0;
}

// Starts, resumes and also finishes a drag. Playback begins at soundPausePosition_, which is 0 for
// a new or finished sound, the stopping place after a pause and the chosen place after a drag.
// Without a loaded sound it returns before the music is touched.
void ChatAudioplayer::onPlayClicked() {
    if (!audioPlayer_->isLoaded()) return;
    if (app) SoundAndVideo::current().musicLower();
    audioPlayer_->seek(soundPausePosition_);
    audioPlayer_->play();
    hasPlayed_ = true;
    state_ = PlayerState::Playing;
    startUpdates();
    showPauseButton();
}

// Serves the pause field and each page change, so it can run in any state. Only a playing or
// seeking entry records a position. While seeking, the sound is already paused, and the position
// kept is where it stopped, not where the slider was dragged to.
void ChatAudioplayer::onPauseClicked() {
    stopUpdates();
    if (state_ == PlayerState::Playing || state_ == PlayerState::Seeking) {
        if (state_ == PlayerState::Playing) audioPlayer_->pause();
        soundPausePosition_ = audioPlayer_->positionMs();
        state_ = PlayerState::Paused;
    }
    // An entry that has never been played leaves the music alone when the page changes.
    if (hasPlayed_ && app) SoundAndVideo::current().musicHigher();
    showPlayButton();
}

void ChatAudioplayer::onSliderInteractionBeginn() {
    if (state_ != PlayerState::Playing) return;
    audioPlayer_->pause();
    // Otherwise the next onUpdateTimes() would pull the slider back to the sound's position during
    // the drag.
    stopUpdates();
    state_ = PlayerState::Seeking; // the music stays silent
}

void ChatAudioplayer::onSliderInteractionEnd() {
    // A drag that a page change has interrupted ends nowhere.
    if (state_ != PlayerState::Seeking) return;
    // The slider's percent becomes a place in the sound: 25 in a sound of 40000 ms gives 10000 ms,
    // which onPlayClicked() then seeks to.
    soundPausePosition_ = qint64(std::llround(audioPlayer_->durationMs() * slider_->value() / 100.0));
    onPlayClicked();
}

void ChatAudioplayer::onUpdateTimes() {
    const qint64 position = audioPlayer_->positionMs();
    if (timePlayed_) timePlayed_->setText(formatTime(position / 1000.0, false));
    // Rounded to whole percent: 12700 ms of 40000 ms is 31.75 and sets the slider to 32. The test
    // on the length avoids a division by zero.
    if (slider_ && audioPlayer_->durationMs() > 0)
        slider_->setValue(std::round(double(position) / double(audioPlayer_->durationMs()) * 100.0));
}

void ChatAudioplayer::onSoundComplete() {
    // One last update so that the times stand at the end; they keep these values until the next
    // play, which starts from the beginning.
    if (updateTimer_.active()) {
        if (timePlayed_) timePlayed_->setText(formatTime(soundLength_, false));
        if (slider_) slider_->setValue(100);
    }
    soundPausePosition_ = 0;
    // Stopped only after the test above, which asks whether the timer was still running.
    stopUpdates();
    state_ = PlayerState::Ready;
    if (app) SoundAndVideo::current().musicHigher();
    showPlayButton();
}

void ChatAudioplayer::startUpdates() {
    updateTimer_.start(
        kUpdateMs, [this] { onUpdateTimes(); }, true);
}

void ChatAudioplayer::stopUpdates() {
    updateTimer_.stop();
}

void ChatAudioplayer::swapButtons(display::Image* showButton, display::Image* showField,
                                  display::Image* hideButton, display::Image* hideField) {
    // Before the build the buttons are null, and a page change that arrives then ends here.
    if (!showButton || showButton->visible()) return;
    for (anim::AnimHandle& fade : buttonFades_)
        fade.reset();
    showButton->setVisible(true);
    showField->setVisible(true);
    showButton->setAlpha(0);
    anim::Juggler& juggler = anim::Juggler::main();
    buttonFades_[0] = {juggler, juggler.tween(showButton, 0.3, {{"alpha", 1.0}})};
    hideField->setVisible(false); // a touch goes to the shown button's field at once
    // The old picture is hidden only when its fade has ended, so that it fades out while the new
    // one fades in.
    buttonFades_[1] = {juggler, juggler.tween(hideButton, 0.3, {{"alpha", 0.0}},
                                              [hideButton] { hideButton->setVisible(false); })};
}

void ChatAudioplayer::showPauseButton() {
    swapButtons(pauseButton_, pauseField_, playButton_, playField_);
    if (slider_) slider_->setTouchable(true);
}

void ChatAudioplayer::showPlayButton() {
    swapButtons(playButton_, playField_, pauseButton_, pauseField_);
    // onSliderInteractionBeginn() acts only while the sound plays, so a slider left open here
    // could be dragged without moving the sound.
    if (slider_) slider_->setTouchable(false);
}

void ChatAudioplayer::show() {
    setStatus(STATUS_SHOWN);
    setVisible(true);
    // Visible since the build: the first show is the one after the list has hidden the entry.
    const bool first = !initialized_ && wasHidden_;
    if (first) initialized_ = true;
    contactBubble::showParts({this}, parentChat_, first, sound_);
}

void ChatAudioplayer::hide() {
    setStatus(STATUS_HIDDEN);
    wasHidden_ = true;
    // Until initialized_ is set the alpha is left as it is, and only the visibility changes.
    if (initialized_) setAlpha(0);
    setVisible(false); // playback goes on
}
