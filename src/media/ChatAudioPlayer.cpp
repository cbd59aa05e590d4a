/*
 * Plays the sound of a chat node on a screen over the chat, with play and pause buttons, slider
 * and time labels. setNode clears the old state, lays out the bubble and looks for the file,
 * behind a download bar if it is still due; show fades the screen in and then asks to play. When
 * the file arrives after that, playWanted_ holds the wish until fileLoaded. Since reset clears the
 * wish, setNode comes before show. hide fades out and sends PHONECALL_FINISHED with the node.
 */
#include "media/ChatAudioPlayer.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/SoundAndVideo.h"

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Durations.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "frame/HitArea.h"
#include "frame/PageContent.h"
#include "frame/ViewSupport.h"
#include "media/BgloadInline.h"
#include "media/PlayerFiles.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/media/AudioClip.h"
#include "platform/ui/Slider.h"

#include <cmath>

using namespace viewsupport;

namespace {
double sy() {
    return scaleY();
}

// Null when the event is no touch event, hence the first test; a touch counts when it ends on the
// target, not when it begins.
bool endedOn(const display::Event& event, display::DisplayObject* target) {
    const display::TouchEvent* touch = display::TouchEvent::from(event);
    return touch && touch->getTouch(target, display::TouchPhase::Ended);
}
} // namespace

ChatAudioPlayer::ChatAudioPlayer() {
    setName(QStringLiteral("ChatAudioPlayer"));
    clip_ = new media::AudioClip();
    clip_->setParent(this);
    clip_->setOnCompleted([this] { onCompleted(); });
    build();
    setVisible(false);
    // Off the stage nothing runs on per frame.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        stopFrames();
        clip_->pause();
    });
}

