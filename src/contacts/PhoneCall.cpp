/*
 * Runs the phone call screen from ringing to hang-up. setNode reads the call record and either
 * waits for the file's download or goes straight to prepareCall, which rings and fills in the
 * face; show then fades the overlay in. Accepting, or the connect timer of an outgoing call,
 * starts the counter and the recording or video. hide ends the call in two steps: the callback at
 * once, the finished event after the fade-out. callId_ goes up with each setNode and dispose, and
 * delayed callbacks compare it with the number they captured, so those left from an earlier call
 * do nothing.
 */
#include "contacts/PhoneCall.h"
#include "core/Start.h"
#include "core/hub/FlowTestHooks.h"
#include "core/hub/Navigation.h"
#include "core/hub/SoundAndVideo.h"

#include "contacts/CallSupport.h"
#include "core/Config.h"
#include "core/Durations.h"
#include "core/MyAssetManager.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "platform/Trace.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/media/MusicPlayer.h"
#include "platform/media/SoundChannel.h"
#include "platform/time/Clock.h"
#include "story/PayloadValues.h"
#include "story/UsernamesoundsModel.h"

#include <QPointer>

namespace {

// One of the three button groups: the round picture with its label below.
display::Sprite* buttonGroup(const QString& texture, const QString& text, double fontSize, double sY) {
    auto* group = new display::Sprite();
    display::Image* img = callsupport::image(texture, 206 * sY, 172 * sY);
    group->addChild(img);
    display::TextField* label =
        callsupport::label(text, QStringLiteral("Lato-Regular"), fontSize, Qt::white, 206 * sY);
    // The label hangs 6 units below the picture: under a picture 172 units high it starts at 178,
    // before scaling.
    label->setY(img->height() + 6 * sY);
    // The label is part of the button: a touch on it answers as one on the picture.
    label->setTouchable(true);
    group->addChild(label);
    return group;
}

} // namespace

// The overlay starts invisible, with both players as its children. Its layout waits until it first
// joins the stage, unless show or a download needs it sooner.
PhoneCall::PhoneCall() {
    setVisible(false);
    callAudio_ = new media::SoundChannel();
    callAudio_->setParent(this);
    ring_ = new media::MusicPlayer();
    ring_->setParent(this);
    buildOnFirstStage([this] { build(); });
}

PhoneCall::~PhoneCall() {
    // A reload drops the overlay with its layer: the hub must not keep pointing at it.
    if (auto* hub = SoundAndVideo::active()) hub->forgetPhoneCall(this);
}

