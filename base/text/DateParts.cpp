/*
 * Converts between OLE day numbers and calendar fields by integer arithmetic, and writes dates
 * through the Windows locale functions. FromOleDate splits off the time and rounds it to seconds
 * before working out the date, because rounding can move the day; ToOleDate goes the other way.
 */
#include "DateParts.h"

#include <windows.h>

#include <cmath>

namespace {

// 0100-01-01 and 9999-12-31, the ends of the OLE date range.
constexpr double kFirstOleDay = -657434;
constexpr double kLastOleDay = 2958465;

struct CalendarDay {
    int year, month, day;
};

// Counts years from March, so that a leap day comes last, in cycles of 146097 days (400 years) and
// 1461 days (4 years). Day 0 gives g = 66, h = 99 and a remainder j = 304, which is 1899-12-30.
CalendarDay CalendarFromDay(long long a)
{
    long long j = a + 2447063;
    long long g = (4 * j + 3) / 146097;
    j -= 146097 * g / 4;
    long long h = (4 * j + 3) / 1461;
    j -= 1461 * h / 4;
    long long l = 5 * j + 2;
    CalendarDay c;
    c.month = static_cast<int>(l / 153 - 12 * (l / 1530) + 3);
    c.day = static_cast<int>(j - (153 * (l / 153) + 2) / 5 + 1);
    c.year = static_cast<int>(100 * g + l / 1530 + h - 4800);
    return c;
}

int Weekday(int year, int month, int day)
{
    int y = year - (14 - month) / 12;
    int w = y + (372 - 31 * ((14 - month) % 12)) / 12 + y / 400 + y / 4 + day - y / 100;
    return w % 7;
}

} // namespace

bool DateParts::FromOleDate(double date)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(date > kFirstOleDay - 1 && date < kLastOleDay + 1))
        return false;
    // Truncation goes toward zero and the fraction loses its sign, as OLE times run forward on
    // negative days too: -1.25 is 1899-12-29 at 6:00.
    long long a = static_cast<long long>(date);
    double f = std::fabs(date - static_cast<double>(a));
    int h = static_cast<int>(f * 24);
    int m = static_cast<int>(f * 1440 - h * 60);
    int s = static_cast<int>(f * 86400 - h * 3600 - m * 60 + 0.5);
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    // A time that rounds up to midnight belongs to the next calendar day.
    if (h >= 24) {
        h -= 24;
        ++a;
    }
    CalendarDay c = CalendarFromDay(a);
    year = c.year;
    month = c.month;
    day = c.day;
    hour = h;
    minute = m;
    second = s;
    weekday = Weekday(year, month, day);
    return true;
}

double DateParts::ToOleDate() const
{
    long long y = year - (14 - month) / 12 + 4800;
    // The last constant makes 1899-12-30 come out as day 0.
    long long days = (1685 - 153 * ((14 - month) % 12)) / 5 + y / 400 + 365 * y + y / 4 + day - y / 100 - 2447064;
    double time = (hour * 3600.0 + minute * 60.0 + second) * 0.00001157407407407;
    return days < 0 ? days - time : days + time;
}

void DateParts::SetToday()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
    hour = minute = second = 0;
    weekday = Weekday(year, month, day);
}

bool FormatOleDate(std::wstring& out, int style, double date, unsigned long locale)
{
    out.clear();
    DateParts parts;
    if ((style != 0 && style != 1) || !parts.FromOleDate(date))
        return false;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(parts.year);
    st.wMonth = static_cast<WORD>(parts.month);
    st.wDay = static_cast<WORD>(parts.day);
    st.wDayOfWeek = static_cast<WORD>(parts.weekday);
    wchar_t buffer[200];
    int n = GetDateFormatW(locale, style == 0 ? DATE_LONGDATE : DATE_SHORTDATE, &st, nullptr, buffer, 200);
    // The count includes the terminator: 0 is a failure and 1 an empty text.
    if (n <= 1)
        return false;
    out.assign(buffer, static_cast<size_t>(n - 1));
    return true;
}
