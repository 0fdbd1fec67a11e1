/*
 * Checks that OLE dates (days since 30 December 1899, with the time of day as the fraction)
 * convert to calendar fields and back, and that they can be written as text. Fixed cases cover the
 * epoch, negative dates, rounding and the range limits; two loops then compare long stretches of
 * dates with a calendar and times computed here. The tests share helpers but no changing state, so
 * their order does not matter.
 */
#include "base/text/DateParts.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

DateParts Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    DateParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    parts.second = second;
    return parts;
}

// A plain Gregorian calendar to walk the OLE range day by day.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when 400 divides them, so February has 28 days in 1900 and
    // 29 in 2000.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

TEST(DateParts, FromOleDateGivesCalendarFields)
{
    // Weekdays count from Sunday as 0. Before the epoch the fraction still runs forward within its
    // day: -1.25 is 29 December at 06:00, not 28 December at 18:00. Seconds are rounded, so
    // 0.99999 of a day, 86399.136 seconds, stays 23:59:59.
    struct Case { double date; int year, month, day, hour, minute, second, weekday; };
    const Case cases[] = {
        {0.5, 1899, 12, 30, 12, 0, 0, 6},
        {0, 1899, 12, 30, 0, 0, 0, 6},
        {1, 1899, 12, 31, 0, 0, 0, 0},
        {-1, 1899, 12, 29, 0, 0, 0, 5},
        {-1.25, 1899, 12, 29, 6, 0, 0, 5},
        {2, 1900, 1, 1, 0, 0, 0, 1},
        {60, 1900, 2, 28, 0, 0, 0, 3},
        {61, 1900, 3, 1, 0, 0, 0, 4},
        {36526, 2000, 1, 1, 0, 0, 0, 6},
        {36526.75, 2000, 1, 1, 18, 0, 0, 6},
        {36526 + (13 * 3600 + 14 * 60 + 15) / 86400.0, 2000, 1, 1, 13, 14, 15, 6},
        {44927, 2023, 1, 1, 0, 0, 0, 0},
        {-657434, 100, 1, 1, 0, 0, 0, 5},
        {2958465.99999, 9999, 12, 31, 23, 59, 59, 5},
        // A time that rounds up to midnight is the next day's start.
        {36526.9999999, 2000, 1, 2, 0, 0, 0, 0},
        {36526 + 59.6 / 86400, 2000, 1, 1, 0, 1, 0, 6},
    };
    for (const Case& c : cases) {
        DateParts parts;
        ASSERT_TRUE(parts.FromOleDate(c.date)) << c.date;
        EXPECT_EQ(parts.year, c.year) << c.date;
        EXPECT_EQ(parts.month, c.month) << c.date;
        EXPECT_EQ(parts.day, c.day) << c.date;
        EXPECT_EQ(parts.hour, c.hour) << c.date;
        EXPECT_EQ(parts.minute, c.minute) << c.date;
        EXPECT_EQ(parts.second, c.second) << c.date;
        EXPECT_EQ(parts.weekday, c.weekday) << c.date;
    }
}

TEST(DateParts, FromOleDateRefusesDatesOutsideTheRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The range runs from -657434 to 2958465, so 2958466 and -657435.5 lie just outside it, and
    // 9.3e18 exceeds a signed 64-bit integer. A refusal must leave the fields as they were.
    const double bad[] = {nan, inf, -inf, 1e300, -1e300, 2958466, -657435.5, 9.3e18};
    for (double date : bad) {
        DateParts parts = Make(2001, 2, 3, 4, 5, 6);
        EXPECT_FALSE(parts.FromOleDate(date)) << date;
        EXPECT_EQ(parts.year, 2001);
        EXPECT_EQ(parts.second, 6);
    }
}

TEST(DateParts, ToOleDateCountsDaysAndTime)
{
    struct Case { DateParts parts; double date; };
    const Case cases[] = {
        {Make(2000, 1, 1), 36526},
        {Make(1899, 12, 30), 0},
        {Make(1899, 12, 30, 12), 0.5},
        {Make(1899, 12, 29, 6), -1.25},
        {Make(2000, 1, 1, 18), 36526.75},
        {Make(1900, 3, 1), 61},
        {Make(100, 1, 1), -657434},
        {Make(9999, 12, 31), 2958465},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.parts.ToOleDate(), c.date, 1e-9) << c.date;
}

