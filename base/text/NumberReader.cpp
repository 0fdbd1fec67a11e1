/*
 * Parses signs, numbers and units by moving a caller's cursor through wide text, and searches the
 * installed locales for one with a given code page. ReadNumber rests on ReadQuotient, which calls
 * ReadDecimal for the dividend and for each divisor. Signs stay outside that chain, so a caller
 * that cares about them runs ReadSign first. The locale search hands its wanted value and its
 * result through two globals shared with the callback.
 */
#include "NumberReader.h"

#include "LengthUnits.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

} // namespace

int ReadSign(const wchar_t*& cursor)
{
    cursor = SkipBlanks(cursor);
    if (*cursor == L'+') {
        ++cursor;
        return 1;
    }
    if (*cursor == L'-') {
        ++cursor;
        return -1;
    }
    return 1;
}

double ReadDecimal(const wchar_t*& cursor)
{
    const wchar_t* p = cursor;
    // Everything before the number is passed over, a minus sign included, so "-5" reads as 5 here.
    while (*p && !IsDigit(*p) && !(*p == L'.' && IsDigit(p[1])))
        ++p;
    std::string digits;
    bool point = false;
    // A second point ends the number: "1.2.3" reads as 1.2 and leaves the cursor on ".3".
    while (IsDigit(*p) || (*p == L'.' && !point)) {
        point = point || *p == L'.';
        digits += static_cast<char>(*p++);
    }
    cursor = p;
    if (digits.empty())
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    (void)end;
    // from_chars leaves value untouched in this case, so without the test a number too large for a
    // double would read as 0.
    if (error == std::errc::result_out_of_range)
        return HUGE_VAL;
    return value;
}

bool ReadQuotient(const wchar_t*& cursor, double& value)
{
    value = ReadDecimal(cursor);
    for (;;) {
        cursor = SkipBlanks(cursor);
        if (*cursor != L'/')
            return true;
        ++cursor;
        const double divisor = ReadDecimal(cursor);
        // A missing divisor also reads as 0, so "3/" fails just as "3/0" does.
        if (divisor == 0)
            return false;
        value /= divisor;
    }
}

double ReadNumber(const wchar_t*& cursor)
{
    if (!cursor)
        return 0;
    cursor = SkipBlanks(cursor);
    if (!*cursor)
        return 0;
    double value = 0;
    // ReadDecimal yields no negative numbers, which keeps -1 free as the mark of a failed
    // division.
    return ReadQuotient(cursor, value) ? value : -1;
}

void ToFraction(double value, int& numerator, int& denominator)
{
    // Rounds on the first decimal of value x 64, so 12.8 64ths become 13.
    const long long tenths = static_cast<long long>(std::floor(value * 640));
    numerator = static_cast<int>(tenths / 10 + (tenths % 10 >= 5 ? 1 : 0));
    denominator = 64;
    // 0.3125 starts as 20/64 and is halved to 10/32 and 5/16. Zero is even however often it is
    // halved, so the test for it is what ends the loop.
    while (numerator > 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
}

int ReadUnit(const wchar_t*& cursor)
{
    cursor = SkipBlanks(cursor);
    const wchar_t* p = cursor;
    while (*p >= L'a' && *p <= L'z')
        ++p;
    const size_t length = static_cast<size_t>(p - cursor);
    if (length > 0) {
        for (int i = 0; i < kLengthUnitCount; ++i) {
            const wchar_t* abbreviation = LengthUnitTable[i].abbreviation;
            // The whole run of letters has to match, so a unit that is only the beginning of the
            // run is not taken.
            if (wcslen(abbreviation) == length && wcsncmp(abbreviation, cursor, length) == 0) {
                cursor = *p == L'.' ? p + 1 : p;
                return i;
            }
        }
    }
    if (*cursor == L'"') {
        ++cursor;
        return kUnitFractionalInches;
    }
    if (*cursor == L'\'') {
        ++cursor;
        return kUnitFeetFractionalInches;
    }
    return -1;
}

BOOL GetAnsiCodePage(LCID locale, UINT& codePage)
{
    wchar_t text[16] = {};
    if (!GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE, text, 16))
        return FALSE;
    codePage = static_cast<UINT>(wcstoul(text, nullptr, 10));
    return TRUE;
}

namespace {

// EnumSystemLocales gives its callback no context of ours.
UINT g_wantedCodePage = 0;
LCID g_foundLocale = 0;

BOOL CALLBACK MatchLocaleCodePage(LPWSTR localeText)
{
    // The locale arrives as hexadecimal text, whereas GetAnsiCodePage parses decimal text.
    const LCID locale = static_cast<LCID>(wcstoul(localeText, nullptr, 16));
    UINT codePage = 0;
    if (GetAnsiCodePage(locale, codePage) && codePage == g_wantedCodePage) {
        g_foundLocale = locale;
        // FALSE ends the enumeration, which keeps the first match.
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL FindLocaleForCodePage(UINT codePage, LCID& locale)
{
    g_wantedCodePage = codePage;
    // Zero after the enumeration means not found, so the result of an earlier search must not
    // linger.
    g_foundLocale = 0;
    EnumSystemLocalesW(MatchLocaleCodePage, LCID_INSTALLED);
    if (!g_foundLocale)
        return FALSE;
    locale = g_foundLocale;
    return TRUE;
}
