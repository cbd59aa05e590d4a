#pragma once
// Which characters a text input takes, written as a short pattern: "0-9" (digits only),
// "a-zA-Z " (letters and the space), "^<>" (everything but angle brackets), "A-Z^Q" (capitals
// but Q). A leading "^" starts from every character; each later "^" switches between adding and
// removing; "\" takes the next character as itself ("\-", "\^", "\\"). The last part that
// names a character decides. An empty pattern allows everything.
#include <QString>
#include <vector>

namespace ui {

class CharacterRestrict {
public:
    CharacterRestrict() = default;
    explicit CharacterRestrict(const QString& pattern);

    QString pattern() const { return pattern_; }
    bool isEmpty() const { return pattern_.isEmpty(); }
    bool allows(char32_t c) const;
    // text without the characters that are not allowed.
    QString filter(const QString& text) const;

private:
    struct Range {
        char32_t from, to;
        bool include;
    };
    QString pattern_;
    bool startsAllowed_ = true;
    std::vector<Range> ranges_;
};

} // namespace ui
