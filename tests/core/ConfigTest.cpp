/*
 * Checks the stage metrics, random numbers and URL held by the Config singleton, and its static
 * helpers for system names, byte counts, day distances and slugs. The tests share the one
 * instance, so metrics, seed and URL carry over from one test to the next; a test that depends on
 * them sets them first. The day test also switches the shared clock to manual and leaves it so.
 */
#include "core/Config.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>
#include <set>

struct MetricsCase {
    double width, height;
    double scaleX, scaleY, aspect, safeSpace;
};

class StageMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(StageMetricsTest, ScalesAndSafeSpaceFollowTheResizeRule) {
    const MetricsCase c = GetParam();
    Config* config = Config::getInstance();
    config->updateMetrics(c.width, c.height);
    EXPECT_NEAR(config->stageScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(config->stageScaleY(), c.scaleY, 1e-4);
    EXPECT_NEAR(config->aspectratio(), c.aspect, 1e-4);
    // The table gives safe space to fewer places, 41.81 for 41.8134, hence the wider tolerance.
    EXPECT_NEAR(config->getSafeSpace(), c.safeSpace, 1e-2);
    EXPECT_EQ(config->resizeType(), "resizeDynamic");
}

// In these rows scaleX is width / 640 and aspect is height / width. scaleY is height / 1136 up to
// aspect 1.9 (950 / 1136 = 0.83627), but equals scaleX in the rows from 2.0 on, where 960 / 1136
// would give 0.845 instead of 0.75. Safe space is 0 up to 1.7787 and 50 times scaleY in the taller
// rows: 50 * 0.83627 = 41.81.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, StageMetricsTest,
                         ::testing::Values(MetricsCase{640, 1136, 1, 1, 1.775, 0},
                                           MetricsCase{320, 568, 0.5, 0.5, 1.775, 0},
                                           MetricsCase{480, 960, 0.75, 0.75, 2.0, 37.5},
                                           MetricsCase{500, 950, 0.78125, 0.83627, 1.9, 41.81},
                                           MetricsCase{375, 667, 0.5859, 0.58715, 1.7787, 0},
                                           MetricsCase{1080, 2400, 1.6875, 1.6875, 2.2222, 84.375}));

TEST(ConfigTest, ResizeToNothingKeepsPreviousMetrics) {
    Config* config = Config::getInstance();
    config->updateMetrics(640, 1136);
    // A zero width would leave the aspect a division by zero, so this call must change nothing.
    config->updateMetrics(0, 0);
    EXPECT_DOUBLE_EQ(config->stageWidth(), 640);
    EXPECT_DOUBLE_EQ(config->stageScaleY(), 1);
}

TEST(ConfigTest, EveryDesktopSystemCountsAsWin) {
    struct Case {
        const char* system;
        const char* os;
    };
    for (const Case& c :
         {Case{"windows", "win"}, Case{"macos", "win"}, Case{"osx", "win"}, Case{"debian", "win"},
          Case{"ubuntu", "win"}, Case{"ios", "ios"}, Case{"android", "android"}}) {
        EXPECT_EQ(Config::osFromSystemString(c.system), c.os) << c.system;
    }
    EXPECT_EQ(Config::getInstance()->os(), "win"); // this machine is a desktop
}

TEST(ConfigTest, FormatBytes) {
    EXPECT_EQ(Config::formatBytes(0), "0.00bytes");
    EXPECT_EQ(Config::formatBytes(512), "512.00bytes");
    EXPECT_EQ(Config::formatBytes(1024), "1.00Kb");
    EXPECT_EQ(Config::formatBytes(1572864), "1.50MB");
    // One byte short of 4 * 1024^3, so the unit is already GB and two decimals round the number up
    // to 4.00.
    EXPECT_EQ(Config::formatBytes(4294967295u), "4.00GB");
}

TEST(ConfigTest, RandomRangeStaysInBoundsAndSeedReplays) {
    Config* config = Config::getInstance();
    config->seed(7);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = config->randomRange(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        seen.insert(v);
        // The first twenty draws are kept to compare with the replay after the second seed(7).
        if (i < 20) first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 4u); // every value is reachable, the upper bound included
    config->seed(7);
    for (int v : first)
        EXPECT_EQ(config->randomRange(3, 6), v);
    for (int i = 0; i < 100; ++i) {
        const int s = config->randomSort();
        EXPECT_TRUE(s == -1 || s == 1);
    }
}

TEST(ConfigTest, NumberOfDayRoundsUp) {
    auto& clock = timekeeping::Clock::instance();
    clock.useManual(1800000000000);
    const qint64 now = clock.now();
    const qint64 hour = 3600000;
    // The distance from now is counted in 24-hour days and rounded up, towards the future: -36 h
    // is -1.5 and gives -1, +25 h is about 1.04 and gives 2. An hour ago therefore still counts as
    // 0, while an hour ahead is already 1.
    EXPECT_EQ(Config::getNumberOfDay(now - hour), 0);
    EXPECT_EQ(Config::getNumberOfDay(now - 36 * hour), -1);
    EXPECT_EQ(Config::getNumberOfDay(now + hour), 1);
    EXPECT_EQ(Config::getNumberOfDay(now + 25 * hour), 2);
}

TEST(ConfigTest, Slugify) {
    EXPECT_EQ(Config::slugify(QString::fromUtf8("  Renée Müller ")), "renee-muller");
    EXPECT_EQ(Config::slugify("Anne_Marie"), "anne-marie");
    // The letter ß is dropped, not written as ss: unlike é and ü it does not decompose into a base
    // letter and an accent.
    EXPECT_EQ(Config::slugify(QString::fromUtf8("Straße")), "strae");
    EXPECT_EQ(Config::slugify("a  -- b"), "a-b");
    EXPECT_EQ(Config::slugify("   "), "");
    EXPECT_EQ(Config::slugify(""), "");
    // Outer spaces are trimmed, but outer hyphens stay.
    EXPECT_EQ(Config::slugify("-Jo-"), "-jo-");
}

TEST(ConfigTest, UrlLosesTrailingSlash) {
    Config* config = Config::getInstance();
    config->setUrl("http://127.0.0.1:9/");
    EXPECT_EQ(config->url(), "http://127.0.0.1:9");
    config->setUrl("");
}
