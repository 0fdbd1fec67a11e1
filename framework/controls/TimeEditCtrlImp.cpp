#include "framework/controls/TimeEditCtrlImp.h"

#include <cmath>
#include <cwctype>
#include <cwchar>

namespace {

const double kSecondsPerDay = 86400.0;

void SkipBlanks(const wchar_t*& p)
{
    while (*p && std::iswspace(*p))
        ++p;
}

// A signed decimal number after blanks, as "%d" reads one; false when there
// is none. Values too large for any hour or minute stop growing.
bool ReadNumber(const wchar_t*& p, long long& value)
{
    SkipBlanks(p);
    bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+')
        ++p;
    if (!std::iswdigit(*p))
        return false;
    value = 0;
    for (; std::iswdigit(*p); ++p) {
        if (value < 1000000)
            value = value * 10 + (*p - L'0');
    }
    if (negative)
        value = -value;
    return true;
}

}  // namespace

double CQVTimeEditCtrlImp::GetTime() const
{
    return m_time;
}

void CQVTimeEditCtrlImp::SetTime(double time)
{
    SetTimeValue(time, false);
    CString text;
    GetTimeText(text);
    SetText(text.GetString());
}

bool CQVTimeEditCtrlImp::ParseText(const wchar_t* text)
{
    const wchar_t* p = text ? text : L"";
    long long hour = -1, minute = -1;
    bool read = ReadNumber(p, hour);
    if (read) {
        SkipBlanks(p);
        read = *p != 0;  // any one character separates hour and minute
        if (read)
            ++p;
    }
    read = read && ReadNumber(p, minute);
    bool valid = read && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
    if (valid) {
        SetTimeValue((hour * 3600 + minute * 60) / kSecondsPerDay, true);
        CString normalised;
        FormatTime(normalised, (int)hour, (int)minute);
        SetText(normalised.GetString());
    }
    SetValid(valid);
    return valid;
}

bool CQVTimeEditCtrlImp::Validate()
{
    CString text;
    GetText(text);
    if (text.IsEmpty()) {
        if (IsValid())
            Notify(kTimeChanged);
        SetValid(false);
        return true;
    }
    bool valid = ParseText(text.GetString());
    if (!valid)
        Notify(kInvalidText);
    return valid;
}

bool CQVTimeEditCtrlImp::IsValid() const
{
    return m_valid;
}

void CQVTimeEditCtrlImp::ClearText()
{
    SetText(L"");
}

void CQVTimeEditCtrlImp::SetTimeValue(double value, bool notify)
{
    double old = m_time;
    bool wasValid = m_valid;
    double whole = 0.0;
    m_time = std::fabs(std::modf(value, &whole));
    SetValid(true);
    if (notify && (std::fabs(m_time - old) > 1e-6 || !wasValid))
        Notify(kTimeChanged);
}

void CQVTimeEditCtrlImp::FormatTime(CString& text, int hour, int minute) const
{
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%02d:%02d", hour, minute);
    text = buffer;
}

void CQVTimeEditCtrlImp::GetTimeText(CString& text) const
{
    // Whole seconds first, so 59.6 seconds carry into the minute.
    long seconds = std::lround(m_time * kSecondsPerDay);
    // Half a second before midnight rounds to it: shown as 00:00, a time the
    // field accepts back, rather than 24:00.
    int hour = (int)(seconds / 3600 % 24);
    int minute = (int)(seconds / 60 % 60);
    FormatTime(text, hour, minute);
}

void CQVTimeEditCtrlImp::SetValid(bool valid)
{
    m_valid = valid;
}
