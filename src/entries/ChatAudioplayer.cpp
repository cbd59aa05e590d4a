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

ChatAudioplayer::ChatAudioplayer(ChatHost* parentChat, Node* node, bool sound, bool showArrow, double gap)
    : ChatEntry(QStringLiteral("audioplayer")), parentChat_(parentChat), sound_(sound),
      showArrow_(showArrow) {
    this->node = node;
    this->gap = gap;
    chatTypeChapter = look::chapterChatType(node);
    chatType = look::speakerChatType(node);
    initialized = !sound;
    audioPlayer = new VoiceMessagePlayer(this);
    audioPlayer->onFinished = [this] { onSoundComplete(); };
    if (app)
        app->sprite().addEventListener(
            Hub::CHANGE_PAGE, [this](const display::Event&) { onPauseClicked(); }, this);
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
    if (audioPlayer && audioPlayer->isPlaying() && Hub::active() && &Hub::current() == app)
        SoundAndVideo::current().musicHigher();
}

void ChatAudioplayer::onAddedToStage() {
    setAvatar();
    const bool observation = contactBubble::isBeobachtung(chatTypeChapter);
    const QColor bubbleColor = viewsupport::themeColor(observation ? QStringLiteral("Chat.BubbleBeobachtung")
                                                                   : QStringLiteral("Chat.Bubble"));
    const double bubbleAlpha = viewsupport::themeNumber(QStringLiteral("Chat.BubbleAlpha"));
    bubbleSprite = addChild(new display::Sprite());
    // The bubble lines up with the contact's text bubbles: its arrow sits right of the avatar
    // instead of under it.
    bubbleSprite->setX((62 + 33) * sy());
    bubble = bubbleSprite->addChild(look::nineSlice(QStringLiteral("message_bg"), QRectF(25, 25, 133, 87)));
    bubble->setColor(bubbleColor);
    bubble->setAlpha(bubbleAlpha);
    bubble_arrow = bubbleSprite->addChild(look::image(QStringLiteral("bubble_arrow"), 24 * sy(), 20 * sy()));
    bubble_arrow->setColor(bubbleColor);
    bubble_arrow->setAlpha(bubbleAlpha);
    bubble_arrow->setPosition(-22 * sy(), 15 * sy());
    bubble_arrow->setVisible(showArrow_);

    double playerTop = 0;
    if (avatar) {
        name_label = bubbleSprite->addChild(
            look::label(QStringLiteral("Lato-Light"), 26 * sy(), contactBubble::nameColor(chatType), 0));
        name_label->setAutoSize(display::TextAutoSize::Vertical);
        name_label->setWidth(Config::getInstance()->stageWidth() / 2 + 88 * sy());
        name_label->setPosition(CONTENT_HORIZONTAL_PADDING * sx(), 12 * sy());
        name_label->setText(viewsupport::lang(chatType.value(QStringLiteral("name")).toString()));
        playerTop = name_label->y() + name_label->height() - 10 * sy();
    }
    buildPlayer(20 * sy(), playerTop);
    setBubbleText();
    setFilename();
    dispatchReady();
}

void ChatAudioplayer::dispatchReady() {
    dispatchEventWith(PICTURE_READY, false, QVariantMap{{QStringLiteral("node"), QVariant::fromValue(node)}});
}

void ChatAudioplayer::setAvatar() {
    if (!showArrow_) return;
    // The avatar's own tap stays off: a tap on it does nothing here.
    avatar = addChild(new ChatEntryAvatar(chatType, chatTypeChapter));
}

