/*
 * Takes one screen from the search for its picture to a single callback. On the stage it lays the
 * veil, waits for the picture's background download if that is still due, looks through the
 * texture store and the files, then places picture, button and countdown. The tap, the countdown's
 * end and a search without result all go through end(), where ended_ lets only the first one pass.
 * The download and the asset queue report back through a QPointer, as the screen may be deleted by
 * then.
 */
#include "contacts/Abwehrscreen.h"
#include "core/Start.h"

#include "contacts/CallSupport.h"
#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/CountdownTimer.h"
#include "core/MyAssetManager.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/time/Clock.h"
#include "story/PayloadValues.h"

#include <QFileInfo>
#include <QPointer>

Abwehrscreen::Abwehrscreen(const Node& node, std::function<void(const Node&)> cb)
    : node_(node), cb_(std::move(cb)) {
    buildOnFirstStage([this] { build(); });
    // Taken off the overlay layer: the countdown and its listeners go.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) { stopCountdown(); });
}

// The countdown's listeners capture this screen, so the timer must not outlive it.
Abwehrscreen::~Abwehrscreen() {
    stopCountdown();
}

void Abwehrscreen::build() {
    Config* config = Config::getInstance();
    const double W = config->stageWidth();
    const double H = config->stageHeight();
    language_ = Start::current().settingsModel().getLangugeString();

    // The veil covers the chat and takes its touches.
    addChild(callsupport::image(QStringLiteral("trans"), W, H, QColor(Qt::black)));

    const QString filename = story::textOf(node_.nodePayload, QLatin1StringView("filename"));
    BackgroundloadsModel& loads = Start::current().backgroundloadsModel();
    // Only a file that is listed for download and not yet loaded is waited for; anything else is
    // searched for at once.
    if (!filename.isEmpty() && loads.isFileInBackgroundload(filename, language_) &&
        !loads.isFileLoaded(filename, language_)) {
        QPointer<Abwehrscreen> self(this);
        bgload_ = addChild(new BgloadInline({filename}, 340, language_, [self](bool) {
            // A failed download is looked for like a finished one.
            if (!self) return;
            if (self->bgload_) self->bgload_->setVisible(false);
            self->searchPicture();
        }));
        bgload_->setPosition((W - bgload_->width()) / 2, H / 2);
        // Started last, when bgload_ is set and placed, so that a callback arriving during the
        // start already finds the view it has to hide.
        bgload_->startBgload();
        return;
    }
    searchPicture();
}

// Loaded textures are asked for the plain name first and the language variant second; the files go
// the other way round. For "alarm" in "en" that means the textures alarm and alarm_en, then the
// stored files en/alarm_en.png and alarm.png. In "de" the variants are left out altogether.
void Abwehrscreen::searchPicture() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    const QString filename = story::textOf(node_.nodePayload, QLatin1StringView("filename"));
    const bool de = language_ == QLatin1String("de");
    if (!filename.isEmpty()) {
        if (assets->checkStandaloneTextureName(filename)) return layout(filename);
        const QString localized = filename + QLatin1Char('_') + language_;
        if (!de && assets->checkStandaloneTextureName(localized)) return layout(localized);
    }
    QString file;
    // Both strings become parts of a path. If either is no plain name, the file search is skipped
    // and the screen ends.
    if (assetFiles::isPlainName(filename) && assetFiles::isPlainName(language_)) {
        const QString base = assetFiles::baseName(filename);
        // arg() fills the lowest placeholder, so the language replaces both %1 and leaves %2 for
        // the name: "en" gives assets/picture/en/%2_en.png.
        const QString langPng = QStringLiteral("assets/picture/%1/%2_%1.png").arg(language_);
        const QString plainPng = QStringLiteral("assets/picture/%1.png").arg(filename);
        // Downloads first for the png files, then the shipped ones, then a jpg (shipped first).
        if (!de) file = assetFiles::stored(langPng.arg(filename));
        if (file.isEmpty()) file = assetFiles::stored(plainPng);
        if (file.isEmpty() && !de) file = assetFiles::shipped(langPng.arg(base));
        if (file.isEmpty()) file = assetFiles::shipped(plainPng);
        const QString langJpg = QStringLiteral("assets/picture/%1/%2_%1.jpg").arg(language_, base);
        const QString plainJpg = QStringLiteral("assets/picture/%1.jpg").arg(base);
        if (file.isEmpty() && !de) file = assetFiles::shipped(langJpg);
        if (file.isEmpty() && !de) file = assetFiles::stored(langJpg);
        if (file.isEmpty()) file = assetFiles::shipped(plainJpg);
        if (file.isEmpty()) file = assetFiles::stored(plainJpg);
    }
    if (file.isEmpty()) {
        // Nothing to show: the story goes on as after a tap.
        end();
        return;
    }
    // The name without folder and last extension, so alarm_en.png becomes alarm_en; layout() asks
    // the store for the picture under this name.
    const QString textureName = QFileInfo(file).completeBaseName();
    // Set before layout(), which puts the texture name here only while it is empty.
    pictureName_ = file;
    if (assets->checkStandaloneTextureName(textureName)) return layout(textureName);
    assets->enqueue(file);
    QPointer<Abwehrscreen> self(this);
    // The screen may have ended or been deleted while the file was loading; then nothing is laid
    // out.
    assets->loadQueue([self, textureName] {
        if (self && !self->ended_) self->layout(textureName);
    });
}

