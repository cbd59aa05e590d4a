/*
 * Free functions that pass a view's request on to the current start, the active hub or a
 * singleton, and keep no state of their own. The start or hub is looked up anew on each call, so
 * an answer can change once a start is ready. Texts and theme values then fall back to a default,
 * while requests to a hub are dropped, not queued.
 */
#include "frame/ViewSupport.h"
#include "core/hub/Navigation.h"
#include "core/hub/Overlays.h"
#include "core/hub/SoundAndVideo.h"

#include "core/Config.h"
#include "core/MyAssetManager.h"
#include "core/Start.h"
#include "data/AppServices.h"
#include "data/LanguageModel.h"
#include "data/SettingsModel.h"
#include "frame/ThemesModel.h"
#include "platform/display/Image.h"
#include "platform/time/Clock.h"

namespace viewsupport {

namespace {
// Views of the run, such as the tester's overlay, are built before the first start has its
// models and stay over reloads: they read the texts and the theme of a start once there is one.
const Start* start() {
    return Start::ready();
}
} // namespace

QString lang(const QString& key) {
    const Start* s = start();
    return s ? s->langModel().getLang(key) : key;
}

// Without a start this gives an empty string where lang() gives the key, so a caller can test the
// result for emptiness.
QString langOrEmpty(const QString& key) {
    const Start* s = start();
    return s ? s->langModel().getLang(key, true) : QString();
}

QString replaceFirst(const QString& text, const QString& with) {
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at < 0) return text;
    QString out = text;
    return out.replace(at, 2, with);
}

// The placeholders may stand in either order and either may be missing: "%s2 of %s1" with "A" and
// "B" becomes "B of A".
QString replaceFirstPair(const QString& text, const QString& first, const QString& second) {
    QString out = text;
    qsizetype at = out.indexOf(QStringLiteral("%s1"));
    if (at >= 0) out.replace(at, 3, first);
    at = out.indexOf(QStringLiteral("%s2"));
    if (at >= 0) out.replace(at, 3, second);
    return out;
}

QColor themeColor(const QString& key) {
    return themeColor(key, 0x000000);
}

// rgb() carries the opaque alpha in its top byte; the mask drops it, so 0xFF336699 becomes
// 0x336699.
quint32 themeRgb(const QString& key, quint32 withoutTheme) {
    return themeColor(key, withoutTheme).rgb() & 0xFFFFFFu;
}

// withoutTheme counts only while there is no start. The top byte of the value is replaced by full
// alpha: 0x80336699 ends as 0xFF336699.
QColor themeColor(const QString& key, quint32 withoutTheme) {
    const Start* s = start();
    const quint32 value = s ? s->themesModel().getUint(key) : withoutTheme;
    return QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu)));
}

double themeNumber(const QString& key) {
    const Start* s = start();
    return s ? s->themesModel().getNumber(key) : 1;
}

QString themeFont(const QString& key) {
    const Start* s = start();
    return s ? s->themesModel().getFontName(key) : QStringLiteral("Lato-Regular");
}

QString themeBackground(const QString& key) {
    const Start* s = start();
    return s ? s->themesModel().getBackground(key) : QStringLiteral("bg_chat");
}

// The settings are asked for directly, not through start().
QString language() {
    const SettingsModel* settings = Start::activeSettings();
    const QString language = settings ? settings->getLangugeString() : QString();
    return language.isEmpty() || language == QLatin1String("null") ? QStringLiteral("de") : language;
}

void playSound(const QString& name) {
    if (auto* hub = SoundAndVideo::active()) hub->playSound(name);
}

// Never returns null, so callers such as TutCircle can size and place the result unchecked.
display::Image* image(const QString& name) {
    display::Image* img = MyAssetManager::getInstance()->getTextureAsImage(name);
    return img ? img : new display::Image(nullptr);
}

void removeOnNextTurn(display::DisplayObject* object, std::function<bool()> stillUnwanted) {
    // The object owns the wait: one deleted meanwhile takes it along.
    timekeeping::Clock::instance().singleShot(
        0,
        [object, stillUnwanted = std::move(stillUnwanted)] {
            // The disposed check comes first, so stillUnwanted is not called for a disposed
            // object; an empty stillUnwanted means removal goes ahead.
            if (!object->isDisposed() && (!stillUnwanted || stillUnwanted())) object->removeFromParent(true);
        },
        object);
}

void addPage(const QString& name, const QVariantMap& data, const QString& hideCurrent,
             const QVariantMap& options) {
    if (auto* hub = Navigation::active()) hub->addPage(name, data, hideCurrent, options);
}

void hideTutCircle() {
    if (auto* hub = Overlays::active()) hub->hideTutCircle();
}

bool ablauftestActive() {
    return AppServices::ablauftestActive();
}

// Read from Config on each call; a view that computes its size once, as TutCircle does in its
// constructor, keeps the metrics of that moment.
double stageWidth() {
    return Config::getInstance()->stageWidth();
}
double stageHeight() {
    return Config::getInstance()->stageHeight();
}
double scaleX() {
    return Config::getInstance()->stageScaleX();
}
double scaleY() {
    return Config::getInstance()->stageScaleY();
}

} // namespace viewsupport
