/*
 * Lays text out lazily and keeps the result: a change that can move lines drops the cache, and the
 * next measurement or paint rebuilds it. ensureLayout() finds the lines, the text bounds and the
 * box; ensureRuns() then turns the lines into glyph runs and frees the layout. The cache fields
 * are mutable so that const getters can do this work. Any new setting that affects shaping or
 * position must go through invalidate(), or old lines stay in use.
 */
#include "platform/display/TextField.h"

#include "platform/display/Fonts.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace display {

TextField::TextField(double width, double height, const QString& text, const TextFormat& format)
    : text_(text), format_(format), w_(width), h_(height) {}

TextField::~TextField() = default;

// The old runs and bounds stay in memory until ensureLayout() replaces them, so read them only
// through the getters that call it.
void TextField::invalidate() {
    laidOut_ = false;
    setRequiresRedraw();
}

void TextField::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    invalidate();
}

void TextField::setFormat(const TextFormat& format) {
    if (format == format_) return;
    format_ = format;
    invalidate();
}

// Edits a copy and leaves the comparison to setFormat(), so setting the same value again costs no
// layout. The other setters built this way rely on the same check.
void TextField::setFont(const QString& name) {
    TextFormat f = format_;
    f.font = name;
    setFormat(f);
}

void TextField::setFontSize(double pixels) {
    TextFormat f = format_;
    f.size = pixels;
    setFormat(f);
}

void TextField::setColor(const QColor& color) {
    // Only the pen changes: the layout stays.
    if (color == format_.color) return;
    format_.color = color;
    setRequiresRedraw();
}

void TextField::setBold(bool bold) {
    TextFormat f = format_;
    f.bold = bold;
    setFormat(f);
}

void TextField::setHAlign(HAlign align) {
    TextFormat f = format_;
    f.hAlign = align;
    setFormat(f);
}

void TextField::setVAlign(VAlign align) {
    TextFormat f = format_;
    f.vAlign = align;
    setFormat(f);
}

void TextField::setLeading(double pixels) {
    TextFormat f = format_;
    f.leading = pixels;
    setFormat(f);
}

void TextField::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    invalidate();
}

void TextField::setAutoSize(TextAutoSize mode) {
    if (mode == autoSize_) return;
    autoSize_ = mode;
    invalidate();
}

void TextField::setWidth(double w) {
    // The given width includes the field's scale, the box does not: 200 at scale 2 makes a box of
    // 100. A mirrored field counts by its absolute scale, and a scale of 0 is taken as 1 to avoid
    // dividing by zero.
    const double sx = scaleX() != 0 ? std::abs(scaleX()) : 1.0;
    setSize(w / sx, h_);
}

void TextField::setHeight(double h) {
    const double sy = scaleY() != 0 ? std::abs(scaleY()) : 1.0;
    setSize(w_, h / sy);
}

void TextField::setSize(double width, double height) {
    if (width == w_ && height == h_) return;
    if (keepsLinesAt(width, height)) {
        w_ = width;
        // Where the width follows the text, the box already has its final width and the new one is
        // only remembered.
        if (autoSize_ != TextAutoSize::Horizontal && autoSize_ != TextAutoSize::Both) boxW_ = width;
        setRequiresRedraw();
        return;
    }
    w_ = width;
    h_ = height;
    invalidate();
}

// Centred and right-aligned lines move with the box width, and a new height can move every line,
// so those cases lay out again. For wrapped lines whose widest is 180 in a box of 200, a width of
// 190 keeps them and 170 does not; 220 could pull a word up a line, so it keeps only a single
// line.
bool TextField::keepsLinesAt(double width, double height) const {
    // Laying out again is the costly part of a text (shaping), and a list entry that measures its
    // text before it knows its box would pay for it twice.
    if (!laidOut_ || height != h_ || format_.hAlign != HAlign::Left) return false;
    const bool fitWidth = autoSize_ == TextAutoSize::Horizontal || autoSize_ == TextAutoSize::Both;
    if (fitWidth || !wordWrap_) return true; // the width breaks no line
    // Lines that all fit break as before at a width no larger (nothing more fits on any of
    // them), and a single line at any width it fits in.
    return textBounds_.right() <= width && (width <= w_ || numLines_ <= 1);
}

QRectF TextField::textBounds() const {
    ensureLayout();
    return textBounds_;
}

