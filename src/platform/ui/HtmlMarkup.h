#pragma once
// The small markup the game's texts use, and nothing more: <b>, <i>, <u>, <br> (also <br/>),
// <font color="#rrggbb" size="n"> (size in pixels, or "+n"/"-n" against the enclosing size;
// colour also as #rgb or 0xrrggbb), and the entities &amp; &lt; &gt; &quot; &apos; &nbsp;
// &#n; &#xh;. Tag names are case-blind. Anything else - other tags, tags with other
// attributes, a closing tag with nothing open, an unknown entity - is text and shows as
// written, so markup in a player's name can never turn into formatting or anything worse.
// A line break in the source is a line break.
#include <QColor>
#include <QString>
#include <vector>

namespace ui {

struct TextRun {
    QString text; // line breaks as '\n'
    bool bold = false, italic = false, underline = false;
    QColor color;    // invalid: the text's own colour
    double size = 0; // pixels

    bool sameStyle(const TextRun& o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline && color == o.color &&
               size == o.size;
    }
    bool operator==(const TextRun& o) const { return text == o.text && sameStyle(o); }
};

// The runs of html, with sizes resolved against baseSize; neighbours of one style are merged.
std::vector<TextRun> parseHtml(const QString& html, double baseSize);
// plain as markup that shows it unchanged (for putting a name into a marked-up text).
QString escapeHtml(const QString& plain);

} // namespace ui