// The parts are stacked from the top: at scale 1 the picture covers 240 to 861 and the button
// starts at 881. On a stage 640 wide the button's x is 180.5.
void Abwehrscreen::layout(const QString& textureName) {
    if (ended_) return;
    if (pictureName_.isEmpty()) pictureName_ = textureName;
    Config* config = Config::getInstance();
    const double sY = config->stageScaleY();
    const double W = config->stageWidth();

    picture_ = addChild(callsupport::image(textureName, 591 * sY, 621 * sY));
    picture_->setPosition((W - picture_->width()) / 2, 240 * sY);

    button_ = addChild(new display::Sprite());
    button_->addChild(callsupport::image(QStringLiteral("warning-button-min"), 279 * sY, 80 * sY));
    const QString label = viewsupport::lang(QStringLiteral("abwehren"));
    display::TextField* text =
        button_->addChild(callsupport::label(label, QStringLiteral("Lato-Bold"), 24, Qt::white, 239 * sY));
    text->setPosition(20 * sY, 14 * sY);
    // Stays empty until the first update, and for good when there is no countdown.
    countdownLine_ = button_->addChild(
        callsupport::label(QString(), QStringLiteral("Lato-Bold"), 24, Qt::white, 239 * sY));
    countdownLine_->setPosition(20 * sY, text->y() + 32 * sY);
    button_->setPosition((W - 279 * sY) / 2, picture_->y() + picture_->height() + 20 * sY);

    // Must come after countdownLine_ is made, since the update listener writes to it without a
    // check.
    startCountdown();
    callsupport::onTouchEnd(button_, [this] { end(); });
}

void Abwehrscreen::startCountdown() {
    // The cast drops fractions: 9.8 counts as 9 seconds and 0.5 as none.
    const qint64 seconds = qint64(story::numberOr(node_.nodePayload, QLatin1StringView("countdown")));
    const qint64 length = seconds * 1000;
    // Below 0 there is no countdown; 0 has ended before anyone listens, so only the tap ends.
    if (length <= 0) return;
    countdown_ = new CountdownTimer(timekeeping::Clock::instance().now() + length);
    countdown_->addEventListener(QStringLiteral("countdownUpdate"), [this](const display::Event&) {
        if (countdown_)
            countdownLine_->setText(countdown_->minutes() + QLatin1Char(':') + countdown_->seconds());
    });
    countdown_->addEventListener(QStringLiteral("countdownComplete"), [this](const display::Event&) {
        stopCountdown();
        end();
    });
}

// The member is cleared before the timer is stopped, so an update raised meanwhile finds null and
// a second call returns at once.
void Abwehrscreen::stopCountdown() {
    if (!countdown_) return;
    CountdownTimer* timer = countdown_;
    countdown_ = nullptr;
    timer->stop();
    delete timer;
}

void Abwehrscreen::end() {
    // A tap and the countdown's end in the same moment are one end.
    if (ended_) return;
    // Set before the callback, so a call to end() from inside it does nothing.
    ended_ = true;
    if (cb_) {
        // The local copy keeps the function alive while it runs, even if the callback leads to cb_
        // being destroyed.
        auto cb = cb_;
        cb(node_);
    }
}

void Abwehrscreen::dispose() {
    // Stopped before the base class disposes, so that no later tick reaches the text line.
    stopCountdown();
    MainView::dispose();
}
