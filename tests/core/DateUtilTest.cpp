#include "core/DateUtil.h"
#include "platform/time/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

using timekeeping::Clock;

namespace {

// A fixed zone with summer time (UTC+1, UTC+2 from the end of March to the end of October),
// whatever the machine is set to.
class DateUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedTz_ = qgetenv("TZ");
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
        Clock::instance().cancelAll();
    }
    void TearDown() override {
        if (hadTz_)
            qputenv("TZ", savedTz_);
        else
            qunsetenv("TZ");
        tzset();
        Clock::instance().cancelAll();
    }
    static qint64 utc(int year, int month, int day, int hour, int minute) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
    }
    DateUtil dateUtil;

private:
    QByteArray savedTz_;
    bool hadTz_ = false;
};

TEST_F(DateUtilTest, FormatsTheLocalTimeOfDayOnTheTwentyFourHourClock) {
    struct Case {
        qint64 stamp;
        const char* expected;
    };
    const Case cases[] = {
        {utc(2027, 1, 1, 18, 5), "19:05"},          // seven past five in the evening, winter time
        {utc(2027, 7, 1, 7, 5), "09:05"},           // summer time, leading zeros
        {utc(2027, 1, 1, 23, 0), "00:00"},          // local midnight, the next day
        {utc(2027, 3, 28, 0, 59), "01:59"},         // the hour before the clocks go forward
        {utc(2027, 3, 28, 1, 0), "03:00"},          // and after
        {utc(2027, 1, 1, 10, 30) + 59999, "11:30"}, // seconds are dropped, not rounded
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateUtil.getTime(c.stamp), c.expected) << c.expected;
}

TEST_F(DateUtilTest, WithoutATimeStampItIsNowFromTheClock) {
    Clock::instance().useManual(utc(2027, 1, 1, 12, 34));
    EXPECT_EQ(dateUtil.getTime(), "13:34");
    Clock::instance().advance(60000);
    EXPECT_EQ(dateUtil.getTime(), "13:35");
    EXPECT_EQ(dateUtil.getTime(QDateTime()), "13:35");
}

TEST_F(DateUtilTest, TakesADate) {
    const QDateTime date(QDate(2027, 1, 1), QTime(18, 5), QTimeZone::utc());
    EXPECT_EQ(dateUtil.getTime(date), "19:05");
}

} // namespace