// Lays out the call's face once; built_ turns later calls into no-ops. The vertical positions form
// a chain, each measured from the height of a part above, so a change to one line's font or gap
// moves what hangs below it.
void PhoneCall::build() {
    if (built_) return;
    built_ = true;
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();
    const double H = config->stageHeight();

    // The backdrop takes every touch, so nothing below the call can be touched.
    display::Image* backdrop = callsupport::image(QStringLiteral("trans"), W, H, QColor(Qt::black));
    backdrop->setAlpha(0.95);
    addChild(backdrop);

    // The whole face sits in content_, apart from the backdrop, so prepareBackgroundload can hide
    // it with one switch while the download view is up.
    content_ = addChild(new display::Sprite());
    const QString regular = QStringLiteral("Lato-Regular");
    // This text only holds the place: prepareCall replaces it with the number or the caller's
    // name.
    callerLine_ = content_->addChild(
        callsupport::label(viewsupport::lang(QStringLiteral("Unbekannt")), regular, 62, Qt::white, W));
    callerLine_->setY(80 * sY);
    typeLine_ = content_->addChild(
        callsupport::label(viewsupport::lang(QStringLiteral("Mobil")), regular, 42, Qt::white, W));
    typeLine_->setY(callerLine_->y() + callerLine_->height() + 20 * sY);

    picture_ = content_->addChild(callsupport::image(QStringLiteral("anruf_avatar"), 327 * sY, 340 * sY));
    picture_->setPosition((W - picture_->width()) / 2, typeLine_->y() + typeLine_->height() + 70 * sY);

    // Reminder and mute are part of the phone's face only: touching them does nothing.
    auto iconWithText = [&](const QString& icon, const QString& key) {
        auto* group = new display::Sprite();
        group->setTouchable(false);
        display::TextField* text =
            callsupport::label(viewsupport::lang(key), regular, 22, Qt::white, 120 * sY);
        display::Image* img = callsupport::image(icon, 44 * sY, 44 * sY);
        img->setX((text->width() - img->width()) / 2);
        text->setY(img->height() + 6 * sY);
        group->addChild(img);
        group->addChild(text);
        return group;
    };
    const double reminderY = picture_->y() + picture_->height() + 70 * sY;
    display::Sprite* reminder =
        content_->addChild(iconWithText(QStringLiteral("icon_wecker"), QStringLiteral("Erinnerung")));
    // Places the group by its icon, not by its wider label. With a label 120 units wide and an
    // icon of 44, the icon sits 38 units inside the group, so the group starts at 130 - 38 = 92
    // and the icon's left edge lands on 130.
    reminder->setPosition(130 * sY - (reminder->width() - 44 * sY) / 2, reminderY);
    display::Sprite* mute =
        content_->addChild(iconWithText(QStringLiteral("icon_stumm"), QStringLiteral("Stumm")));
    mute->setPosition(W - 210 * sY - (mute->width() - 44 * sY) / 2, reminderY - 5 * sY);

    const double buttonsY = reminderY + reminder->height() + 30 * sY;
    decline_ = content_->addChild(
        buttonGroup(QStringLiteral("btn_auflegen"), viewsupport::lang(QStringLiteral("Ablehnen")), 32, sY));
    // This comes to 75 units from the left edge. The accept button starts 275 units before the
    // right edge, which leaves 69 beside its 206 unit picture.
    decline_->setPosition(180 * sY - 105 * sY, buttonsY);
    accept_ = content_->addChild(
        buttonGroup(QStringLiteral("btn_annehmen"), viewsupport::lang(QStringLiteral("Annehmen")), 32, sY));
    accept_->setPosition(W - 350 * sY + 75 * sY, buttonsY);
    hangup_ = content_->addChild(
        buttonGroup(QStringLiteral("btn_auflegen"), viewsupport::lang(QStringLiteral("Auflegen")), 24, sY));
    // Hang up shares the row of the other two and is centred in it, because it stands there alone
    // once the call is outgoing or accepted.
    hangup_->setPosition((W - 206 * sY) / 2, buttonsY);
    // The handlers ask for touchable() again, so a button that setButtonActive has switched off
    // does nothing even if the end of a touch still reaches it.
    callsupport::onTouchEnd(decline_, [this] {
        if (decline_->touchable()) hide();
    });
    callsupport::onTouchEnd(accept_, [this] {
        if (accept_->touchable()) onConfirmTouch();
    });
    callsupport::onTouchEnd(hangup_, [this] {
        if (hangup_->touchable()) hide();
    });
    setButtonActive(hangup_, false);
    hangup_->setVisible(false);

    statusLine_ = content_->addChild(callsupport::label(QString(), regular, 32, Qt::white, W));
    statusLine_->setY(callerLine_->y() + callerLine_->height() + 80 * sY);
    statusLine_->setVisible(false);

    // A call set before the overlay joined the display shows what it prepared.
    if (prepared_) {
        prepared_ = false;
        prepareCall();
    }
}

// The buttons are null until build has run, and hide can come before that, so a null button is
// skipped.
void PhoneCall::setButtonActive(display::Sprite* button, bool on) {
    if (button) button->setTouchable(on);
}

// Any other kind, an empty one included, counts as an incoming call.
bool PhoneCall::isOutgoing() const {
    return kind_ == QLatin1String("ausgehend");
}

