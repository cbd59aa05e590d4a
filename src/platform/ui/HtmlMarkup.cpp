/*
 * Turns marked-up text into styled runs in one pass from left to right. parseHtml collects
 * characters in a pending buffer and offers each '<' to readTag and each '&' to readEntity. When
 * the reader gives nullopt, or the tag is not one it handles, that single character becomes text
 * and reading goes on right after it. A style change first flushes the pending text as a run.
 * Bold, italic and underline are counters and fonts are a stack of their own, so tags of different
 * kinds may overlap without being properly nested.
 */
#include "platform/ui/HtmlMarkup.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ui {

namespace {
// Longer than any tag of the subset with its attributes; a '<' with no '>' this close is text.
constexpr int kMaxTagLength = 200;
// Largest distance from '&' to its ';', so an ampersand followed by a far-off semicolon stays
// text.
constexpr int kMaxEntityLength = 12;
// Bounds for a size given in a tag; nested "+n" tags stop growing at the upper one.
constexpr double kMinSize = 1, kMaxSize = 400;

// One level of open font tags. An invalid colour means the text's own colour.
struct Font {
    QColor color;
    double size;
};

struct Tag {
    QString name;
    bool closing = false;
    QMap<QString, QString> attributes;
    int length = 0; // characters from '<' to '>' inclusive
};

bool isNameChar(QChar c) {
    // ASCII letters only, so digits end a name: "<h1>" reads as the name "h" followed by a stray
    // '1', which makes readTag reject it.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Reads a tag at html[at] == '<'; nullopt when it is not a well-formed tag.
std::optional<Tag> readTag(const QString& html, int at) {
    const int n = int(html.size());
    int i = at + 1;
    Tag tag;
    if (i < n && html[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const int nameStart = i;
    while (i < n && isNameChar(html[i]))
        ++i;
    // Covers "a < b" and "<3", where no letter follows the '<'.
    if (i == nameStart) return std::nullopt;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    auto skipBlanks = [&] {
        while (i < n &&
               (html[i] == QLatin1Char(' ') || html[i] == QLatin1Char('\t') || html[i] == QLatin1Char('\n')))
            ++i;
    };
    // Each round either ends the tag or reads one name=value attribute, so the length limit is
    // checked again before every attribute.
    for (;;) {
        if (i - at > kMaxTagLength) return std::nullopt;
        skipBlanks();
        if (i >= n) return std::nullopt;
        if (html[i] == QLatin1Char('>')) {
            tag.length = i - at + 1;
            return tag;
        }
        if (html[i] == QLatin1Char('/') && i + 1 < n && html[i + 1] == QLatin1Char('>')) {
            if (tag.name != QLatin1String("br")) return std::nullopt; // only <br/> closes itself
            tag.length = i - at + 2;
            return tag;
        }
        if (tag.closing) return std::nullopt; // </b x>
        const int attrStart = i;
        while (i < n && isNameChar(html[i]))
            ++i;
        if (i == attrStart) return std::nullopt;
        const QString attr = html.mid(attrStart, i - attrStart).toLower();
        skipBlanks();
        // An attribute must have a value: "<font color>" is not a tag.
        if (i >= n || html[i] != QLatin1Char('=')) return std::nullopt;
        ++i;
        skipBlanks();
        if (i >= n) return std::nullopt;
        QString value;
        if (html[i] == QLatin1Char('"') || html[i] == QLatin1Char('\'')) {
            const QChar quote = html[i];
            // A quoted value runs to the next quote of the same kind, so it may hold blanks, '>'
            // and the other quote. It has its own length check, because indexOf can jump far
            // ahead.
            const int close = int(html.indexOf(quote, i + 1));
            if (close < 0 || close - at > kMaxTagLength) return std::nullopt;
            value = html.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const int valueStart = i;
            while (i < n && !html[i].isSpace() && html[i] != QLatin1Char('>') &&
                   html[i] != QLatin1Char('"') && html[i] != QLatin1Char('\''))
                ++i;
            // "size=>" has an empty unquoted value and is rejected; a quoted empty value gets
            // through to the attribute's own parser.
            if (i == valueStart) return std::nullopt;
            value = html.mid(valueStart, i - valueStart);
        }
        // When an attribute is repeated, the last value replaces the earlier ones.
        tag.attributes.insert(attr, value);
    }
}

// Gives an invalid QColor for anything but three or six hex digits after "#" or "0x", colour names
// included; the caller then keeps the enclosing colour. Three digits are doubled, so "#f80"
// becomes ff8800.
QColor parseColor(QString v) {
    v = v.trimmed();
    static const QRegularExpression hex(QStringLiteral("^(?:#|0x)([0-9a-fA-F]{6}|[0-9a-fA-F]{3})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = hex.match(v);
    if (!m.hasMatch()) return QColor();
    QString digits = m.captured(1);
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    return QColor::fromRgb(QRgb(0xff000000u | digits.toUInt(nullptr, 16)));
}

// A leading sign makes the size relative to current. With current 28, "+4" gives 32, "20" gives 20
// and "-40" is clamped to 1. Unreadable text gives nullopt, and the enclosing size stays.
std::optional<double> parseSize(QString v, double current) {
    v = v.trimmed();
    bool ok = false;
    const double number = v.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    const bool relative = v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'));
    return std::clamp(relative ? current + number : number, kMinSize, kMaxSize);
}

// Reads an entity at html[at] == '&'; the character and its length, or nullopt.
std::optional<std::pair<QString, int>> readEntity(const QString& html, int at) {
    const int semi = int(html.indexOf(QLatin1Char(';'), at + 1));
    if (semi < 0 || semi - at > kMaxEntityLength) return std::nullopt;
    const QString name = html.mid(at + 1, semi - at - 1);
    // Counts both the '&' and the ';', so "&amp;" has length 5 and the caller skips exactly that
    // much.
    const int length = semi - at + 1;
    static const QMap<QString, QString> named{{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                              {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))}};
    // Entity names are matched with their case: "&AMP;" stays text.
    if (auto it = named.find(name); it != named.end()) return std::make_pair(*it, length);
    // Rejects "&;" and "&#;" before name[1] is read.
    if (name.size() < 2 || name[0] != QLatin1Char('#')) return std::nullopt;
    bool ok = false;
    uint code = 0;
    if (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X')) {
        if (name.size() < 3) return std::nullopt;
        code = name.mid(2).toUInt(&ok, 16);
    } else {
        code = name.mid(1).toUInt(&ok, 10);
    }
    // No NUL, no lone surrogates, nothing beyond Unicode, no control characters but the line break.
    const bool control = code < 0x20 && code != '\n';
    // ok is also false when the number overflows, so the range checks only matter for a code that
    // was really read.
    if (!ok || code == 0 || control || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return std::nullopt;
    const char32_t c = code;
    // A code above 0xFFFF becomes two QChars, which is why the result is a string: "&#x1F600;"
    // gives two units and a length of 9.
    return std::make_pair(QString::fromUcs4(&c, 1), length);
}
} // namespace

std::vector<TextRun> parseHtml(const QString& source, double baseSize) {
    QString html = source;
    // Done before any index is taken; all positions below refer to this copy.
    html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::vector<TextRun> runs;
    // Nesting depths, not flags: in "<b><b>x</b>y</b>" the y is still bold, because the first
    // closing tag only brings the depth from 2 to 1.
    int bold = 0, italic = 0, underline = 0;
    // The bottom entry is the base font and is never popped, so fonts.back() is valid throughout.
    std::vector<Font> fonts{{QColor(), baseSize}};
    QString pending;
    auto style = [&] {
        TextRun r;
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.underline = underline > 0;
        r.color = fonts.back().color;
        r.size = fonts.back().size;
        return r;
    };
    TextRun current = style();
    // Ends the current run. Merging with the previous run matters for tags around nothing:
    // "a<b></b>b" comes out as the single run "ab". Empty text makes no run.
    auto flush = [&] {
        if (pending.isEmpty()) return;
        current.text = pending;
        if (!runs.empty() && runs.back().sameStyle(current))
            runs.back().text += pending;
        else
            runs.push_back(current);
        pending.clear();
    };
    // The order matters: pending text was read under the old style and must be stored with it
    // before current changes.
    auto restyle = [&] {
        flush();
        current = style();
    };

    const int n = int(html.size());
    for (int i = 0; i < n;) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            if (auto tag = readTag(html, i)) {
                bool known = true;
                const QString& name = tag->name;
                const bool plain = tag->attributes.isEmpty();
                if (name == QLatin1String("br") && !tag->closing && plain) {
                    pending += QLatin1Char('\n');
                } else if ((name == QLatin1String("b") || name == QLatin1String("i") ||
                            name == QLatin1String("u")) &&
                           plain) {
                    // A reference to the counter of this tag, so opening and closing share the
                    // code below.
                    int& depth =
                        name == QLatin1String("b") ? bold : (name == QLatin1String("i") ? italic : underline);
                    if (tag->closing && depth == 0) {
                        known = false; // nothing open to close: shown as written
                    } else {
                        depth += tag->closing ? -1 : 1;
                        restyle();
                    }
                } else if (name == QLatin1String("font")) {
                    if (tag->closing) {
                        if (fonts.size() > 1) {
                            fonts.pop_back();
                            restyle();
                        } else {
                            known = false;
                        }
                    } else {
                        // Starts as a copy of the enclosing font, so an attribute that is absent
                        // or unreadable inherits its value.
                        Font f = fonts.back();
                        if (tag->attributes.contains("color")) {
                            const QColor color = parseColor(tag->attributes.value("color"));
                            if (color.isValid()) f.color = color;
                        }
                        if (tag->attributes.contains("size"))
                            if (auto size = parseSize(tag->attributes.value("size"), f.size)) f.size = *size;
                        // Pushed even when nothing changed, so that the matching closing tag pops
                        // this level and not an outer one.
                        fonts.push_back(f);
                        restyle();
                    }
                } else {
                    known = false;
                }
                if (known) {
                    i += tag->length;
                    continue;
                }
            }
            // Only the '<' is taken as text and the rest is read again, so in "<<b>a</b>" the
            // first '<' shows and the a is bold.
            pending += c;
            ++i;
        } else if (c == QLatin1Char('&')) {
            if (auto entity = readEntity(html, i)) {
                pending += entity->first;
                i += entity->second;
            } else {
                pending += c;
                ++i;
            }
        } else {
            pending += c;
            ++i;
        }
    }
    // Stores the text after the last style change; tags still open at the end need no closing.
    flush();
    return runs;
}

// Works character by character, so the '&' of an entity just written is not escaped again. "<b>"
// becomes "&lt;b&gt;", and a literal "&amp;" becomes "&amp;amp;", which parseHtml turns back into
// "&amp;".
QString escapeHtml(const QString& plain) {
    QString out;
    out.reserve(plain.size());
    for (QChar c : plain) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace ui
