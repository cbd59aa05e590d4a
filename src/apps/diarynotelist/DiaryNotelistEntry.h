#pragma once
// One diary note in the notes app: its headline on one line with an arrow, and its text, which
// a tap shows or hides. An unread note stands in the attention colour; its first expansion
// marks it read, and once the model confirms it the headline turns bold in the normal colour.
#include "core/MainView.h"

#include <QVariantMap>

namespace display {
class Image;
class Quad;
class Sprite;
class TextField;
} // namespace display

class DiaryNotelistEntry : public MainView {
public:
    // Sent (not bubbling) after each change of the entry's height.
    static inline const QString ENTRY_CLICKED = QStringLiteral("levelEntryClicked");
    static constexpr double GAP_X = 40;
    static constexpr double GAP_Y = 20;

    explicit DiaryNotelistEntry(const QVariantMap& diarynote);

    void showDesc();
    void hideDesc();
    bool isExpanded() const { return expanded_; }
    // The entry's height as laid out: down to its line.
    double entryHeight() const;

    display::TextField* headline() const { return headline_; }
    display::TextField* text() const { return text_; }
    display::Sprite* arrow() const { return arrowBox_; }

private:
    void build();
    void onReaded(const QVariant& data);
    void placeLine();

    display::TextField* headline_ = nullptr;
    display::Sprite* arrowBox_ = nullptr;
    display::Image* arrow_ = nullptr;
    display::TextField* text_ = nullptr;
    display::Quad* line_ = nullptr;
    bool expanded_ = false;
    QVariantMap diarynote_;
    double fullHeight_ = 0;
};
