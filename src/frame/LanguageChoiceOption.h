#pragma once
// One language tile of the language page: the flag, the language's name on a dark band over its
// lower edge, and the highlight frame while it is selected.
#include "core/MainView.h"

namespace display {
class Image;
class Quad;
class TextField;
} // namespace display

class LanguageChoiceOption : public MainView {
public:
    explicit LanguageChoiceOption(const QString& language);

    // "DEUTSCH", "ENGLISH", "FRANÇAIS", "ESPAÑOL"; the code itself for any other.
    static QString labelFor(const QString& language);
    // The page's title in that language ("SELECT A LANGUAGE" for any without its own).
    static QString titleFor(const QString& language);

    const QString language;
    bool selected() const { return selected_; }
    void setSelected(bool on);

    display::Image* flag() const { return flag_; }
    display::TextField* label() const { return label_; }
    display::Quad* labelBand() const { return labelBand_; }
    display::Image* marker() const { return marker_; }

private:
    display::Image* flag_ = nullptr;
    display::TextField* label_ = nullptr;
    display::Quad* labelBand_ = nullptr;
    display::Image* marker_ = nullptr;
    bool selected_ = false;
};
