#include "minigameview/MinigameDialogFrame.h"

#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "platform/anim/Juggler.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

#include <algorithm>

using namespace viewsupport;

MinigameDialogFrame::MinigameDialogFrame() {
    build();
    setVisible(false);
    addEventListener(REMOVED_FROM_STAGE, [this](const display::Event&) {
        open_ = false;
        stopAnimations();
        onRemoved();
    });
}

void MinigameDialogFrame::build() {
    built_ = true;
    dim_ = addChild(image(QStringLiteral("trans")));
    dim_->setColor(Qt::black);
    dim_->setWidth(stageWidth());
    dim_->setHeight(stageHeight());
    dim_->setAlpha(0);
    panel_ = addChild(new display::Sprite());
    bg_ = panel_->addChild(image(QStringLiteral("popup_bg")));
    bg_->setColor(themeColor(QStringLiteral("Popup.Background")));
    bg_->setWidth(PANEL_WIDTH);
    area_ = panel_->addChild(new ui::ScrollContainer(PANEL_WIDTH, 100));
    area_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    area_->setVerticalScrollPolicy(ui::ScrollPolicy::Auto);
    area_->setVerticalScrollBarThumb(MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")),
                                     7 * scaleX(), 169);
}

display::Sprite* MinigameDialogFrame::addBar(const QString& imageName, double height,
                                             const QList<ButtonSpec>& specs) {
    auto* bar = panel_->addChild(new display::Sprite());
    display::Image* face = bar->addChild(image(imageName));
    face->setWidth(PANEL_WIDTH);
    face->setHeight(height);
    face->setColor(themeColor(QStringLiteral("Popup.OptionsBackground")));
    const double width = PANEL_WIDTH / std::max<qsizetype>(1, specs.size());
    for (int i = 0; i < specs.size(); ++i) {
        const ButtonSpec& spec = specs[i];
        // The bar's face is the look; each button is a clear area with its label.
        auto* button =
            bar->addChild(new display::Button(new display::Quad(width, height, QColor(0, 0, 0, 0))));
        button->setName(spec.name);
        display::TextFormat format;
        format.font = QStringLiteral("Lato-Regular");
        format.size = 32;
        format.color = themeColor(spec.colorKey);
        format.hAlign = display::HAlign::Center;
        format.vAlign = display::VAlign::Center;
        button->setTextBounds(QRectF(0, 0, width, height));
        button->setTextFormat(format);
        button->textField()->setWordWrap(false);
        if (!spec.labelKey.isEmpty()) button->setText(lang(spec.labelKey));
        button->setX(i * width);
        const QString name = spec.name;
        button->addEventListener(display::Button::TRIGGERED,
                                 [this, name](const display::Event&) { tapped(name); });
        buttons_.append(button);
        if (i > 0) {
            // A hairline between the answers, in the label colour so it suits every theme.
            QColor line = themeColor(QStringLiteral("Popup.BtnOkLabel"));
            line.setAlphaF(0.25);
            auto* divider = bar->addChild(new display::Quad(2, height * 0.6, line));
            divider->setPosition(i * width - 1, height * 0.2);
            divider->setTouchable(false);
        }
    }
    bar->setVisible(false);
    bars_.append(bar);
    return bar;
}

display::Button* MinigameDialogFrame::button(const QString& name) const {
    for (display::Button* b : buttons_)
        if (b->name() == name && b->parent() && b->parent()->visible()) return b;
    for (display::Button* b : buttons_)
        if (b->name() == name) return b;
    return nullptr;
}

void MinigameDialogFrame::open(display::DisplayObject* content, display::Sprite* bar, double extra,
                               const QString& sound) {
    if (content_ && content_ != content && content_->parent() == area_->content())
        content_->removeFromParent(true);
    content_ = content;
    double contentHeight = 0;
    if (content_) {
        if (content_->parent() != area_->content()) area_->content()->addChild(content_);
        contentHeight = content_->height();
    }
    const double barHeight = bar ? bar->height() : 0;
    panelHeight_ = std::min(MAX_CONTENT_HEIGHT, contentHeight + barHeight + extra);
    bg_->setHeight(panelHeight_);
    area_->setSize(PANEL_WIDTH, panelHeight_ - barHeight);
    area_->setVerticalScrollPosition(0);
    for (display::Sprite* b : bars_) {
        b->setVisible(b == bar);
        b->setY(panelHeight_ - barHeight);
    }
    panel_->setPivotX(PANEL_WIDTH / 2);
    panel_->setPivotY(panelHeight_ / 2);
    panel_->setPosition(stageWidth() / 2, stageHeight() / 2);
    playSound(sound);

    stopAnimations();
    open_ = true;
    setVisible(true);
    anim::Juggler& juggler = anim::Juggler::main();
    dim_->setAlpha(0);
    juggler.tween(dim_, 0.4, {{"alpha", 0.6}});
    panel_->setScale(0);
    panel_->setAlpha(0);
    const double s = scaleY();
    juggler.tween(panel_, 0.7, {{"alpha", 1.0}, {"scaleX", s}, {"scaleY", s}, {"easing", "easeInOutBack"}});
}

void MinigameDialogFrame::tapped(const QString& name) {
    if (!open_) return;
    if (clicks(name)) playSound(QStringLiteral("click"));
    close();
    answered(name);
}

void MinigameDialogFrame::close() {
    open_ = false;
    stopAnimations();
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.tween(dim_, 1.0, {{"alpha", 0.0}});
    juggler.tween(panel_, 0.7,
                  {{"alpha", 0.0}, {"scaleX", 0.0}, {"scaleY", 0.0}, {"easing", "easeInOutBack"}},
                  [this] { setVisible(false); });
}

void MinigameDialogFrame::stopAnimations() {
    anim::Juggler& juggler = anim::Juggler::main();
    juggler.removeTweens(dim_);
    juggler.removeTweens(panel_);
}