// Children added later lie over earlier ones, so the order here is the layering: backdrop, named
// background, bubble, controls and, on top of these, the field that closes the screen.
void ChatAudioPlayer::build() {
    const double w = stageWidth(), h = stageHeight();
    // The default ground: the dimmed screen over the chat; a named background lies over it.
    backdrop_ = addChild(image(DEFAULT_BG));
    backdrop_->readjustSize(w, h);
    backdrop_->setColor(QColor(0x0b, 0x0d, 0x12));
    backdrop_->setAlpha(0.92);
    background_ = addChild(new PageContent());

    bubble_ = addChild(image(QStringLiteral("message_bg")));
    bubble_->setScale9Grid(QRectF(25, 25, 25, 25));
    bubble_->setColor(themeColor(QStringLiteral("Chat.BubbleBeobachtung")));
    bubble_->setAlpha(0.8);
    bubble_->setTouchable(false);

    group_ = addChild(new display::Sprite());
    playBtn_ = group_->addChild(image(QStringLiteral("mediaplayer_play")));
    pauseBtn_ = group_->addChild(image(QStringLiteral("mediaplayer_pause")));
    // Both buttons share one place and size; swapButtons shows one of them by fading the pair
    // against each other.
    for (display::Image* btn : {playBtn_, pauseBtn_}) {
        btn->readjustSize(38 * sy(), 40 * sy());
        btn->setPosition(10 * sy(), 25 * sy());
    }
    playBtn_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        // During the cross-fade both images are partly visible. The 0.5 limit lets just the more
        // visible one act, so one tap cannot play and pause together.
        if (endedOn(e, playBtn_) && playBtn_->alpha() > 0.5) onPlayClicked();
    });
    pauseBtn_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        if (endedOn(e, pauseBtn_) && pauseBtn_->alpha() > 0.5) onPauseClicked();
    });

    MyAssetManager* assets = MyAssetManager::getInstance();
    slider_ =
        group_->addChild(new ui::Slider(w / 2, assets->getTexture(QStringLiteral("mediaplayer_slider_btn")),
                                        assets->getTexture(QStringLiteral("mediaplayer_slider_line"))));
    if (auto* track = dynamic_cast<display::Image*>(slider_->track()))
        track->setScale9Grid(QRectF(2, 3, 1, 6));
    // The slider counts in percent; onSliderUp and updatePosition convert from and to seconds.
    slider_->setRange(0, 100);
    slider_->setPosition(playBtn_->x() + playBtn_->width() + 20 * sy(), 20 * sy());
    slider_->addEventListener(ui::Slider::BEGIN_INTERACTION,
                              [this](const display::Event&) { onSliderDown(); });
    slider_->addEventListener(ui::Slider::END_INTERACTION, [this](const display::Event&) { onSliderUp(); });

    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = 24 * sy();
    format.color = themeColor(QStringLiteral("Chat.BubbleLabel"));
    format.hAlign = display::HAlign::Left;
    format.vAlign = display::VAlign::Top;
    const double labelY = playBtn_->y() + playBtn_->height() + 9 * sy();
    currentTime_ =
        group_->addChild(new display::TextField(w / 4, 32 * sy(), QStringLiteral("00:00"), format));
    currentTime_->setPosition(slider_->x(), labelY);
    format.hAlign = display::HAlign::Right;
    totalTime_ = group_->addChild(new display::TextField(w / 4, 32 * sy(), QStringLiteral("00:00"), format));
    // Ends flush with the slider. With a stage 640 wide the slider is 320 and the label 160 wide,
    // so it starts 160 to the right of the slider's left end.
    totalTime_->setPosition(slider_->x() + w / 2 - w / 4, labelY);
    for (display::TextField* label : {currentTime_, totalTime_})
        label->setTouchable(false);

    // Shown instead of the controls when the file cannot be played.
    placeholder_ = addChild(image(QStringLiteral("mediaplayer_broken")));
    placeholder_->readjustSize(64 * sy(), 64 * sy());
    placeholder_->setTouchable(false);
    placeholder_->setVisible(false);

    closeBtn_ = addChild(image(QStringLiteral("backbtn-shadow")));
    closeBtn_->readjustSize(45 * sy(), 45 * sy());
    closeBtn_->setPosition(20 * sy(), 50 * sy());
    closeBtn_->setTouchable(false);
    // The arrow is 45 units wide and takes no touches itself; this larger field of 145 by 100
    // around it does.
    closeField_ = addChild(new HitArea(145 * sy(), 100 * sy()));
    closeField_->setPosition(0, 50 * sy());
    closeField_->addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) {
        if (endedOn(e, closeField_)) hide();
    });
    // Comes last because reset uses the parts without testing them for null.
    reset();
}

// Brings the player back to the state without a file. It also runs at each setNode, so whatever
// belongs to one node has to be cleared here.
void ChatAudioPlayer::reset() {
    stopFrames();
    // From here until the next successful load the clip counts as not loaded, so onPlayClicked
    // just notes the wish.
    clip_->unload();
    file_.clear();
    length_ = 0;
    soundPausePosition_ = 0;
    playWanted_ = false;
    currentTime_->setText(timeText(0));
    totalTime_->setText(timeText(0));
    slider_->setValue(0);
    group_->setVisible(false);
    placeholder_->setVisible(false);
    swapButtons(false);
    // swapButtons has just started two fades of 0.3 s. They are removed and the end values set
    // directly, so a new node begins with the play button fully shown.
    anim::Juggler::main().removeTweens(playBtn_);
    anim::Juggler::main().removeTweens(pauseBtn_);
    playBtn_->setAlpha(1);
    pauseBtn_->setAlpha(0);
    slider_->setTouchable(false);
    if (bgload_) {
        // A bar left from the previous node must go, or its end would start a file search on
        // behalf of the new one.
        bgload_->removeFromParent(true);
        bgload_ = nullptr;
    }
}

