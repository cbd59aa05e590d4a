/*
 * Shows a picture above a dimmed stage and takes one tap to close. build sets up the dim layer and
 * the centred content sprite, then goes through startDownload or straight to findAndLoad, and both
 * lead to showPicture, which starts the animation and so opens the popup for taps. The tap handler
 * passes "cancel" to the callback and by itself only hides the object; it does not dispose of it.
 * Removal from the stage clears the callback and the tap flag, while the texture is given back in
 * dispose, and only if one was obtained.
 */
#include "media/PopupPicture.h"

#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/SettingsModel.h"
#include "frame/ViewSupport.h"
#include "media/BackgroundloadsModel.h"
#include "media/BgloadInline.h"
#include "platform/anim/Juggler.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"

#include <QFileInfo>
#include <QPointer>

using namespace viewsupport;

namespace {

// A picture is named by the story's content: a plain file name, never a path.
bool isPlainName(const QString& name) {
    // Separators, colons and the two dot names fail, so "a/b" and ".." are refused while "a.b"
    // passes. findPicture tests the language with it too, because that becomes a folder name.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..");
}

// Up to four paths come back. The storage copies lie under an extra "assets/" folder, which the
// application folder's paths do not have; an empty result from resolveInside counts as absent.
QStringList existing(const QString& relativeDir, const QString& base) {
    QStringList found;
    const QString storage = device::Storage::applicationStorage();
    const QString appFolder = MyAssetManager::getInstance()->assetsRoot();
    for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
        const QString inStorage =
            device::Storage::resolveInside(storage, "assets/" + relativeDir + base + ext);
        if (!inStorage.isEmpty() && QFileInfo::exists(inStorage)) found << inStorage;
    }
    for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".jpg")}) {
        const QString inApp = device::Storage::resolveInside(appFolder, relativeDir + base + ext);
        if (!inApp.isEmpty() && QFileInfo::exists(inApp)) found << inApp;
    }
    return found;
}

} // namespace

PopupPicture::PopupPicture(const QString& pictureName, Callback cb_close)
    : pictureName_(pictureName), cb_(std::move(cb_close)) {
    buildOnFirstStage([this] { build(); });
    // A removed popup never calls back.
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        cb_ = nullptr;
        acceptTaps_ = false;
        stopAnimations();
    });
    addEventListener(display::TouchEvent::TOUCH, [this](const display::Event& e) { onTouch(e); });
}

PopupPicture::Candidates PopupPicture::findPicture(const QString& name, const QString& language) {
    Candidates c;
    if (!isPlainName(name)) return c;
    // For "fox" and "en" this looks for picture/en/fox_en with either extension; if there is none,
    // or the language is "de", the search goes on to picture/fox. The texture name changes along
    // with the file, so the versions of two languages do not share a name in the store.
    if (language != QLatin1String("de") && isPlainName(language)) {
        const QString localName = name + "_" + language;
        c.files = existing("picture/" + language + "/", localName);
        if (!c.files.isEmpty()) {
            c.textureName = localName;
            return c;
        }
    }
    // The name is filled in even when no file exists, because the store may already hold a texture
    // under it and showPicture asks by name.
    c.textureName = name;
    c.files = existing(QStringLiteral("picture/"), name);
    return c;
}

void PopupPicture::build() {
    dim_ = addChild(image(QStringLiteral("trans")));
    dim_->setColor(Qt::black);
    dim_->setWidth(stageWidth());
    dim_->setHeight(stageHeight());
    content_ = addChild(new display::Sprite());
    content_->setPosition(stageWidth() / 2, stageHeight() / 2);
    language_ = viewsupport::language();

    const QStringList files{pictureName_ + ".png", pictureName_ + ".jpg"};
    bool download = false;
    const BackgroundloadsModel& downloads = Start::current().backgroundloadsModel();
    // One listed and unloaded extension is enough to start the download. A name that is not plain
    // skips the list; findPicture then gives it no candidates and the popup opens without a
    // picture.
    if (isPlainName(pictureName_))
        for (const QString& file : files)
            download = download || (downloads.isFileInBackgroundload(file, language_) &&
                                    !downloads.isFileLoaded(file, language_));
    if (download)
        startDownload();
    else
        findAndLoad();
}

