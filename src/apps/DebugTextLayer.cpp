/*
 * Builds the whole layer in the constructor: the veil at the back, then the close button and a
 * scroller that holds one text field of automatic height. New text replaces the old and rewinds
 * the scroller. A tap on close only runs the owner's callback; the layer does not hide or remove
 * itself. The button and format helpers are static, so panels can give their own controls the same
 * look.
 */
#include "apps/DebugTextLayer.h"

#include "core/MyAssetManager.h"
#include "frame/ViewSupport.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/ScrollContainer.h"

using namespace viewsupport;

display::TextFormat DebugTextLayer::labelFormat(double size, display::HAlign align) {
    display::TextFormat format;
    format.font = QStringLiteral("Lato-Regular");
    format.size = size;
    format.color = QColor(0xec, 0xe8, 0xe1);
    format.hAlign = align;
    format.vAlign = display::VAlign::Top;
    return format;
}

display::Button* DebugTextLayer::textButton(const QString& name, const QString& text, double w, double h,
                                            const QColor& colour) {
    auto* face = new display::Quad(w, h, colour);
    // Corner and text size follow the height: a button 50 high gets a radius of 10 and text of
    // size 25.
    face->setCornerRadius(h * 0.2);
    auto* button = new display::Button(face, text);
    button->setName(name);
    display::TextFormat format = labelFormat(h * 0.5, display::HAlign::Center);
    format.vAlign = display::VAlign::Center;
    button->setTextFormat(format);
    return button;
}

DebugTextLayer::DebugTextLayer(double top) {
    const double s = scaleY();
    // The close button ends at 20 + 50 = 70 scaled px, so a text area from 90 leaves a gap of 20.
    if (top < 0) top = 90 * s;
    auto* veil = addChild(image(QStringLiteral("trans2")));
    veil->setWidth(stageWidth());
    veil->setHeight(stageHeight());
    close_ = addChild(textButton(QStringLiteral("close"), lang(QStringLiteral("debug_close")), 120 * s,
                                 50 * s, QColor(0x3a, 0x4a, 0x6e)));
    close_->setPosition(stageWidth() - 130 * s, 20 * s);
    // The callback is looked up at the tap, so it may be set or replaced after construction;
    // without one the tap does nothing.
    close_->addEventListener(display::Button::TRIGGERED, [this](const display::Event&) {
        if (onClose_) onClose_();
    });
    scroll_ =
        addChild(new ui::ScrollContainer(stageWidth() - 40 * s, std::max(1.0, stageHeight() - top - 20 * s)));
    scroll_->setPosition(20 * s, top);
    scroll_->setHorizontalScrollPolicy(ui::ScrollPolicy::Off);
    scroll_->setVerticalScrollBarThumb(MyAssetManager::getInstance()->getTexture(QStringLiteral("scrollbar")),
                                       7 * s, 169 * s);
    label_ = scroll_->content()->addChild(new display::TextField(stageWidth() - 60 * s, 10));
    label_->setFormat(labelFormat(18 * s));
    label_->setAutoSize(display::TextAutoSize::Vertical);
    label_->setTouchable(false);
}

void DebugTextLayer::setText(const QString& text) {
    label_->setText(text);
    // A scroll still running would carry the new text away from its top, so it is stopped before
    // the content is refreshed and the position reset.
    scroll_->stopScrolling();
    scroll_->refreshContent();
    scroll_->setVerticalScrollPosition(0);
}

QString DebugTextLayer::text() const {
    return label_->text();
}
