/*
 * Draws a plain list row from two children, a coloured quad and a one-line label inset by the
 * padding. commitData sizes both and sets the text, while stateChanged only recolours the quad, so
 * a press needs no text work.
 */
#include "platform/ui/DefaultListItemRenderer.h"

#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

#include <QVariantMap>

namespace ui {

namespace {
constexpr double kPadding = 20;
}

DefaultListItemRenderer::DefaultListItemRenderer(const display::TextFormat& format, double height)
    : height_(height) {
    background_ = addChild(new display::Quad(1, height, normal_));
    label_ = addChild(new display::TextField(1, height, QString(), format));
    label_->setWordWrap(false);
    label_->setTouchable(false);
    label_->setX(kPadding);
}

display::TextFormat DefaultListItemRenderer::defaultFormat() {
    display::TextFormat f;
    f.size = 28;
    f.hAlign = display::HAlign::Left;
    return f;
}

QString DefaultListItemRenderer::labelOf(const QVariant& item, const QString& field) {
    // Only an exact QVariantMap is looked up by field; a map without that field gives an empty
    // label.
    if (item.metaType() == QMetaType::fromType<QVariantMap>()) return item.toMap().value(field).toString();
    return item.toString();
}

void DefaultListItemRenderer::setColors(const QColor& normal, const QColor& pressed, const QColor& selected) {
    normal_ = normal;
    pressed_ = pressed;
    selected_ = selected;
    stateChanged();
}

void DefaultListItemRenderer::commitData() {
    // List::slotHeight is 0 when rows are measured, and the constructor's height then applies.
    const double h = itemHeight() > 0 ? itemHeight() : height_;
    background_->setSize(itemWidth(), h);
    // A row narrower than both paddings, say 30 wide, would otherwise give the label a width of
    // -10.
    label_->setSize(std::max(0.0, itemWidth() - 2 * kPadding), h);
    label_->setText(labelOf(data(), labelField_));
}

void DefaultListItemRenderer::stateChanged() {
    background_->setColor(isPressed() ? pressed_ : (isSelected() ? selected_ : normal_));
}

} // namespace ui
