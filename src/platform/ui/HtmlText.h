#pragma once
// Text wrapped in a width, either with the game's small markup (setHtml, see HtmlMarkup.h) or
// as plain text that is shown exactly as given (setPlainText: no tags, no entities - the form
// for anything a player typed or a server sent). The height follows the text. The laid-out
// lines are kept until the text, the format or the width changes.
#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"
#include "platform/ui/HtmlMarkup.h"

#include <QTextLayout>
#include <memory>
#include <vector>

namespace ui {

class HtmlText : public display::DisplayObject {
public:
    // The format gives the font, size, colour, alignment and leading that markup departs from.
    explicit HtmlText(double width, const QString& html = QString(),
                      const display::TextFormat& format = defaultFormat());

    // Left-aligned Lato at 28 pixels, black.
    static display::TextFormat defaultFormat();
    // A text of plain characters only.
    static HtmlText* plain(double width, const QString& text,
                           const display::TextFormat& format = defaultFormat());

    void setHtml(const QString& html);
    void setPlainText(const QString& text);
    bool isHtml() const { return html_; }
    QString source() const { return source_; } // as given to setHtml / setPlainText
    QString text() const;                      // what shows, markup resolved
    const std::vector<TextRun>& runs() const;

    const display::TextFormat& format() const { return format_; }
    void setFormat(const display::TextFormat& format);
    void setFontSize(double pixels);
    void setColor(const QColor& color);
    void setHAlign(display::HAlign align);
    void setLeading(double pixels);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    // Setting the width re-wraps the text; the height is the text's.
    void setWidth(double w) override;
    double textWidth() const;  // the widest line
    double textHeight() const; // all lines with their leading
    int numLines() const;

    QRectF localBounds() const override;
    void render(QPainter& painter) override;

private:
    void invalidate();
    void ensureLayout() const;

    QString source_;
    bool html_ = true;
    display::TextFormat format_;
    bool wordWrap_ = true;
    double w_;
    mutable bool laidOut_ = false;
    mutable std::vector<TextRun> runs_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable double textW_ = 0, textH_ = 0;
};

} // namespace ui