TEST(DateParts, EveryDayOfTheRangeRoundTrips)
{
    int year = 100, month = 1, day = 1, weekday = 5;
    // Whole serials are exact in a double, so they are compared without a tolerance. ASSERT stops
    // at the first mismatch, which could otherwise repeat over more than three million days.
    for (int serial = -657434; serial <= 2958465; ++serial) {
        DateParts parts;
        ASSERT_TRUE(parts.FromOleDate(serial)) << serial;
        ASSERT_EQ(parts.year, year) << serial;
        ASSERT_EQ(parts.month, month) << serial;
        ASSERT_EQ(parts.day, day) << serial;
        ASSERT_EQ(parts.weekday, weekday) << serial;
        ASSERT_EQ(parts.ToOleDate(), serial) << serial;

        weekday = (weekday + 1) % 7;
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

TEST(DateParts, TimesRoundTripToTheSecond)
{
    for (int serial = -40000; serial <= 80000; serial += 997) {
        for (int seconds = 0; seconds < 86400; seconds += 3593) {
            // The time moves away from zero on either side: 3593 seconds into day -40000 is about
            // -40000.0416. Adding instead would name day -39999 at a late hour.
            const double date = serial < 0 ? serial - seconds / 86400.0 : serial + seconds / 86400.0;
            DateParts parts;
            ASSERT_TRUE(parts.FromOleDate(date));
            EXPECT_EQ(parts.hour * 3600 + parts.minute * 60 + parts.second, seconds) << date;
            EXPECT_NEAR(parts.ToOleDate(), date, 0.5 / 86400) << date;
        }
    }
}

TEST(DateParts, SetTodayIsTodaysLocalDateAtMidnight)
{
    // Midnight may pass between the calls, so the date may match the clock read before or after.
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    DateParts parts = Make(1, 1, 1, 9, 9, 9);
    parts.SetToday();
    GetLocalTime(&after);
    EXPECT_TRUE((parts.year == before.wYear && parts.month == before.wMonth && parts.day == before.wDay)
        || (parts.year == after.wYear && parts.month == after.wMonth && parts.day == after.wDay));
    EXPECT_EQ(parts.hour, 0);
    EXPECT_EQ(parts.minute, 0);
    EXPECT_EQ(parts.second, 0);
    // FromOleDate finds the weekday from the serial, which gives SetToday's weekday something to
    // be compared with.
    DateParts again;
    ASSERT_TRUE(again.FromOleDate(parts.ToOleDate()));
    EXPECT_EQ(again.weekday, parts.weekday);
}

TEST(DateParts, FormatOleDateWritesLongAndShortDates)
{
    DateParts parts = Make(2037, 11, 23, 15, 30);
    std::wstring longDate, shortDate;
    ASSERT_TRUE(FormatOleDate(longDate, 0, parts.ToOleDate()));
    ASSERT_TRUE(FormatOleDate(shortDate, 1, parts.ToOleDate()));
    // Looking for digits alone keeps the test independent of month names and field order; "37"
    // matches two-digit and four-digit years alike.
    EXPECT_NE(longDate.find(L"2037"), std::wstring::npos) << longDate;
    EXPECT_NE(longDate.find(L"23"), std::wstring::npos) << longDate;
    EXPECT_NE(shortDate.find(L"37"), std::wstring::npos) << shortDate;
    EXPECT_NE(shortDate.find(L"23"), std::wstring::npos) << shortDate;
    EXPECT_NE(longDate, shortDate);
    EXPECT_LE(longDate.size(), 200u);
}

TEST(DateParts, FormatOleDateRefusesBadStyleAndDate)
{
    // The stale text shows that a refusal empties the output instead of leaving an old date in it.
    std::wstring text = L"stale";
    EXPECT_FALSE(FormatOleDate(text, 2, 36526));
    EXPECT_EQ(text, L"");
    text = L"stale";
    EXPECT_FALSE(FormatOleDate(text, 0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(text, L"");
    EXPECT_FALSE(FormatOleDate(text, 0, 1e12));
}
