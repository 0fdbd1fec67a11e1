/*
 * Converts between a count of seconds since 1970 UTC and calendar fields in local time. The
 * constructors reduce their input to m_time; reading goes the other way through Local(), which
 * repeats the time zone conversion on each call.
 */
#include "classlib/Time.h"
#include "classlib/Exceptions.h"

#include <cwchar>

namespace {
constexpr ULONGLONG kFileTimeOf1970 = 116444736000000000ULL;
constexpr ULONGLONG kFileTicksPerSecond = 10000000ULL;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // Out-of-range fields roll over: 32 January becomes 1 February. A time the runtime cannot
    // represent gives -1 and throws.
    m_time = _mktime64(&t);
    if (m_time == -1)
        AfxThrowInvalidArgException();
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& ft) noexcept
{
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // A tick is 100 ns, so 25000000 ticks past the 1970 mark give 2 seconds, the fraction dropped.
    // Earlier times become 0.
    m_time = ticks >= kFileTimeOf1970 ? static_cast<__time64_t>((ticks - kFileTimeOf1970) / kFileTicksPerSecond) : 0;
}

CTime CTime::GetCurrentTime() noexcept
{
    return CTime(_time64(nullptr));
}

tm CTime::Local() const
{
    tm t = {};
    __time64_t time = m_time;
    _localtime64_s(&t, &time);
    return t;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    tm t = Local();
    st = {};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return TRUE;
}

CString CTime::Format(LPCWSTR pszFormat) const
{
    tm t = Local();
    wchar_t buffer[256];
    size_t n = wcsftime(buffer, 256, pszFormat, &t);
    // n is 0 when the text does not fit, so the buffer's contents are not relied on.
    return CString(buffer, static_cast<int>(n));
}
