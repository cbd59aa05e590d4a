/*
 * Lays text out lazily and draws the stored result. Setters change the source or the format and
 * call invalidate, which clears laidOut_; the next size query, runs() or render goes through
 * ensureLayout, which rebuilds runs_, layout_ and the measured size together. These are mutable so
 * that const getters can trigger the work. Several setter calls in a row therefore cost one
 * layout.
 */
#include "platform/ui/HtmlText.h"

#include "platform/display/Fonts.h"

#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>

namespace ui {

HtmlText::HtmlText(double width, const QString& html, const display::TextFormat& format)
    : source_(html), format_(format), w_(width) {}

display::TextFormat HtmlText::defaultFormat() {
    display::TextFormat f;
    f.size = 28;
    f.hAlign = display::HAlign::Left;
    f.vAlign = display::VAlign::Top;
    return f;
}

// Returns a new object with no parent; the caller takes charge of it.
HtmlText* HtmlText::plain(double width, const QString& text, const display::TextFormat& format) {
    auto* t = new HtmlText(width, QString(), format);
    t->setPlainText(text);
    return t;
}

void HtmlText::setHtml(const QString& html) {
    // The mode is compared too, since the same string shows differently as markup and as plain
    // text.
    if (html_ && html == source_) return;
    html_ = true;
    source_ = html;
    invalidate();
}

void HtmlText::setPlainText(const QString& text) {
    if (!html_ && text == source_) return;
    html_ = false;
    source_ = text;
    invalidate();
}

QString HtmlText::text() const {
    QString out;
    for (const TextRun& r : runs())
        out += r.text;
    return out;
}

// The reference points at the stored runs, whose contents are replaced by the next layout after a
// change.
const std::vector<TextRun>& HtmlText::runs() const {
    ensureLayout();
    return runs_;
}

void HtmlText::setFormat(const display::TextFormat& format) {
    if (format == format_) return;
    format_ = format;
    invalidate();
}

void HtmlText::setFontSize(double pixels) {
    display::TextFormat f = format_;
    f.size = pixels;
    setFormat(f);
}

void HtmlText::setColor(const QColor& color) {
    // Runs without a colour of their own are drawn with the pen: no new layout needed.
    format_.color = color;
    setRequiresRedraw();
}

void HtmlText::setHAlign(display::HAlign align) {
    display::TextFormat f = format_;
    f.hAlign = align;
    setFormat(f);
}

void HtmlText::setLeading(double pixels) {
    display::TextFormat f = format_;
    f.leading = pixels;
    setFormat(f);
}

void HtmlText::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    invalidate();
}

void HtmlText::setWidth(double w) {
    // w is the width after scaling while w_ is the unscaled wrapping width: 200 at a scaleX of 2
    // stores 100. A scale of 0 counts as 1 to avoid dividing by zero.
    const double sx = scaleX() != 0 ? std::abs(scaleX()) : 1.0;
    if (w / sx == w_) return;
    w_ = w / sx;
    invalidate();
}

double HtmlText::textWidth() const {
    ensureLayout();
    return textW_;
}

double HtmlText::textHeight() const {
    ensureLayout();
    return textH_;
}

int HtmlText::numLines() const {
    ensureLayout();
    return layout_ ? layout_->lineCount() : 0;
}

QRectF HtmlText::localBounds() const {
    ensureLayout();
    // Without wrapping a line can be wider than w_, and the bounds grow to include it.
    return QRectF(0, 0, wordWrap_ ? w_ : std::max(w_, textW_), textH_);
}

void HtmlText::invalidate() {
    laidOut_ = false;
    setRequiresRedraw();
}

void HtmlText::ensureLayout() const {
    if (laidOut_) return;
    laidOut_ = true;
    if (html_) {
        runs_ = parseHtml(source_, format_.size);
    } else {
        // Plain text becomes one unstyled run, or none when empty, so the layout code below serves
        // both modes.
        TextRun run;
        run.text = source_;
        run.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        run.size = format_.size;
        runs_.clear();
        if (!run.text.isEmpty()) runs_.push_back(run);
    }
    QString all;
    QVector<QTextLayout::FormatRange> formats;
    for (const TextRun& r : runs_) {
        QTextLayout::FormatRange range;
        range.start = int(all.size());
        range.length = int(r.text.size());
        QFont font = display::Fonts::font(format_.font, r.size, format_.bold || r.bold);
        font.setItalic(r.italic);
        font.setUnderline(r.underline);
        range.format.setFont(font);
        // Only runs with their own colour get a foreground; the others follow the painter's pen
        // set in render.
        if (r.color.isValid()) range.format.setForeground(r.color);
        formats << range;
        all += r.text;
    }
    // QTextLayout breaks lines at LineSeparator, not at '\n'. The swap is one character for one,
    // so the format ranges computed above still fit.
    all.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ =
        std::make_unique<QTextLayout>(all, display::Fonts::font(format_.font, format_.size, format_.bold));
    layout_->setFormats(formats);
    QTextOption option;
    option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);

    // With wrapping off the limit is simply too large to reach, and only line separators end a
    // line.
    const double limit = wordWrap_ ? std::max(1.0, w_) : 1e7;
    double y = 0;
    textW_ = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(limit);
        const double natural = line.naturalTextWidth();
        // Alignment is worked out by hand against w_, since the line width may be the huge limit.
        // A line of 140 in a width of 100 would start at -40 when right-aligned; it is moved to 0
        // so that its beginning stays visible.
        double x = 0;
        if (format_.hAlign == display::HAlign::Center) x = (w_ - natural) / 2;
        if (format_.hAlign == display::HAlign::Right) x = w_ - natural;
        line.setPosition(QPointF(std::max(0.0, x), y));
        y += line.height() + format_.leading;
        textW_ = std::max(textW_, natural);
    }
    layout_->endLayout();
    // The loop adds leading after the last line too, so it is taken off here: three lines of 30
    // with leading 5 reach y = 105 and give a height of 100.
    textH_ = layout_->lineCount() > 0 ? y - format_.leading : 0;
}

void HtmlText::render(QPainter& painter) {
    ensureLayout();
    if (!layout_ || runs_.empty()) return;
    painter.setPen(format_.color);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    layout_->draw(&painter, QPointF(0, 0));
}

} // namespace ui