void PhoneCall::setNode(const Node& node, std::function<void(const Node&)> cb) {
    // A call that is still on screen ends now, reported as usual, so whoever waits for it is
    // never left waiting; then its timers and fades are cut short.
    if (awaitingFinish_) {
        // hide runs the old callback and starts the fade; hideFinished then sends the finished
        // event without waiting for it. Both must come before callId_ goes up, because
        // hideFinished ignores a number that is no longer current.
        if (!hungUp_) hide();
        hideFinished(callId_);
    }
    // From here on, the delayed callbacks made for the previous call carry an old number.
    ++callId_;
    connectTimer_.stop();
    counterTimer_.stop();
    flowTimer_.stop();
    anim::Juggler::main().removeTweens(this);
    removeCalling();
    removeCallFile();
    connected_ = false;
    hungUp_ = false;
    prepared_ = false;

    node_ = node;
    cb_ = std::move(cb);
    // The name is kept without ".mp3", because the extension is added again to suit the medium:
    // "hello.mp3" is stored as "hello" and becomes "hello.mp4" when the record's filetype is
    // video.
    filename_ = story::payloadTextIfSet(node, "filename");
    if (const qsizetype at = filename_.indexOf(FILEEXT_AUDIO); at >= 0)
        filename_.remove(at, FILEEXT_AUDIO.size());
    avatar_ = story::payloadTextIfSet(node, "avatar_anruf");
    callerName_ = viewsupport::lang(story::payloadTextIfSet(node, "name_anruf"));
    kind_ = story::payloadTextIfSet(node, "kind");
    video_ = story::payloadTextIfSet(node, "filetype") == QLatin1String("video");
    language_ = Start::current().settingsModel().getLangugeString();

    const QString file = filename_ + (video_ ? FILEEXT_VIDEO : FILEEXT_AUDIO);
    BackgroundloadsModel& loads = Start::current().backgroundloadsModel();
    // The call waits for a download only if its file is listed for the default or the current
    // language and loaded for neither. An unlisted file goes straight to prepareCall, and
    // playSoundFile deals with a recording that cannot be found.
    const bool listed =
        !filename_.isEmpty() && (loads.isFileInBackgroundload(file, QStringLiteral("default")) ||
                                 loads.isFileInBackgroundload(file, language_));
    const bool loaded =
        (loads.isFileLoaded(file, QStringLiteral("default")) || loads.isFileLoaded(file, language_));
    if (listed && !loaded)
        prepareBackgroundload();
    else
        prepareCall();
}

// Shows a download view in place of the call's face and goes on to prepareCall when that view
// reports back. The reported bool is not looked at, so the call proceeds whatever its value.
void PhoneCall::prepareBackgroundload() {
    if (!built_) build();
    const double sY = Config::getInstance()->stageScaleY();
    content_->setVisible(false);
    if (bgload_) bgload_->removeFromParent(true);
    const quint64 call = callId_;
    bgload_ = new BgloadInline({filename_ + (video_ ? FILEEXT_VIDEO : FILEEXT_AUDIO)}, 240 * sY, language_,
                               [this, call](bool) {
                                   if (call != callId_) return;
                                   if (bgload_) bgload_->setVisible(false);
                                   content_->setVisible(true);
                                   prepareCall();
                               });
    addChild(bgload_);
    bgload_->setPosition((Config::getInstance()->stageWidth() - bgload_->width()) / 2,
                         Config::getInstance()->stageHeight() / 2);
    bgload_->startBgload();
}

// Starts the ringing and chooses the buttons: an outgoing call offers only hang up, an incoming
// one decline and accept. Touch on decline and accept is switched on by show, not here.
void PhoneCall::prepareCall() {
    if (!built_) {
        // Laid out once the overlay is on the display; prepared then.
        prepared_ = true;
        return;
    }
    playCalling();
    setupAvatar();

    statusLine_->setVisible(true);
    if (video_) {
        statusLine_->setText(viewsupport::lang(QStringLiteral("Videoanruf...")));
        statusLine_->setColor(QColor(0xE26A00));
    } else {
        statusLine_->setText(viewsupport::lang(QStringLiteral("Anruf...")));
        statusLine_->setColor(Qt::white);
    }
    if (isOutgoing()) {
        callerLine_->setText(callsupport::pendingCallNumber());
        decline_->setVisible(false);
        accept_->setVisible(false);
        hangup_->setVisible(true);
        setButtonActive(hangup_, true);
    } else {
        callerLine_->setText(callerName_);
        hangup_->setVisible(false);
        setButtonActive(hangup_, false);
        decline_->setVisible(true);
        accept_->setVisible(true);
    }
}

