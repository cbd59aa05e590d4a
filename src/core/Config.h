#pragma once
// The build's constants and switches, the device's screen metrics and the small helpers every
// subsystem uses. One instance, reached with getInstance().
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <random>

struct LangEntry {
    QString lang;
    QString icon;
};

class Config {
public:
    static Config* getInstance();

    // Build switches (0 off, 1 on).
    static constexpr int DEBUG = 0;
    static constexpr int ABLAUFTEST = 0;
    static constexpr int VARIABLES_VIEW = 0;
    static constexpr int IMPORT_VIEW = 0;
    static constexpr int UNLOCK_LEVELS = 0;
    static constexpr int SHOW_STATS = 0;
    static constexpr int INTRO_VIDEO = 1;
    static constexpr int USE_NATIVE_VIDEOPLAYER = 0;

    // Versions and environment.
    static constexpr int VERSION = 45;
    static inline const QString APP_VERSION = QStringLiteral("1.11.9");
    static inline const QString ENV = QStringLiteral("prod");
    static inline const QString ABTEST_ENV = QStringLiteral("prod");

    // Font names.
    static inline const QString DEFAULT_FONT_LIGHT = QStringLiteral("Lato-Light");
    static inline const QString DEFAULT_FONT_REG = QStringLiteral("Lato-Regular");
    static inline const QString DEFAULT_FONT_BOLD = QStringLiteral("Lato-Bold");
    static inline const QString WITCHER_FONT = QStringLiteral("Theban");

    // Story and game constants.
    static constexpr int FIRST_CHAPTER = 50000;
    static constexpr int FIRST_NODE = 26644;
    static constexpr double STAR_UNLOCK_COST = 10;
    static constexpr double STAR_UNLOCK_MOD = 1;
    static constexpr double STAR_UNLOCK_SHOW = 3;
    static constexpr double STAR_UNLOCK_MIN_WITH_ADS = 1;
    static constexpr double NODE_REPLACE_DELAY = 0.1;
    static inline const QString DB_NAME = QStringLiteral("VesperineDB.db");

    // Addresses; the server's base address is a run setting (--server or the storage's config).
    static inline const QString API_PATH = QStringLiteral("/");
    static inline const QString CONTACT_PAGE = QStringLiteral("https://vesperine.example/de/kontakt");
    static inline const QString CONTACT_PAGE_EN = QStringLiteral("https://vesperine.example/en/contact");
    static inline const QString WEBSITE_ZEMBROOK = QStringLiteral("https://zembrook.example/de");
    static inline const QString WEBSITE_ZEMBROOK_EN = QStringLiteral("https://zembrook.example/en");
    static inline const QString WEBSITE_WYNDREL = QStringLiteral("https://wyndrel.example/de");
    static inline const QString WEBSITE_WYNDREL_EN = QStringLiteral("https://wyndrel.example/en");
    static inline const QString LINK_SHOP = QStringLiteral("https://shop.zembrook.example");
    // The game's pages in the two stores: Apple's (web address and the app's numeric id) and
    // Google's (web address and the package id).
    static inline const QString STORE_APPLE = QStringLiteral("https://apps.apple.com");
    static inline const QString STORE_APPLE_ID = QStringLiteral("1584210937");
    static inline const QString STORE_GOOGLE = QStringLiteral("https://play.google.com");
    static inline const QString STORE_GOOGLE_PACKAGE = QStringLiteral("com.zembrook.vesperine");

    static constexpr double RATIO_THESHOLD = 1.9;
    static inline const QString RESIZE_DYNAMIC = QStringLiteral("resizeDynamic");

    // Screen metrics, rewritten on every stage resize (updateMetrics).
    double defaultWidth() const { return defaultWidth_; }
    double defaultHeight() const { return defaultHeight_; }
    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    double aspectratio() const { return aspectratio_; }
    double stageScaleOriginalX() const { return stageScaleOriginalX_; }
    double stageScaleOriginalY() const { return stageScaleOriginalY_; }
    double stageScaleX() const { return stageScaleX_; }
    double stageScaleY() const { return stageScaleY_; }
    QString resizeType() const { return resizeType_; }

    const QVector<LangEntry>& langs() const;
    static const QStringList& byteUnits();

    // The server's base address without a trailing "/", empty when the game plays offline.
    QString url() const { return url_; }
    void setUrl(const QString& url);

    // Advertising and social identifiers for the current os ("" on desktop systems).
    QString adAppId() const;
    QString adUnitVideo() const;
    QString adUnitBanner() const;
    QString adMediationKey() const;
    QString socialAppId() const;
    // The devices that get test adverts only, and the attribution service's app identifiers.
    QStringList adTestDevices() const;
    QString attributionAppIdAndroid() const;
    QString attributionAppIdIos() const;

    // "win" for every desktop system, "ios" on iPhone and iPad, "android" otherwise.
    QString os() const;
    static QString osFromSystemString(const QString& systemString);
    QString device_string() const;
    QString device_lang() const;

    static QString formatBytes(std::uint32_t bytes);
    // A whole number from minNum to maxNum, both included. Inline: the board draws it for every
    // new block.
    int randomRange(int minNum, int maxNum) {
        // floor() without a library call: truncate, then step down where that rounded up.
        const double value = random() * (double(maxNum) - minNum + 1);
        int whole = static_cast<int>(value);
        if (value < whole) --whole;
        return whole + minNum;
    }
    double random() { // uniform in [0, 1)
        // 53 random bits, so the value is uniform in [0, 1) and never 1.
        return double(rng_() >> 11) * (1.0 / 9007199254740992.0);
    }
    int randomSort(const void* a = nullptr, const void* b = nullptr);
    // Seeds the one random source; the game seeds it from the device unless --seed is given.
    void seed(std::uint64_t value);
    // The one random source itself, for std::shuffle and for saving and restoring its state.
    std::mt19937_64& generator() { return rng_; }
    std::uint64_t currentSeed() const { return seed_; }

    static int getNumberOfDay(qint64 testDate);
    double getSafeSpace() const;
    static double degreesToRadians(double degrees) { return degrees * 3.141592653589793 / 180; }
    static double radiansToDegrees(double radians) { return radians * 180 / 3.141592653589793; }
    static QString slugify(const QString& str);

    // The resize rule: metrics for a native stage of width by height pixels.
    void updateMetrics(double width, double height);

private:
    Config();
    double defaultWidth_ = 640;
    double defaultHeight_ = 1136;
    double stageWidth_ = 640;
    double stageHeight_ = 960;
    double aspectratio_ = 1;
    double stageScaleOriginalX_ = 1;
    double stageScaleOriginalY_ = 1;
    double stageScaleX_ = 1;
    double stageScaleY_ = 1;
    QString resizeType_;
    QString url_;
    std::mt19937_64 rng_;
    std::uint64_t seed_ = 0;
};