int TextField::numLines() const {
    ensureLayout();
    return numLines_;
}

// The reference is to the cache itself, so the next layout empties the list behind it.
const QList<QGlyphRun>& TextField::glyphRuns() const {
    ensureRuns();
    return runs_;
}

QRectF TextField::localBounds() const {
    ensureLayout();
    return QRectF(0, 0, boxW_, boxH_);
}

void TextField::ensureLayout() const {
    if (laidOut_) return;
    laidOut_ = true;
    runs_.clear();
    layout_.reset();
    const bool fitWidth = autoSize_ == TextAutoSize::Horizontal || autoSize_ == TextAutoSize::Both;
    const bool fitHeight = autoSize_ == TextAutoSize::Vertical || autoSize_ == TextAutoSize::Both;
    const bool wrap = wordWrap_ && !fitWidth;

    // Lines first at the left; they are aligned once the box width is known.
    std::unique_ptr<QTextLayout> kept;
    double textW = 0, textH = 0;
    int lines = 0;
    if (text_.isEmpty()) {
        // One empty line; fields wait empty for their text often enough to skip the layout.
        lines = 1;
        textH = Fonts::emptyLineHeight(format_.font, format_.size, format_.bold);
    } else {
        QString text = text_;
        // QTextLayout starts a new line at the line separator character, not at a newline.
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        kept = std::make_unique<QTextLayout>(text, Fonts::font(format_.font, format_.size, format_.bold));
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        kept->setTextOption(option);
        // Keeps the shaping after endLayout(), so ensureRuns() can take the glyphs later.
        kept->setCacheEnabled(true);
        const double limit = wrap ? std::max(1.0, w_) : 1e7;
        double y = 0;
        kept->beginLayout();
        for (QTextLine line = kept->createLine(); line.isValid(); line = kept->createLine()) {
            line.setLineWidth(limit);
            line.setPosition(QPointF(0, y));
            // Leading is added after each line and taken off once at the end: three lines of 20
            // with leading 4 reach 72, and the text height is 68.
            y += line.height() + format_.leading;
            textW = std::max(textW, line.naturalTextWidth());
            ++lines;
        }
        kept->endLayout();
        textH = lines > 0 ? y - format_.leading : 0;
    }
    numLines_ = text_.isEmpty() ? 0 : lines;

    // Rounded up to whole pixels, so a text 80.3 wide gets a box of 81 rather than one narrower
    // than itself.
    boxW_ = fitWidth ? std::ceil(textW) : w_;
    boxH_ = fitHeight ? std::ceil(textH) : h_;
    const double vFactor = format_.vAlign == VAlign::Top ? 0 : format_.vAlign == VAlign::Center ? 0.5 : 1;
    const double hFactor = format_.hAlign == HAlign::Left ? 0 : format_.hAlign == HAlign::Center ? 0.5 : 1;
    // Negative when the text is taller than its box: centring 30 in 20 gives -5, which cuts both
    // ends equally. Top and left are rounded to keep the lines at whole pixel offsets.
    const double top = std::round((boxH_ - textH) * vFactor);
    double left = boxW_;
    for (int i = 0; kept && i < kept->lineCount(); ++i) {
        QTextLine line = kept->lineAt(i);
        const double x = std::round((boxW_ - line.naturalTextWidth()) * hFactor);
        line.setPosition(QPointF(x, line.position().y() + top));
        left = std::min(left, x);
    }
    textBounds_ = lines > 0 && !text_.isEmpty() ? QRectF(left, top, textW, textH) : QRectF(0, top, 0, 0);
    layout_ = std::move(kept);
}

// No layout here means that the runs were already taken or the text is empty; both leave runs_ as
// it should be.
void TextField::ensureRuns() const {
    ensureLayout();
    if (!layout_) return;
    runs_ = layout_->glyphRuns();
    layout_.reset();
}

void TextField::render(QPainter& painter) {
    ensureRuns();
    if (runs_.isEmpty()) return;
    painter.setPen(format_.color);
    const QRectF box(0, 0, boxW_, boxH_);
    // Text inside its box is drawn without the cost of a clip and a saved painter state.
    if (box.contains(textBounds_)) {
        for (const QGlyphRun& run : runs_)
            painter.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    for (const QGlyphRun& run : runs_)
        painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
}

} // namespace display
