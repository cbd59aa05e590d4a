#pragma once
// How a text field draws its text. Fonts are named by file name ("Lato-Regular", "Lato-Bold",
// "Lato-Light"); bold on a regular face picks its bold weight.
#include <QColor>
#include <QString>

namespace display {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which sides of the field follow the text: Horizontal keeps one line and sets the width,
// Vertical wraps at the width and sets the height, Both keeps one line and sets both.
enum class TextAutoSize { None, Horizontal, Vertical, Both };

struct TextFormat {
    QString font = QStringLiteral("Lato-Regular");
    double size = 12; // pixels
    QColor color = Qt::black;
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    double leading = 0; // extra pixels between lines

    bool operator==(const TextFormat&) const = default;
};

} // namespace display
