#pragma once
// The game's fonts by file name. The TrueType files of <assets>/fonts/ are registered on first
// use (or from a folder given here); a name that matches no font falls back to the system font.
#include <QFont>
#include <QString>

namespace display {

class Fonts {
public:
    // Registers every .ttf and .otf file in dir; returns how many were added.
    static int registerFolder(const QString& dir);
    // The largest pixel size a font is made at: larger than any screen's text.
    static constexpr int MAX_PIXEL_SIZE = 4096;
    // "Family-Style" (e.g. "Lato-Light") at a pixel size; bold raises a regular weight to bold.
    // The size is rounded to whole pixels, from 1 to MAX_PIXEL_SIZE (1 for one that is no number).
    static QFont font(const QString& name, double pixelSize, bool bold = false);
    // The height of the one line an empty text lays out to in that font, as a text layout gives
    // it; kept per font, so that empty labels need no layout.
    static double emptyLineHeight(const QString& name, double pixelSize, bool bold = false);
    // True when the family of name is installed or registered.
    static bool hasFamily(const QString& name);
};

} // namespace display