void PhoneCall::setupAvatar() {
    const double sY = Config::getInstance()->stageScaleY();
    // A name without a texture keeps the phone's own caller picture.
    display::TexturePtr texture =
        avatar_.isEmpty() ? nullptr : MyAssetManager::getInstance()->getTexture(avatar_);
    if (!texture) texture = MyAssetManager::getInstance()->getTexture(QStringLiteral("anruf_avatar"));
    picture_->setTexture(texture);
    // The size is set again after the texture changes, so that an avatar of other dimensions is
    // fitted to the same box.
    picture_->readjustSize(327 * sY, 340 * sY);
}

void PhoneCall::playCalling() {
    const QString name = isOutgoing() ? QStringLiteral("freizeichen") : QStringLiteral("Klingelton");
    // The ring tones are the phone's own: German is their only language.
    const QString file = callsupport::callRecording(name, QStringLiteral("de"));
    if (!file.isEmpty()) ring_->play(file, true); // a missing tone rings silently
    if (isOutgoing() && !filename_.isEmpty()) {
        const quint64 call = callId_;
        // An outgoing call connects by itself, timed from the start of the ringing and not from
        // show. Without a filename no timer starts, and the call does not connect on its own.
        connectTimer_.start(CONNECT_DELAY_MS, [this, call] {
            if (call == callId_) onStartAusgehendCall();
        });
    }
}

void PhoneCall::removeCalling() {
    if (ring_) ring_->stop();
}

// Call setNode first: it clears hungUp_, without which hide would ignore this call. Building here
// also catches up on a prepareCall that was put off, since build checks prepared_ at its end.
void PhoneCall::show() {
    if (!built_) build();
    setButtonActive(decline_, true);
    setButtonActive(accept_, true);
    counter_ = 0;
    // This is what allows hideFinished to send its event. A call that is hung up without having
    // been shown runs its callback but sends no finished event.
    awaitingFinish_ = true;
    // The call covers the whole screen: whatever joined the overlay layer since the last call
    // (the tutorial circle among them) stays beneath it.
    if (display::DisplayObjectContainer* layer = parent())
        layer->setChildIndex(this, layer->numChildren() - 1);
    setVisible(true);
    setAlpha(0);
    anim::Juggler::main().removeTweens(this);
    const quint64 call = callId_;
    anim::Juggler::main().tween(this, FADE_IN_SECONDS, {{"alpha", 1.0}}, [this, call] {
        if (call == callId_) showFinished();
    });
}

// Lowers the music once the fade-in is complete; hideFinished raises it again. In a flow test the
// call is accepted here, as no player will touch the button.
void PhoneCall::showFinished() {
    if (app) SoundAndVideo::current().musicLower();
    if (FlowTestHooks::current().ablauftestActive() && !hungUp_) onConfirmTouch();
}

// Accepts the call by swapping the two buttons for hang up and then connecting. It does nothing if
// the connect timer has already connected the call.
void PhoneCall::onConfirmTouch() {
    if (hungUp_ || connected_) return;
    hangup_->setVisible(true);
    setButtonActive(hangup_, true);
    statusLine_->setVisible(true);
    decline_->setVisible(false);
    accept_->setVisible(false);
    setButtonActive(decline_, false);
    setButtonActive(accept_, false);
    onStartAusgehendCall();
}

