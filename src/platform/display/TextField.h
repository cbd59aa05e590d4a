#pragma once
// Plain text in a box of a given size, aligned inside it, wrapped at its width. The laid-out
// lines are kept until the text, the format or the size changes, so a repaint only draws them.
// Text that does not fit is cut at the box unless autoSize lets the box follow the text.
#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"

#include <QGlyphRun>
#include <QList>
#include <memory>

class QTextLayout;

namespace display {

class TextField : public DisplayObject {
public:
    TextField(double width, double height, const QString& text = QString(), const TextFormat& format = {});
    ~TextField() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& format);
    void setFont(const QString& name);
    void setFontSize(double pixels);
    void setColor(const QColor& color);
    void setBold(bool bold);
    void setHAlign(HAlign align);
    void setVAlign(VAlign align);
    void setLeading(double pixels);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    TextAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextAutoSize mode);

    // Unlike other objects, setting the size of a text field resizes its box, not its scale.
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double width, double height);

    // Where the text itself lies, in the field's space.
    QRectF textBounds() const;
    int numLines() const;
    // The laid-out glyphs in the field's space, as render() draws them.
    const QList<QGlyphRun>& glyphRuns() const;

    QRectF localBounds() const override;
    void render(QPainter& painter) override;

private:
    void invalidate();
    // Whether the laid-out lines stay as they are in a box of that size (only the box changes).
    bool keepsLinesAt(double width, double height) const;
    void ensureLayout() const;
    void ensureRuns() const;
    QString text_;
    TextFormat format_;
    bool wordWrap_ = true;
    TextAutoSize autoSize_ = TextAutoSize::None;
    double w_, h_;
    // The layout cache. The glyphs are taken from the layout when first drawn or asked for: a
    // field that is only measured (a list entry out of view) never needs them.
    mutable bool laidOut_ = false;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable QList<QGlyphRun> runs_;
    mutable QRectF textBounds_;
    mutable int numLines_ = 0;
    mutable double boxW_ = 0, boxH_ = 0; // the box after autoSize
};

} // namespace display
