/*
 * Compiles a pattern of characters, ranges and "^" switches into an ordered list of ranges, then
 * tests text against it. It works on whole code points, so a character outside the basic plane is
 * kept or dropped as one. An empty pattern allows everything.
 */
#include "platform/ui/CharacterRestrict.h"

namespace ui {

CharacterRestrict::CharacterRestrict(const QString& pattern) : pattern_(pattern) {
    if (pattern.isEmpty()) return;
    const std::u32string chars = pattern.toStdU32String();
    size_t i = 0;
    bool include = true;
    startsAllowed_ = false;
    // A leading "^" starts from everything allowed: "^0-9" refuses only digits.
    if (chars[0] == U'^') {
        startsAllowed_ = true;
        include = false;
        i = 1;
    }
    // One character of the pattern, with "\" taking the next one literally.
    auto next = [&](char32_t& c, bool& escaped) {
        escaped = chars[i] == U'\\' && i + 1 < chars.size();
        if (escaped) ++i;
        c = chars[i++];
    };
    while (i < chars.size()) {
        char32_t c;
        bool escaped;
        next(c, escaped);
        if (!escaped && c == U'^') {
            include = !include;
            continue;
        }
        char32_t to = c;
        // "a-z"; a "-" at the very end or start of a part stands for itself.
        if (i + 1 < chars.size() && chars[i] == U'-') {
            ++i;
            bool escapedTo;
            next(to, escapedTo);
            // A reversed range such as "z-a" is read as "a-z".
            if (to < c) std::swap(c, to);
        }
        ranges_.push_back({c, to, include});
    }
}

bool CharacterRestrict::allows(char32_t c) const {
    if (pattern_.isEmpty()) return true;
    // The last matching range decides: with "a-z^m", "m" is first allowed, then refused.
    bool allowed = startsAllowed_;
    for (const Range& r : ranges_)
        if (c >= r.from && c <= r.to) allowed = r.include;
    return allowed;
}

QString CharacterRestrict::filter(const QString& text) const {
    if (pattern_.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toStdU32String())
        if (allows(c)) out.append(QString::fromUcs4(&c, 1));
    return out;
}

} // namespace ui
