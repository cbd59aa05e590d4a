#pragma once
// The plain row: a background that darkens while pressed or selected, and one line of plain text
// (the item's "label" field when it is a map, else the item as text).
#include "platform/display/TextFormat.h"
#include "platform/ui/ListItemRenderer.h"

#include <QColor>

namespace display {
class Quad;
class TextField;
} // namespace display

namespace ui {

class DefaultListItemRenderer : public ListItemRenderer {
public:
    // height: the row's height when the list measures rows.
    explicit DefaultListItemRenderer(const display::TextFormat& format = defaultFormat(), double height = 80);

    static display::TextFormat defaultFormat();
    // The text a row shows for item: item[field] of a map, else the item itself.
    static QString labelOf(const QVariant& item, const QString& field = QStringLiteral("label"));

    QString labelField() const { return labelField_; }
    void setLabelField(const QString& field) { labelField_ = field; }
    void setColors(const QColor& normal, const QColor& pressed, const QColor& selected);
    display::TextField* label() const { return label_; }

protected:
    void commitData() override;
    void stateChanged() override;

private:
    display::Quad* background_ = nullptr;
    display::TextField* label_ = nullptr;
    QString labelField_ = QStringLiteral("label");
    double height_;
    QColor normal_ = QColor(255, 255, 255), pressed_ = QColor(220, 220, 220),
           selected_ = QColor(200, 210, 235);
};

} // namespace ui