// Both accepting and the connect timer lead here. connected_ lets only the first through,
// otherwise the counter and the recording would start twice.
void PhoneCall::onStartAusgehendCall() {
    if (hungUp_ || connected_) return;
    connected_ = true;
    connectTimer_.stop();
    // The counter must start before the file plays: playCallFile hangs up at once when it finds
    // nothing to play, and a counter started after that would write over the "Anruf beendet" text.
    startCounter();
    playCallFile();
}

void PhoneCall::startCounter() {
    counterTimer_.stop();
    // The first update comes at once, so the line reads 00:01 on connecting and 00:02 a second
    // later.
    onCounterUpdate();
    const quint64 call = callId_;
    counterTimer_.start(
        1000,
        [this, call] {
            if (call == callId_) onCounterUpdate();
        },
        true);
}

QString PhoneCall::counterText(double seconds) {
    return durations::minutesSeconds(seconds);
}

void PhoneCall::onCounterUpdate() {
    counter_ += 1;
    statusLine_->setText(counterText(counter_));
}

// Silences the ringing, then picks the source: the video, a recording for the player's username,
// or the named sound file. Each of them ends in hide, so the call closes by itself.
void PhoneCall::playCallFile() {
    removeCalling();
    if (hungUp_) return;
    if (video_) {
        // Without an app no video is started and nothing would report its end, so the call hangs
        // up here.
        if (!app) return hide();
        const quint64 call = callId_;
        // The video's end may be reported after the overlay is gone. The QPointer is null by then,
        // and the number check covers an overlay that has moved on to another call.
        QPointer<PhoneCall> self(this);
        SoundAndVideo::current().playVideo(
            filename_ + FILEEXT_VIDEO,
            [self, call] {
                if (self && call == self->callId_) self->hide();
            },
            false, false, false);
        return;
    }
    if (story::payloadTextIfSet(node_, "audiokind") == QLatin1String("usernamefile"))
        startUsernamesound();
    else
        playSoundFile(filename_);
}

// Tries to fetch a recording of the player's username and otherwise plays the fallback, which is
// the record's own file or a default name. The fallback is used when the username, its recording
// or the base address is empty, when isSafeLink refuses the address, or when the load yields no
// sound.
void PhoneCall::startUsernamesound() {
    QString fallback = filename_.isEmpty() ? QStringLiteral("usernamedefaultfile2") : filename_;
    const QString username = Start::current().settingsModel().getSettingString(QStringLiteral("username"));
    const QString recording =
        !username.isEmpty()
            ? Start::current().usernamesoundsModel().getFilenameByUsername(Config::slugify(username))
            : QString();
    const QString base = Config::getInstance()->url();
    if (recording.isEmpty() || base.isEmpty()) return playSoundFile(fallback);
    const QString address = base + QStringLiteral("/usernameaudios2/") + recording + FILEEXT_AUDIO;
    if (!Navigation::isSafeLink(address)) return playSoundFile(fallback);
    MyAssetManager* assets = MyAssetManager::getInstance();
    assets->enqueue(address);
    const quint64 call = callId_;
    QPointer<PhoneCall> self(this);
    assets->loadQueue([self, call, recording, fallback] {
        // The player may hang up during the load; without this check the recording would start on
        // a call that has ended.
        if (!self || call != self->callId_ || self->hungUp_) return;
        const QString loaded = MyAssetManager::getInstance()->getSound(recording);
        // A recording that could not be fetched (no network) leaves the greeting to the
        // fallback, so the call still ends by itself.
        if (loaded.isEmpty()) return self->playSoundFile(fallback);
        self->playRecording(loaded);
    });
}

void PhoneCall::playSoundFile(const QString& name) {
    if (hungUp_) return;
    const QString file = callsupport::callRecording(name, language_);
    // With no file there is no end of playback to wait for, so the call hangs up now instead of
    // staying connected.
    if (file.isEmpty()) {
        platform::trace(QStringLiteral("log"), QStringLiteral("PhoneCall"),
                        QJsonObject{{QStringLiteral("message"), QStringLiteral("no call file: ") + name}});
        hide();
        return;
    }
    playRecording(file);
}