void ChatAudioplayer::buildPlayer(double x, double y) {
    playerSprite = bubbleSprite->addChild(new display::Sprite());
    playerSprite->setPosition(x, y);
    playerSprite->setVisible(false); // until its sound is ready

    const double top = 15 * sy();
    playButton =
        playerSprite->addChild(look::image(QStringLiteral("mediaplayer_play"), 68 * sy(), 70 * sy()));
    playButton->setY(top);
    playButton->setTouchable(false);
    pauseButton =
        playerSprite->addChild(look::image(QStringLiteral("mediaplayer_pause"), 68 * sy(), 70 * sy()));
    pauseButton->setY(top);
    pauseButton->setTouchable(false);
    pauseButton->setVisible(false);
    // Larger touch fields than the buttons, drawn empty.
    playField = playerSprite->addChild(look::image(QString(), 90 * sy(), 90 * sy()));
    playField->setPosition(-11 * sy(), top - 10 * sy());
    pauseField = playerSprite->addChild(look::image(QString(), 90 * sy(), 90 * sy()));
    pauseField->setPosition(-11 * sy(), top - 10 * sy());
    pauseField->setVisible(false);
    playField->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
        const display::TouchEvent* touch = display::TouchEvent::from(event);
        if (touch && touch->getTouch(playField, display::TouchPhase::Began)) onPlayClicked();
    });
    pauseField->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& event) {
        const display::TouchEvent* touch = display::TouchEvent::from(event);
        if (touch && touch->getTouch(pauseField, display::TouchPhase::Began)) onPauseClicked();
    });

    MyAssetManager* assets = MyAssetManager::getInstance();
    display::TexturePtr thumb = assets->getTexture(QStringLiteral("mediaplayer_slider_btn"));
    display::TexturePtr track = assets->getTexture(QStringLiteral("mediaplayer_slider_line"));
    if (thumb) thumb->setScale9Grid(QRect(2, 3, 1, 6));
    if (track) track->setScale9Grid(QRect(2, 3, 1, 6));
    const double left = 88 * sy();
    const double length = Config::getInstance()->stageWidth() / 2;
    slider = playerSprite->addChild(new ui::Slider(length, thumb, track));
    slider->setRange(0, 100);
    slider->setValue(0);
    slider->setTrackInteraction(ui::Slider::TrackInteraction::ToValue);
    slider->setPosition(left, top + 35 * sy() - slider->height() / 2);
    slider->setTouchable(false);
    slider->addEventListener(ui::Slider::BEGIN_INTERACTION,
                             [this](const display::Event&) { onSliderInteractionBeginn(); });
    slider->addEventListener(ui::Slider::END_INTERACTION,
                             [this](const display::Event&) { onSliderInteractionEnd(); });

    const QColor timeColor = viewsupport::themeColor(QStringLiteral("ChatAudioplayer.TimeLabel"));
    timePlayed = playerSprite->addChild(look::label(QStringLiteral("Lato-Light"), 24 * sy(), timeColor, 0));
    timePlayed->setWordWrap(false);
    timePlayed->setAutoSize(display::TextAutoSize::Horizontal);
    timePlayed->setText(QStringLiteral("00:00"));
    timePlayed->setPosition(left, top + 52 * sy());
    timeTotal = playerSprite->addChild(look::label(QStringLiteral("Lato-Light"), 24 * sy(), timeColor, 0));
    timeTotal->setWordWrap(false);
    timeTotal->setAutoSize(display::TextAutoSize::Horizontal);
    timeTotal->setText(QStringLiteral("00:00"));
    timeTotal->setPosition(left + length - timeTotal->width(), top + 52 * sy());
}

void ChatAudioplayer::setBubbleText() {
    // The bubble keeps the player's size while the player is still hidden.
    const double playerRight = playerSprite->x() + 88 * sy() + Config::getInstance()->stageWidth() / 2;
    const double playerBottom = playerSprite->y() + timePlayed->y() + timePlayed->height();
    bubble->readjustSize(playerRight + 35 * sy(), playerBottom + 20 * sy());
}

