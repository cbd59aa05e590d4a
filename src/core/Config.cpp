/*
 * Holds values the whole run shares: the server address, facts about the device, the random source
 * and the stage's scales. They sit in one instance, built on first use and never deleted.
 * updateMetrics() stores the scales and the aspect ratio together, and getSafeSpace() reads what
 * it last stored, so it must be asked again after a change of size. The other methods are small
 * conversions for dates, byte counts and names.
 */
#include "core/Config.h"

#include "platform/device/DeviceInfo.h"
#include "platform/time/Clock.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cmath>

Config* Config::getInstance() {
    static Config* instance = new Config();
    return instance;
}

Config::Config() {
    // Each run starts from a fresh system seed; a later seed() call replaces it with a known value
    // so that draws can be repeated.
    seed(QRandomGenerator::system()->generate64());
}

const QVector<LangEntry>& Config::langs() const {
    static const QVector<LangEntry> list{
        {QStringLiteral("de"), QStringLiteral("flag_de")},
        {QStringLiteral("en"), QStringLiteral("flag_en")},
        {QStringLiteral("fr"), QStringLiteral("flag_fr")},
    };
    return list;
}

const QStringList& Config::byteUnits() {
    static const QStringList units{"bytes", "Kb", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    return units;
}

void Config::setUrl(const QString& url) {
    url_ = url;
    // Removes every slash at the end, so "host//" becomes "host".
    while (url_.endsWith('/'))
        url_.chop(1);
}

// No advertising or social network runs on desktop systems, the only ones this build targets;
// the phone builds fill these in.
QString Config::adAppId() const {
    return QString();
}
QString Config::adUnitVideo() const {
    return QString();
}
QString Config::adUnitBanner() const {
    return QString();
}
QString Config::adMediationKey() const {
    return QString();
}
QString Config::socialAppId() const {
    return QString();
}
QStringList Config::adTestDevices() const {
    return {};
}
QString Config::attributionAppIdAndroid() const {
    return QString();
}
QString Config::attributionAppIdIos() const {
    return QString();
}

QString Config::osFromSystemString(const QString& s) {
    // Every desktop system counts as "win", Linux included: the phone-only services must stay off.
    const QString lower = s.toLower();
    // "ios" has to match as a whole, while the other words may stand anywhere in the text.
    if (lower.contains("iphone") || lower.contains("ipad") || lower == "ios") return QStringLiteral("ios");
    if (lower.contains("android")) return QStringLiteral("android");
    return QStringLiteral("win");
}

QString Config::os() const {
    return osFromSystemString(QSysInfo::productType());
}

QString Config::device_string() const {
    // Desktop systems report no manufacturer; the phone builds give the device's.
    return QStringLiteral("Desktop ; ") + QSysInfo::prettyProductName();
}

QString Config::device_lang() const {
    return device::DeviceInfo::language();
}

// 1536 gives level 1 and "1.50Kb", without a space. Zero is set apart because it has no logarithm.
// A 32-bit count reaches level 3 at most, well inside the list of units.
QString Config::formatBytes(std::uint32_t bytes) {
    const int level =
        bytes == 0 ? 0 : static_cast<int>(std::floor(std::log(double(bytes)) / std::log(1024.0)));
    const double value = bytes / std::pow(1024.0, level);
    return QString::number(value, 'f', 2) + byteUnits().at(level);
}

void Config::seed(std::uint64_t value) {
    seed_ = value;
    rng_.seed(value);
}

int Config::randomSort(const void*, const void*) {
    return random() < 0.5 ? -1 : 1;
}

// Days from now, rounded up: an hour ahead gives 1, twelve hours ago gives 0 and 36 hours ago
// gives -1.
int Config::getNumberOfDay(qint64 testDate) {
    const double days = double(testDate - timekeeping::Clock::instance().now()) / 86400000.0;
    return static_cast<int>(std::ceil(days));
}

double Config::getSafeSpace() const {
    return aspectratio_ >= RATIO_THESHOLD ? 50 * stageScaleY_ : 0;
}

QString Config::slugify(const QString& str) {
    // The two strings are read in step, character by character, so they must keep the same length
    // and order.
    static const QString from = QString::fromUtf8("àáäâèéëêìíïîòóöôùúüûñç·/_,:;");
    static const QString to = QStringLiteral("aaaaeeeeiiiioooouuuunc------");
    QString s = str.trimmed().toLower();
    for (int i = 0; i < from.size(); ++i)
        s.replace(from[i], to[i]);
    static const QRegularExpression invalid(QStringLiteral("[^a-z0-9 \\-]"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression dashes(QStringLiteral("-+"));
    // Spaces and dashes survive this step and are joined afterwards, dashes last: "a / b" becomes
    // "a - b", then "a---b", then "a-b".
    s.remove(invalid);
    s.replace(spaces, QStringLiteral("-"));
    s.replace(dashes, QStringLiteral("-"));
    return s;
}

void Config::updateMetrics(double width, double height) {
    // This also keeps a zero width out of the division for the aspect ratio.
    if (width <= 0 || height <= 0) return; // keep the previous metrics
    stageWidth_ = width;
    stageHeight_ = height;
    resizeType_ = RESIZE_DYNAMIC;
    stageScaleOriginalX_ = stageWidth_ / defaultWidth_;
    stageScaleOriginalY_ = stageHeight_ / defaultHeight_;
    stageScaleX_ = stageScaleOriginalX_;
    aspectratio_ = stageHeight_ / stageWidth_;
    // Up to the threshold the height is scaled on its own. A taller screen uses the horizontal
    // scale for both directions, so the picture is not stretched lengthwise.
    stageScaleY_ = aspectratio_ <= RATIO_THESHOLD ? stageScaleOriginalY_ : stageScaleX_;
}
