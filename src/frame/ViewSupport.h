#pragma once
// What the popups, toasts and banners ask of the hub while they build themselves: texts, theme
// colours, sounds and the stage metrics. Each answers sensibly before the models of a start exist
// (a text key shows as itself, a missing theme as black, no sound plays).
#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace display {
class DisplayObject;
class Image;
} // namespace display

namespace viewsupport {

QString lang(const QString& key);
// The text of key, or "" when the key has no text.
QString langOrEmpty(const QString& key);
// text with the first "%s" replaced by with.
QString replaceFirst(const QString& text, const QString& with);
// text with the first "%s1" replaced by first and the first "%s2" by second.
QString replaceFirstPair(const QString& text, const QString& first, const QString& second);
// A colour of the active theme ("Popup.Background"), opaque.
QColor themeColor(const QString& key);
// The same, with the colour a page shows before any theme is loaded.
QColor themeColor(const QString& key, quint32 withoutTheme);
// That colour as 0xRRGGBB, as the headers and buttons take it.
quint32 themeRgb(const QString& key, quint32 withoutTheme = 0);
// A number of the active theme ("Chat.BubbleAlpha"); 1 without a theme.
double themeNumber(const QString& key);
// A font name of the active theme ("Chat.ChatMessageFont"); "Lato-Regular" without a theme.
QString themeFont(const QString& key);
QString themeBackground(const QString& key);
// The player's language ("de", "en", ...); "de" before the settings exist or while they name
// none ("" or "null").
QString language();
void playSound(const QString& name);
// A new image of the named texture; an empty one (nothing painted) when the store lacks it.
display::Image* image(const QString& name);
// Removes object from its parent and disposes it on the next turn of the clock, for an object
// whose own report or event runs now. stillUnwanted, when given, is asked then and may keep it;
// an object gone by then is left alone.
void removeOnNextTurn(display::DisplayObject* object, std::function<bool()> stillUnwanted = {});

// addPage of the hub (page name, its data, how the current page leaves, options).
void addPage(const QString& name, const QVariantMap& data = {},
             const QString& hideCurrent = QStringLiteral("left"), const QVariantMap& options = {});
// hideTutCircle of the hub.
void hideTutCircle();
// The flow test's switch.
bool ablauftestActive();

double stageWidth();
double stageHeight();
double scaleX(); // stageScaleX
double scaleY(); // stageScaleY

} // namespace viewsupport
