#include "platform/display/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace display {

namespace {
bool triedDefaultFolders = false;
// Asking the font database for a family goes through fontconfig each time, which costs more than
// laying out the text; every entry of a chat asks, so the answers are kept until a folder adds
// fonts.
QHash<QString, bool>& knownFamilies() {
    static QHash<QString, bool> known;
    return known;
}

// The fonts made so far by name, pixel size and boldness. A QFont keeps the font engines it has
// found, so a text laid out in a font that was asked for before skips that search too.
struct FontKey {
    QString name;
    int pixels;
    bool bold;
    bool operator==(const FontKey& o) const { return pixels == o.pixels && bold == o.bold && name == o.name; }
};
size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.name, key.pixels, key.bold);
}
QHash<FontKey, QFont>& madeFonts() {
    static QHash<FontKey, QFont> made;
    return made;
}
QHash<FontKey, double>& emptyLines() {
    static QHash<FontKey, double> heights;
    return heights;
}
FontKey keyOf(const QString& name, double pixelSize, bool bold) {
    // qRound of a size past int's range is undefined; a size that is no number is none at all.
    const double size =
        std::isfinite(pixelSize) ? std::clamp(pixelSize, 1.0, double(Fonts::MAX_PIXEL_SIZE)) : 1.0;
    return FontKey{name, qRound(size), bold};
}

bool familyInstalled(const QString& family) {
    QHash<QString, bool>& known = knownFamilies();
    const auto it = known.constFind(family);
    if (it != known.constEnd()) return *it;
    const bool installed = QFontDatabase::hasFamily(family);
    known.insert(family, installed);
    return installed;
}

void registerDefaultFolders() {
    if (triedDefaultFolders) return;
    triedDefaultFolders = true;
    // The build puts assets/ beside the game; tests and benchmarks run one or two levels below.
    const QString base = QCoreApplication::applicationDirPath();
    for (const char* rel : {"/assets/fonts", "/../assets/fonts", "/../../assets/fonts"})
        if (Fonts::registerFolder(base + QLatin1String(rel)) > 0) return;
}

QFont::Weight weightOf(const QString& style) {
    static const QHash<QString, QFont::Weight> weights{
        {"hairline", QFont::Thin},  {"thin", QFont::Thin},       {"light", QFont::Light},
        {"regular", QFont::Normal}, {"medium", QFont::Medium},   {"semibold", QFont::DemiBold},
        {"bold", QFont::Bold},      {"heavy", QFont::ExtraBold}, {"black", QFont::Black}};
    return weights.value(style.toLower().remove(QStringLiteral("italic")), QFont::Normal);
}
} // namespace

int Fonts::registerFolder(const QString& dir) {
    int added = 0;
    const QDir folder(dir);
    for (const QString& file : folder.entryList({"*.ttf", "*.otf"}, QDir::Files))
        if (QFontDatabase::addApplicationFont(folder.filePath(file)) >= 0) ++added;
    if (added > 0) {
        knownFamilies().clear();
        madeFonts().clear();
        emptyLines().clear();
    }
    return added;
}

bool Fonts::hasFamily(const QString& name) {
    registerDefaultFolders();
    return familyInstalled(name.section(QLatin1Char('-'), 0, 0));
}

QFont Fonts::font(const QString& name, double pixelSize, bool bold) {
    registerDefaultFolders();
    const FontKey key = keyOf(name, pixelSize, bold);
    QHash<FontKey, QFont>& made = madeFonts();
    if (const auto it = made.constFind(key); it != made.constEnd()) return *it;
    const QString family = name.section(QLatin1Char('-'), 0, 0);
    const QString style = name.section(QLatin1Char('-'), 1);
    QFont font = familyInstalled(family) ? QFont(family) : QGuiApplication::font();
    QFont::Weight weight = weightOf(style);
    if (bold && weight < QFont::Bold) weight = QFont::Bold;
    font.setWeight(weight);
    font.setItalic(style.contains(QLatin1String("Italic"), Qt::CaseInsensitive));
    font.setPixelSize(key.pixels);
    // Hinting moves glyphs between sizes and platforms; the layout should not.
    font.setHintingPreference(QFont::PreferNoHinting);
    made.insert(key, font);
    return font;
}

double Fonts::emptyLineHeight(const QString& name, double pixelSize, bool bold) {
    const FontKey key = keyOf(name, pixelSize, bold);
    QHash<FontKey, double>& known = emptyLines();
    if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
    QTextLayout layout(QString(), font(name, pixelSize, bold));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e7); // a line has its height once laid out
    const double height = line.isValid() ? line.height() : 0;
    layout.endLayout();
    known.insert(key, height);
    return height;
}

} // namespace display