void ChatAudioPlayer::setNode(const Node& node) {
    reset();
    node_ = node;
    const QJsonObject payload = node.nodePayload;
    QString filename = payload.value(QStringLiteral("filename")).toString();
    // The extension is taken out and put back below, so a payload may name the file with or
    // without it. The bare name is kept because the language suffix goes between name and
    // extension.
    if (const qsizetype at = filename.indexOf(FILE_EXT); at >= 0) filename.remove(at, FILE_EXT.size());
    basename_ = filename;
    filename_ = basename_ + FILE_EXT;
    language_ = viewsupport::language();

    const QString bg = payload.value(QStringLiteral("background")).toString();
    // No name, the text "null" and the default ground all mean that the backdrop alone is shown.
    if (!bg.isEmpty() && bg != QStringLiteral("null") && bg != DEFAULT_BG) {
        background_->setVisible(true);
        background_->setBg(bg, false, true);
    } else {
        background_->setVisible(false);
    }
    // Has to run before loadFile, which takes the download bar's width from the bubble.
    layoutGroup();
    loadFile();
}

// Measures the controls in their own coordinates and uses the right and bottom edges, not width
// and height, so the offset of the first button counts too. Controls reaching to 420 on a stage
// 640 wide start at 320 - 210 = 110.
void ChatAudioPlayer::layoutGroup() {
    const double w = stageWidth(), h = stageHeight();
    const QRectF bounds = group_->getBounds(group_);
    const double gw = bounds.right(), gh = bounds.bottom();
    const bool bottom =
        node_.nodePayload.value(QStringLiteral("position")).toString() == QStringLiteral("bottom");
    if (bottom) {
        group_->setPosition(w / 2 - gw / 2, h - 30 * sy() - Config::getInstance()->getSafeSpace() - gh);
    } else {
        // Without "bottom" the middle of the controls lies at 40 percent of the height: 1000 high
        // with controls of 100 gives 400 - 50 = 350.
        group_->setPosition(w / 2 - gw / 2, h * 0.4 - gh / 2);
    }
    setBubbleText();
}

// Fits the bubble around the controls and centres the placeholder and the download bar on it; no
// text is set. It is called again whenever a bar is added or a file is loaded.
void ChatAudioPlayer::setBubbleText() {
    const QRectF bounds = group_->getBounds(group_);
    const double gw = bounds.right(), gh = bounds.bottom();
    // Whole pixels, so the slices of the bubble meet without a seam.
    const double bw = std::round(gw + 35 * sy()), bh = std::round(gh + 25 * sy());
    bubble_->readjustSize(bw, bh);
    const double cx = group_->x() + gw / 2;
    const bool bottom =
        node_.nodePayload.value(QStringLiteral("position")).toString() == QStringLiteral("bottom");
    // At the bottom the bubble ends 5 units below the controls; elsewhere its middle lies 5 units
    // above theirs.
    if (bottom)
        bubble_->setPosition(std::round(cx - bw / 2), std::round(group_->y() + gh + 5 * sy() - bh));
    else
        bubble_->setPosition(std::round(cx - bw / 2), std::round(group_->y() + gh / 2 - 5 * sy() - bh / 2));
    placeholder_->setPosition(bubble_->x() + (bw - placeholder_->width()) / 2,
                              bubble_->y() + (bh - placeholder_->height()) / 2);
    if (bgload_) bgload_->setPosition(bubble_->x() + (bw - bgload_->width()) / 2, bubble_->y() + bh / 2);
}

// A file that is still due gets a download bar first. Both ways end in findFile, which decides by
// what is stored and not by how the download went.
void ChatAudioPlayer::loadFile() {
    if (playerFiles::isPendingDownload(filename_, language_)) {
        group_->setVisible(false);
        bgload_ = addChild(
            new BgloadInline(QStringList{filename_}, bubble_->width() - 40 * sy(), language_, [this](bool) {
                if (bgload_) {
                    bgload_->setVisible(false);
                    bgload_->removeFromParent(true);
                    // Cleared because setBubbleText, which runs again once the file is loaded,
                    // uses the bar whenever the pointer is set.
                    bgload_ = nullptr;
                }
                findFile();
            }));
        setBubbleText();
        // Comes last: with nothing due the callback runs inside this call and removes the bar, so
        // bgload_ must not be used afterwards.
        bgload_->startBgload();
        return;
    }
    findFile();
}