// The listener is set before play, so an end or error reported during play itself is still heard.
void PhoneCall::playRecording(const QString& file) {
    const quint64 call = callId_;
    QPointer<PhoneCall> self(this);
    // The end of the recording and a player error both report here.
    callAudio_->setOnSoundFinished([self, call](const QString&) {
        if (self && call == self->callId_) self->hide();
    });
    callAudio_->play(file);
    startFlowtestHangup();
}

// Cuts a recording short in a flow test: the call hangs up 200 ms after playback starts instead of
// waiting for its end.
void PhoneCall::startFlowtestHangup() {
    if (!FlowTestHooks::current().ablauftestActive()) return;
    const quint64 call = callId_;
    flowTimer_.start(FLOWTEST_HANGUP_MS, [this, call] {
        if (call == callId_) hide();
    });
}

void PhoneCall::removeCallFile() {
    if (callAudio_) {
        // The listener goes first, so that stopping the sound cannot be taken for its natural end.
        callAudio_->setOnSoundFinished(nullptr);
        callAudio_->stop();
    }
}

QString PhoneCall::playingFile() const {
    return callAudio_ ? callAudio_->currentFile() : QString();
}

QString PhoneCall::ringingFile() const {
    return ring_ && ring_->isPlaying() ? ring_->currentFile() : QString();
}

void PhoneCall::hide() {
    // Decline, hang-up, the recording's end, an error and the flow test can all arrive for one
    // call; only the first ends it.
    if (hungUp_) return;
    // Set before the steps below, since the callback at the end can lead back into hide and must
    // find the call already ended.
    hungUp_ = true;
    if (built_) statusLine_->setText(viewsupport::lang(QStringLiteral("Anruf beendet")));
    connectTimer_.stop();
    flowTimer_.stop();
    removeCalling();
    removeCallFile();
    if (app) SoundAndVideo::current().playSound(QStringLiteral("auflegen"));
    counterTimer_.stop();
    setButtonActive(hangup_, false);
    setButtonActive(decline_, false);
    setButtonActive(accept_, false);

    const quint64 call = callId_;
    anim::Juggler::main().removeTweens(this);
    // The overlay stays up for 0.7 s with the closing text and then fades for 0.4 s, so the
    // finished event follows about 1.1 s after the hang-up.
    anim::Juggler::main().tween(this, FADE_OUT_SECONDS, {{"alpha", 0.0}, {"delay", HANGUP_WAIT_SECONDS}},
                                [this, call] { hideFinished(call); });
    if (cb_) {
        // The callback may set the next call, which overwrites cb_ and node_. Both are therefore
        // taken into locals first, and clearing cb_ keeps it from running twice.
        auto cb = std::move(cb_);
        cb_ = nullptr;
        const Node node = node_;
        cb(node);
    }
}

void PhoneCall::hideFinished(quint64 call) {
    if (call != callId_ || !awaitingFinish_) return;
    // Cleared before the event goes out, so that setNode and the fade's end cannot both report the
    // same call.
    awaitingFinish_ = false;
    anim::Juggler::main().removeTweens(this);
    QPointer<PhoneCall> self(this);
    const Node node = node_;
    dispatchEventWith(PHONECALL_FINISHED, false,
                      QVariantMap{{QStringLiteral("node"), QVariant::fromValue(node)}});
    // A listener may have destroyed the overlay, in which case no member can be touched any more.
    if (!self) return;
    if (app) SoundAndVideo::current().musicHigher();
    setVisible(false);
    // A call ended holds its page of pictures and the caller's avatar for nothing: the overlay
    // goes on the next turn (its listeners have heard the end), and the next call builds anew.
    viewsupport::removeOnNextTurn(this, [this] { return !visible(); });
}

// Stops everything without ending the call in the usual way: neither the callback nor the finished
// event is sent from here. Raising callId_ disarms loads and fades that are still under way.
void PhoneCall::dispose() {
    ++callId_;
    connectTimer_.stop();
    counterTimer_.stop();
    flowTimer_.stop();
    removeCalling();
    removeCallFile();
    MainView::dispose();
}