void ChatAudioplayer::setFilename() {
    const QString kind = story::payloadText(node, QStringLiteral("kind"));
    const QString own = story::payloadText(node, QStringLiteral("filename"));
    if (kind != QLatin1String("usernamefile")) {
        filename = own;
        loadFile();
        return;
    }
    UsernamesoundsModel& recordings = Start::current().usernamesoundsModel();
    const QString recording = recordings.getFilenameForPlayer();
    if (recording.isEmpty()) {
        filename = own.isEmpty() ? QStringLiteral("usernamedefaultfile") : own;
        loadFile();
        return;
    }
    // The recording that speaks the player's name comes from the game server; when it does not
    // arrive the player stays hidden (no fall-back to the node's own file at that point).
    filename = recording;
    language = Start::current().settingsModel().getLangugeString();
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

void ChatAudioplayer::loadFile() {
    language = Start::current().settingsModel().getLangugeString();
    const BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    const QString file = filename + FILE_EXT;
    if (downloads.isFileInBackgroundload(file, language) && !downloads.isFileLoaded(file, language)) {
        prepareBackgroundload();
        return;
    }
    prepareFile();
}

void ChatAudioplayer::prepareBackgroundload() {
    // Across the bubble, 20 in from each side, from half its height down.
    const double width = bubble->width() - 40 * sy();
    QPointer<ChatAudioplayer> self(this);
    bgloader = new BgloadInline({filename + FILE_EXT}, width, language, [self](bool success) {
        if (self) self->onBgloadFinished(success);
    });
    bubbleSprite->addChild(bgloader);
    bgloader->setPosition(20 * sy(), bubble->height() / 2);
    bgloader->startBgload();
}

void ChatAudioplayer::onBgloadFinished(bool success) {
    Q_UNUSED(success); // the lookup tells whether the file came
    if (bgloader) {
        BgloadInline* bar = bgloader;
        bgloader = nullptr;
        bar->setVisible(false);
        // Dropped on the next turn: this runs inside the bar's own report.
        timekeeping::Clock::instance().singleShot(
            0, [bar] { bar->removeFromParent(true); }, this);
    }
    prepareFile();
}

void ChatAudioplayer::prepareFile() {
    if (bgloader) bgloader->setVisible(false);
    const QString folder = QStringLiteral("assets/sound/");
    QString lastTried;
    // Names come from story content: a name that is not a plain file name finds nothing.
    if (assetFiles::isPlainName(filename)) {
        if (language != QLatin1String("de") && assetFiles::isPlainName(language)) {
            lastTried =
                folder + language + QLatin1Char('/') + filename + QLatin1Char('_') + language + FILE_EXT;
            const QString found = assetFiles::storedCopy(lastTried);
            if (!found.isEmpty()) {
                initSound(found);
                return;
            }
        }
        lastTried = folder + filename + FILE_EXT;
        const QString found = assetFiles::storedCopy(lastTried);
        if (!found.isEmpty()) {
            initSound(found);
            return;
        }
    } else {
        lastTried = folder + filename + FILE_EXT;
    }
    reportMissing(lastTried, false);
}

void ChatAudioplayer::showPlaceholder() {
    if (placeholder || !playerSprite) return;
    placeholder = bubbleSprite->addChild(new display::Sprite());
    placeholder->setPosition(playerSprite->x(), playerSprite->y());
    placeholder->setTouchable(false);
    placeholder->setAlpha(0.3);
    display::Image* icon =
        placeholder->addChild(look::image(QStringLiteral("mediaplayer_play"), 68 * sy(), 70 * sy()));
    icon->setY(playButton->y());
    display::Image* line =
        placeholder->addChild(look::nineSlice(QStringLiteral("mediaplayer_slider_line"), QRectF(2, 3, 1, 6)));
    line->readjustSize(Config::getInstance()->stageWidth() / 2, 12 * sy());
    line->setPosition(slider->x(), playButton->y() + 35 * sy() - 6 * sy());
}

void ChatAudioplayer::reportMissing(const QString& path, bool damaged) {
    state_ = PlayerState::Preparing;
    if (playerSprite) playerSprite->setVisible(false);
    showPlaceholder();
    contactBubble::reportOnce(path, (damaged ? QStringLiteral("ChatAudioplayer file cannot be played: ")
                                             : QStringLiteral("ChatAudioplayer file is missing: ")) +
                                        path);
}

void ChatAudioplayer::initSound(const QString& path) {
    if (!audioPlayer->load(path)) {
        reportMissing(path, true);
        return;
    }
    soundFile = path;
    soundLength = audioPlayer->durationMs() / 1000.0;
    setMaxLength();
    state_ = PlayerState::Ready;
    if (playerSprite) playerSprite->setVisible(true);
}

QString ChatAudioplayer::formatTime(double seconds, bool rounded) {
    return durations::minutesSeconds(seconds, rounded ? durations::WholeSeconds::Rounded
                                                      : durations::WholeSeconds::Cut);
}

void ChatAudioplayer::setMaxLength() {
    if (!timeTotal) return;
    // Rounded as a whole, so that 59.6 s reads 01:00 and never 00:60.
    timeTotal->setText(formatTime(soundLength, true));
    timeTotal->setX(88 * sy() + Config::getInstance()->stageWidth() / 2 - timeTotal->width());
}

QString ChatAudioplayer::playedTimeText() const {
    return timePlayed ? timePlayed->text() : QString();
}
QString ChatAudioplayer::totalTimeText() const {
    return timeTotal ? timeTotal->text() : QString();
}
double ChatAudioplayer::sliderValue() const {
    return slider ? slider->value() : 0;
}

void ChatAudioplayer::onPlayClicked() {
    if (!audioPlayer->isLoaded()) return;
    if (app) SoundAndVideo::current().musicLower();
    audioPlayer->seek(soundPausePosition);
    audioPlayer->play();
    hasPlayed_ = true;
    state_ = PlayerState::Playing;
    startUpdates();
    showPauseButton();
}

void ChatAudioplayer::onPauseClicked() {
    stopUpdates();
    if (state_ == PlayerState::Playing || state_ == PlayerState::Seeking) {
        if (state_ == PlayerState::Playing) audioPlayer->pause();
        soundPausePosition = audioPlayer->positionMs();
        state_ = PlayerState::Paused;
    }
    if (hasPlayed_ && app) SoundAndVideo::current().musicHigher();
    showPlayButton();
}

void ChatAudioplayer::onSliderInteractionBeginn() {
    if (state_ != PlayerState::Playing) return;
    audioPlayer->pause();
    stopUpdates();
    state_ = PlayerState::Seeking; // the music stays silent
}

void ChatAudioplayer::onSliderInteractionEnd() {
    // A drag that a page change has interrupted ends nowhere.
    if (state_ != PlayerState::Seeking) return;
    soundPausePosition = qint64(std::llround(audioPlayer->durationMs() * slider->value() / 100.0));
    onPlayClicked();
}

void ChatAudioplayer::onUpdateTimes() {
    const qint64 position = audioPlayer->positionMs();
    if (timePlayed) timePlayed->setText(formatTime(position / 1000.0, false));
    if (slider && audioPlayer->durationMs() > 0)
        slider->setValue(std::round(double(position) / double(audioPlayer->durationMs()) * 100.0));
}

void ChatAudioplayer::onSoundComplete() {
    // One last update so that the times stand at the end; they keep these values until the next
    // play, which starts from the beginning.
    if (updateTimer_.active()) {
        if (timePlayed) timePlayed->setText(formatTime(soundLength, false));
        if (slider) slider->setValue(100);
    }
    soundPausePosition = 0;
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
    if (!showButton || showButton->visible()) return;
    for (anim::AnimHandle& fade : buttonFades_)
        fade.reset();
    showButton->setVisible(true);
    showField->setVisible(true);
    showButton->setAlpha(0);
    anim::Juggler& juggler = anim::Juggler::main();
    buttonFades_[0] = {juggler, juggler.tween(showButton, 0.3, {{"alpha", 1.0}})};
    hideField->setVisible(false); // a touch goes to the shown button's field at once
    buttonFades_[1] = {juggler, juggler.tween(hideButton, 0.3, {{"alpha", 0.0}},
                                              [hideButton] { hideButton->setVisible(false); })};
}

void ChatAudioplayer::showPauseButton() {
    swapButtons(pauseButton, pauseField, playButton, playField);
    if (slider) slider->setTouchable(true);
}

void ChatAudioplayer::showPlayButton() {
    swapButtons(playButton, playField, pauseButton, pauseField);
    if (slider) slider->setTouchable(false);
}

void ChatAudioplayer::show() {
    setStatus(STATUS_SHOWN);
    setVisible(true);
    // Visible since the build: the first show is the one after the list has hidden the entry.
    const bool first = !initialized && wasHidden_;
    if (first) initialized = true;
    contactBubble::showParts({this}, parentChat_, first, sound_);
}

void ChatAudioplayer::hide() {
    setStatus(STATUS_HIDDEN);
    wasHidden_ = true;
    if (initialized) setAlpha(0);
    setVisible(false); // playback goes on
}