// Looks for the copy in the player's language first, then for the plain file. For "hello" and
// language "en" these are assets/sound/en/hello_en and assets/sound/hello, each with the
// extension; German uses just the second. A name that isPlainName rejects is never looked up and
// counts as missing.
void ChatAudioPlayer::findFile() {
    const QString plain = QStringLiteral("assets/sound/") + filename_;
    QString file;
    if (assetFiles::isPlainName(basename_)) {
        if (language_ != QStringLiteral("de"))
            file = assetFiles::storedCopy(QStringLiteral("assets/sound/") + language_ + QLatin1Char('/') +
                                          basename_ + QLatin1Char('_') + language_ + FILE_EXT);
        if (file.isEmpty()) file = assetFiles::storedCopy(plain);
    }
    if (file.isEmpty()) {
        // Nothing to play: the bubble stays without controls, the back arrow still closes.
        if (Hub::active() && FlowTestHooks::current().ablauftestActive())
            FlowTestHooks::current().dispatchAblauftestUpdate(
                {{QStringLiteral("kind"), QStringLiteral("log")},
                 {QStringLiteral("message"), QStringLiteral("ChatAudioplayer file is missing: ") + plain}});
        return;
    }
    // The file is there but cannot be loaded: unlike a missing one, this shows the placeholder and
    // is reported. The controls stay hidden in both cases, since reset hid them.
    if (!clip_->load(file)) {
        placeholder_->setVisible(true);
        playerFiles::reportDamaged(QStringLiteral("ChatAudioplayer"), filename_);
        return;
    }
    file_ = file;
    fileLoaded();
}

void ChatAudioPlayer::fileLoaded() {
    // The clip counts in milliseconds, the player in seconds. 83600 ms become 83.6, and the label
    // gets the rounded 84.
    length_ = clip_->duration() / 1000.0;
    totalTime_->setText(timeText(std::round(length_)));
    setBubbleText();
    group_->setVisible(true);
    // Makes up for a play request that came while the file was still downloading.
    if (playWanted_) onPlayClicked();
}

void ChatAudioPlayer::show() {
    // Cleared here too, so that hide() works again if the screen is shown during a fade-out.
    hiding_ = false;
    setVisible(true);
    setAlpha(0);
    anim::Juggler& juggler = anim::Juggler::main();
    // The sound is asked for when the fade-in is complete, not at the call.
    fade_ = {juggler, juggler.tween(this, 0.4, {{QStringLiteral("alpha"), 1}}, [this] { onPlayClicked(); })};
}

void ChatAudioPlayer::hide() {
    // A second tap during the fade-out must not start another one, which would send the finished
    // event twice.
    if (hiding_ || !visible()) return;
    hiding_ = true;
    onPauseClicked();
    // Without this, a file that arrives after the screen was closed would start to play unseen.
    playWanted_ = false;
    anim::Juggler& juggler = anim::Juggler::main();
    const anim::AnimId fade = juggler.tween(this, 0.4, {{QStringLiteral("alpha"), 0}}, [this] {
        hiding_ = false;
        const QVariantMap data{
            {QStringLiteral("node"),
             QVariantMap{{QStringLiteral("id"), node_.id},
                         {QStringLiteral("type"), node_.typeName()},
                         {QStringLiteral("nodePayload"), node_.nodePayload.toVariantMap()}}}};
        setVisible(false);
        // Sent last, when the screen is already hidden and hiding_ cleared, so a listener may show
        // the player again right away.
        dispatchEventWith(PHONECALL_FINISHED, false, data);
    });
    fade_ = {juggler, fade};
}

