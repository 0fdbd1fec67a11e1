#pragma once
// CTime: an absolute time in seconds since 1970 (UTC), shown in local time.

#include "classlib/String.h"

#include <windows.h>
#include <ctime>

class CTime {
public:
    CTime() noexcept = default;
    explicit CTime(__time64_t time) noexcept : m_time(time) {}
    // Local date and time; nDST < 0 lets the C runtime decide.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    explicit CTime(const SYSTEMTIME& st, int nDST = -1);
    // File times are UTC; they convert exactly.
    explicit CTime(const FILETIME& ft) noexcept;

    static CTime GetCurrentTime() noexcept;

    __time64_t GetTime() const noexcept { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    int GetDayOfWeek() const { return Local().tm_wday + 1; }
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;
    // wcsftime format of the local time.
    CString Format(LPCWSTR pszFormat) const;

    bool operator==(CTime t) const noexcept { return m_time == t.m_time; }
    bool operator!=(CTime t) const noexcept { return m_time != t.m_time; }
    bool operator<(CTime t) const noexcept { return m_time < t.m_time; }
    bool operator>(CTime t) const noexcept { return m_time > t.m_time; }
    bool operator<=(CTime t) const noexcept { return m_time <= t.m_time; }
    bool operator>=(CTime t) const noexcept { return m_time >= t.m_time; }

private:
    tm Local() const;
    __time64_t m_time = 0;
};