void PopupPicture::startDownload() {
    QPointer<PopupPicture> self(this);
    auto* bar = new BgloadInline(QStringList{pictureName_ + ".png", pictureName_ + ".jpg"},
                                 240 * viewsupport::scaleY(), language_, [self](bool) {
                                     // Whatever the result: look for the picture as if it had come.
                                     if (self) self->findAndLoad();
                                 });
    download_ = addChild(bar);
    bar->setPosition(viewsupport::stageWidth() / 2 - bar->width() / 2, viewsupport::stageHeight() / 2);
    bar->startBgload();
}

void PopupPicture::findAndLoad() {
    const Candidates found = findPicture(pictureName_, language_);
    textureName_ = found.textureName;
    MyAssetManager* assets = MyAssetManager::getInstance();
    // There is nothing to load without a usable name, with the texture already in the store, or
    // without a file. showPicture copes with each case, since it asks the store itself and accepts
    // a null texture.
    if (textureName_.isEmpty() || assets->checkStandaloneTextureName(textureName_) || found.files.isEmpty()) {
        showPicture();
        return;
    }
    for (const QString& file : found.files)
        assets->enqueue(file);
    QPointer<PopupPicture> self(this);
    assets->loadQueue([self] {
        if (self) self->showPicture();
    });
}

void PopupPicture::showPicture() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    const double s = viewsupport::scaleY();
    display::TexturePtr texture = textureName_.isEmpty() ? nullptr : assets->getTexture(textureName_);
    // Set even for a texture of width 0, which is not drawn but was still obtained; dispose gives
    // it back and clears the flag, so a second dispose does not do so again.
    holdsTexture_ = texture != nullptr;
    // Without any picture the dimmed screen still shows and a tap closes it.
    if (texture && texture->width() > 0) {
        picture_ = content_->addChild(new display::Image(texture));
        // Leaves 30 scaled units free on each side and takes the height from the texture's
        // proportions: on a stage 1080 wide with s = 1, a 510 x 255 texture becomes 1020 x 510.
        const double w = stageWidth() - 60 * s;
        picture_->setWidth(w);
        picture_->setHeight(w * texture->height() / texture->width());
        picture_->setPosition(-picture_->width() / 2, -picture_->height() / 2);
    }
    if (download_) download_->setVisible(false);
    playSound(QStringLiteral("popup"));
    startShowAnimation();
}

void PopupPicture::stopAnimations() {
    if (dim_) anim::Juggler::main().removeTweens(dim_);
    if (content_) anim::Juggler::main().removeTweens(content_);
}

void PopupPicture::startShowAnimation() {
    // Tweens still running would go on writing the alpha and scale that are reset here.
    stopAnimations();
    setVisible(true);
    dim_->setAlpha(0);
    anim::Juggler::main().tween(dim_, 0.4, {{"alpha", 0.6}});
    content_->setScale(0);
    content_->setAlpha(0);
    anim::Juggler::main().tween(
        content_, 0.7, {{"alpha", 1.0}, {"scaleX", 1.0}, {"scaleY", 1.0}, {"easing", "easeInOutBack"}});
    acceptTaps_ = true;
}

void PopupPicture::onTouch(const display::Event& event) {
    const display::TouchEvent* te = display::TouchEvent::from(event);
    if (!te || !acceptTaps_ || !te->getTouch(this, display::TouchPhase::Ended)) return;
    acceptTaps_ = false;
    playSound(QStringLiteral("click"));
    // Copied and cleared before use, so it runs at most once and the copy outlives a removal of
    // the popup, which empties cb_. It is called as the last step, because the callback may remove
    // the popup and nothing here touches members after it.
    const Callback cb = cb_;
    cb_ = nullptr;
    stopAnimations();
    anim::Juggler::main().tween(dim_, 1.0, {{"alpha", 0.0}});
    anim::Juggler::main().tween(
        content_, 0.7, {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}, {"easing", "easeInOutBack"}},
        [this] { hideFinished(); });
    if (cb) cb(QStringLiteral("cancel"));
}

void PopupPicture::hideFinished() {
    setVisible(false);
}

void PopupPicture::dispose() {
    // The closing tween's completion holds a bare this, so the tweens must be gone before the
    // object is.
    stopAnimations();
    cb_ = nullptr;
    // A story picture can be large: let the store drop it once nobody shows it.
    if (holdsTexture_) MyAssetManager::getInstance()->removeMyTexture(textureName_);
    holdsTexture_ = false;
    MainView::dispose();
}