// Shared by the play button, the end of the fade-in, the slider's release and fileLoaded. Calls
// while the clip plays change nothing.
void ChatAudioPlayer::onPlayClicked() {
    if (!clip_->isLoaded()) {
        playWanted_ = true; // plays as soon as the file is in
        return;
    }
    playWanted_ = false;
    if (clip_->isPlaying()) return;
    // Resumes at the stored place, converted back to milliseconds: 12.345 s give 12345. After
    // reset or a completed run the place is 0, the beginning.
    clip_->play(std::llround(soundPausePosition_ * 1000));
    startFrames();
    swapButtons(true);
}

void ChatAudioPlayer::onPauseClicked() {
    stopFrames();
    // With the clip at rest the stored place is left alone, so closing a paused player does not
    // overwrite it.
    if (!clip_->isPlaying()) return;
    clip_->pause();
    soundPausePosition_ = clip_->position() / 1000.0;
    swapButtons(false);
}

void ChatAudioPlayer::onCompleted() {
    // The next tap on play begins at the start again.
    soundPausePosition_ = 0;
    if (Hub::active()) SoundAndVideo::current().musicHigher();
    // One last update by hand, because the frame listener that does it during play is removed
    // next.
    updatePosition();
    stopFrames();
    swapButtons(false);
}

// Pauses the clip without swapping the buttons or storing the place, since the release sets a new
// place and plays on from there.
void ChatAudioPlayer::onSliderDown() {
    stopFrames();
    if (clip_->isPlaying()) clip_->pause();
}

void ChatAudioPlayer::onSliderUp() {
    // Percent to seconds: the slider at 25 in a sound of 80 s gives 20 s.
    soundPausePosition_ = slider_->value() / 100.0 * length_;
    onPlayClicked();
}

void ChatAudioPlayer::updatePosition() {
    const double position = clip_->position() / 1000.0;
    currentTime_->setText(timeText(position));
    const double full = clip_->duration() / 1000.0;
    // A duration of 0 would divide by zero. During a drag the handle belongs to the finger.
    // Otherwise 20 s of 80 s put it at 25, in whole percent.
    if (full > 0 && !slider_->isDragging()) slider_->setValue(std::round(position / full * 100));
}

void ChatAudioPlayer::startFrames() {
    // The flag keeps it at one listener, however often play is asked for.
    if (framesOn_) return;
    framesOn_ = true;
    addEventListener(ENTER_FRAME, [this](const display::Event&) { updatePosition(); });
}

void ChatAudioPlayer::stopFrames() {
    if (!framesOn_) return;
    framesOn_ = false;
    // Removes all ENTER_FRAME listeners of this view, so any other frame listener added to it
    // would go as well.
    removeEventListeners(ENTER_FRAME);
}

// Touch switches at once, while the images take 0.3 s to fade.
void ChatAudioPlayer::swapButtons(bool playing) {
    anim::Juggler& juggler = anim::Juggler::main();
    display::Image* in = playing ? pauseBtn_ : playBtn_;
    display::Image* out = playing ? playBtn_ : pauseBtn_;
    // Fades still running from a quick change before are removed, or two tweens would pull the
    // same alpha in opposite directions.
    juggler.removeTweens(in);
    juggler.removeTweens(out);
    juggler.tween(in, 0.3, {{QStringLiteral("alpha"), 1}});
    juggler.tween(out, 0.3, {{QStringLiteral("alpha"), 0}});
    in->setTouchable(true);
    out->setTouchable(false);
    // The slider moves the file only while it plays.
    slider_->setTouchable(playing);
}

bool ChatAudioPlayer::isPlaying() const {
    return clip_->isPlaying();
}

bool ChatAudioPlayer::controlsShown() const {
    return group_->visible();
}

bool ChatAudioPlayer::placeholderShown() const {
    return placeholder_->visible();
}

QString ChatAudioPlayer::timeText(double seconds) {
    return durations::minutesSeconds(seconds);
}

void ChatAudioPlayer::dispose() {
    stopFrames();
    fade_.reset();
    // The callback goes before the clip is unloaded, so no completion can reach a view that is
    // being taken down.
    clip_->setOnCompleted(nullptr);
    clip_->unload();
    MainView::dispose();
}
