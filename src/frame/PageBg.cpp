#include "frame/PageBg.h"
#include "core/Log.h"
#include "core/hub/Downloads.h"

#include <algorithm>

#include "core/AssetFiles.h"
#include "core/Config.h"
#include "core/Hub.h"
#include "core/MyAssetManager.h"
#include "frame/BackgroundDownloads.h"
#include "platform/device/Storage.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include <QDebug>
#include <QDir>
#include <QPointer>

QSet<QString>& PageBg::bgEnques() {
    static QSet<QString> names;
    return names;
}

PageBg::PageBg(const QString& name) : initialName_(name) {
    buildOnFirstStage([this] { onAddedToStage(); });
}

void PageBg::onAddedToStage() {
    DisplayObject::setTouchable(false);
    if (!initialName_.isEmpty()) loadBg(initialName_);
}

void PageBg::loadBg(const QString& name, bool scaleWidth, bool scaleHeight, Filter filter) {
    if (!name.isEmpty()) current_bg_ = name;
    if (current_bg_.isEmpty()) return;
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
    filter_ = std::move(filter);

    MyAssetManager* assets = MyAssetManager::getInstance();
    if (assets->checkStandaloneTextureName(current_bg_)) {
        setUp();
        return;
    }
    // A picture of the background downloads (a file of every language whose name is the
    // picture's, with its extension): from storage once loaded, downloaded first while not.
    BackgroundDownloads* downloads = Downloads::current().backgroundDownloads();
    if (downloads && assetFiles::isPlainName(current_bg_) && downloads->listsPicture(current_bg_)) {
        if (downloads->pictureStored(current_bg_))
            loadFromStorage(current_bg_);
        else
            startInlineDownload(*downloads, current_bg_);
        return;
    }
    loadOnce(current_bg_, {QStringLiteral("graphics/content/bgs/") + current_bg_ + QStringLiteral(".jpg"),
                           QStringLiteral("graphics/content/bgs/") + current_bg_ + QStringLiteral(".png")});
}

void PageBg::startInlineDownload(BackgroundDownloads& downloads, const QString& name) {
    if (holder_) {
        // One download bar at a time: the picture asked for last is the one waited for.
        holder_->removeFromParent(true);
        holder_ = nullptr;
        bgload_ = nullptr;
    }
    const Config* config = Config::getInstance();
    holder_ = addChild(new display::Sprite());
    holder_->setPosition(config->stageWidth() / 2, config->stageHeight() / 2);
    QPointer<PageBg> self(this);
    QPointer<display::Sprite> holder(holder_);
    MainView* bar =
        downloads.downloadPicture(holder_, name, 240 * config->stageScaleX(), [self, holder, name](bool) {
            if (!self || !holder || self->holder_ != holder) return;
            holder->setVisible(false);
            self->holder_ = nullptr;
            self->bgload_ = nullptr;
            // Dropped on the next turn: this runs inside the bar's report.
            timekeeping::Clock::instance().singleShot(
                0,
                [holder] {
                    if (holder) holder->removeFromParent(true);
                },
                self.data());
            // Whatever came: the storage files are looked for as if it had.
            self->loadFromStorage(name);
        });
    // A download that could not start has reported already and taken its holder away.
    if (holder_ && holder_ == holder.data()) bgload_ = bar;
}

void PageBg::loadFromStorage(const QString& name) {
    if (MyAssetManager::getInstance()->checkStandaloneTextureName(name)) {
        // Another background loaded it meanwhile.
        QPointer<PageBg> self(this);
        timekeeping::Clock::instance().singleShot(
            STORED_SETUP_DELAY_MS,
            [self, name] {
                if (self && self->current_bg_ == name) self->setUp();
            },
            this);
        return;
    }
    const QDir storage(device::Storage::applicationStorage());
    loadOnce(name, {storage.filePath(QStringLiteral("assets/picture/") + name + QStringLiteral(".jpg")),
                    storage.filePath(QStringLiteral("assets/picture/") + name + QStringLiteral(".png"))});
}

void PageBg::loadOnce(const QString& name, const QStringList& files) {
    Hub* hub = app;
    const QString eventName = Hub::_BACKGROUNDS_LOADED_PREFIX + name;
    if (!listening_.contains(name)) {
        listening_.insert(name);
        QPointer<PageBg> self(this);
        hub->sprite().addEventListener(
            eventName,
            [self, name](const display::Event&) {
                // A late picture must not cover the one chosen since.
                if (self && self->current_bg_ == name) self->setUp();
            },
            this);
    }
    if (bgEnques().contains(name)) return; // another background loads it and will announce it
    bgEnques().insert(name);
    MyAssetManager* assets = MyAssetManager::getInstance();
    for (const QString& file : files)
        assets->enqueue(file);
    // One of the two files is missing as a rule; the errors say nothing worth reporting.
    assets->loadQueue(
        [eventName] {
            if (Hub::active()) Hub::current().sprite().dispatchEventWith(eventName);
        },
        {}, [](const QString&) {});
}

void PageBg::setUp() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    if (!assets->checkStandaloneTextureName(current_bg_)) {
        // The load ended without a picture: the background keeps what it showed.
        qCWarning(logFrame).noquote() << "page background" << current_bg_ << "has no picture";
        return;
    }
    display::TexturePtr texture = assets->getTexture(current_bg_);
    if (!texture) return;
    if (filter_) texture = display::Texture::fromImage(filter_(texture->toImage()), current_bg_);

    if (image_) {
        removeChild(image_, true);
        image_ = nullptr;
    }
    image_ = addChild(new display::Image(texture));
    image_->setColor(QColor(QRgb(color_)));

    // Stage pixels; the sizing adds and removes the same pixels on both sides rather than
    // keeping the aspect ratio, as the backgrounds are drawn for it.
    const Config* config = Config::getInstance();
    const double stageW = config->stageWidth();
    const double stageH = config->stageHeight();
    double w = texture->width();
    double h = texture->height();
    if (w < stageW) {
        h += stageW - w;
        w = stageW;
    } else if (scaleWidth_ && w > stageW) {
        h -= w - stageW;
        w = stageW;
    }
    if (h < stageH) {
        if (scaleHeight_) w += stageH - h;
        h = stageH;
    } else if (scaleHeight_) {
        w -= h - stageH;
        h = stageH;
    }
    // On a stage smaller than the design (a desktop window) taking the excess height off the
    // width would leave bare stripes at the sides: the picture always covers the stage's width.
    w = std::max(w, stageW);
    image_->readjustSize(w, h);
    image_->setPivotX(w / 2);
    image_->setPivotY(0);
    image_->setPosition(stageW / 2, 0);
}

void PageBg::setColor(quint32 color) {
    color_ = color;
    if (image_) image_->setColor(QColor(QRgb(color_)));
}

void PageBg::setTransparency(double alphaVal) {
    setAlpha(alphaVal);
}

void PageBg::setTouchable(bool isTouchable) {
    DisplayObject::setTouchable(isTouchable);
}

void PageBg::dispose() {
    // The picture stays in the store: it was loaded once for the run, and other views (the next
    // page with this background, the chat list's spacer) ask the store for it by name.
    image_ = nullptr;
    holder_ = nullptr;
    bgload_ = nullptr;
    MainView::dispose();
}
