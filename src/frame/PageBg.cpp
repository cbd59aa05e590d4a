#include "frame/PageBg.h"

#include <algorithm>

#include "core/App.h"
#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "platform/display/Image.h"

#include <QDebug>
#include <QPointer>

QSet<QString>& PageBg::bgEnques() {
    static QSet<QString> names;
    return names;
}

PageBg::PageBg(const QString& name) : initialName_(name) {
    addEventListener(ADDED_TO_STAGE, [this](const display::Event&) { onAddedToStage(); });
}

void PageBg::onAddedToStage() {
    removeEventListeners(ADDED_TO_STAGE);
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
    // Pictures of later story days come from the background downloads into storage; that list
    // belongs to the downloads and joins here once it exists. Until then every picture is a
    // shipped one.
    loadShipped();
}

void PageBg::loadShipped() {
    const QString name = current_bg_;
    App* hub = App::getInstance();
    const QString eventName = App::_BACKGROUNDS_LOADED_PREFIX + name;
    if (!listening_.contains(name)) {
        listening_.insert(name);
        QPointer<PageBg> self(this);
        hub->addEventListener(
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
    assets->enqueue(QStringLiteral("graphics/content/bgs/") + name + QStringLiteral(".jpg"));
    assets->enqueue(QStringLiteral("graphics/content/bgs/") + name + QStringLiteral(".png"));
    // One of the two files is missing as a rule; the errors say nothing worth reporting.
    assets->loadQueue(
        [eventName] {
            if (App::hasInstance()) App::getInstance()->dispatchEventWith(eventName);
        },
        {}, [](const QString&) {});
}

void PageBg::setUp() {
    MyAssetManager* assets = MyAssetManager::getInstance();
    if (!assets->checkStandaloneTextureName(current_bg_)) {
        // The load ended without a picture: the background keeps what it showed.
        qWarning().noquote() << "page background" << current_bg_ << "has no picture";
        return;
    }
    display::TexturePtr texture = assets->getTexture(current_bg_);
    if (!texture) return;
    if (filter_) texture = display::Texture::fromImage(filter_(texture->toImage()), current_bg_);

    if (image_) {
        removeChild(image_, true);
        image_ = nullptr;
        assets->removeMyTexture(shownName_);
    }
    shownName_ = current_bg_;
    image_ = addChild(new display::Image(texture));
    image_->setColor(QColor(QRgb(color_)));

    // Stage pixels; the sizing adds and removes the same pixels on both sides rather than
    // keeping the aspect ratio, as the backgrounds are drawn for it.
    const Config* config = Config::getInstance();
    const double stageW = config->stageWidth;
    const double stageH = config->stageHeight;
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
    if (image_ && !shownName_.isEmpty()) MyAssetManager::getInstance()->removeMyTexture(shownName_);
    image_ = nullptr;
    shownName_.clear();
    MainView::dispose();
}
