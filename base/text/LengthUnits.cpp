/*
 * Reads lengths typed in mixed units and writes a length in one chosen unit. Both directions use
 * the factors of one table: an inch is 254 and a millimeter 10, so lengths are held in tenths of a
 * millimeter, while angles are held in radians. ParseLength multiplies each number by its unit's
 * factor and adds up the products; FormatLength divides by the factor and passes the size without
 * its sign to the writer for that unit.
 */
#include "LengthUnits.h"

#include "NumberReader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

// Rows are indexed by unit number, so their order must agree with the kUnit constants. The three
// feet rows share factor and abbreviation and differ in how they are written. Pixels and points
// are both 254 / 72.
const LengthUnit LengthUnitTable[kLengthUnitCount] = {
    {L"yards", 9144, L"yd"},
    {L"feet, decimal", 3048, L"ft"},
    {L"feet, decimal inches", 3048, L"ft"},
    {L"feet, fractional inches", 3048, L"ft"},
    {L"inches, decimal", 254, L"in"},
    {L"inches, fractional", 254, L"in"},
    {L"meters", 10000, L"m"},
    {L"centimeters", 100, L"cm"},
    {L"millimeters", 10, L"mm"},
    {L"kilometers", 10000000, L"km"},
    {L"miles", 16093440, L"mi"},
    {L"pixels", 3.52777777777778, L"pix"},
    {L"points", 3.52777777777778, L"pt"},
    {L"radians", 1, L"rad"},
    {L"degrees", 0.01745329251994, L"deg"},
};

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

// The unit a bare number after a number in this unit is taken in ("5 ft 3").
int NextSmallerUnit(int unit, int current)
{
    // A unit without a smaller one here, such as inches, keeps the current default.
    switch (unit) {
    case kUnitYards: return kUnitFeet;
    case kUnitFeet:
    case kUnitFeetDecimalInches: return kUnitInches;
    case kUnitFeetFractionalInches: return kUnitFractionalInches;
    case kUnitMeters: return kUnitCentimeters;
    case kUnitCentimeters: return kUnitMillimeters;
    case kUnitKilometers: return kUnitMeters;
    case kUnitMiles: return kUnitYards;
    default: return current;
    }
}

} // namespace

int FindLengthUnit(const wchar_t* text)
{
    if (!text)
        return -1;
    text = SkipBlanks(text);
    size_t length = wcslen(text);
    // One closing period is allowed, so "ft." matches like "ft".
    if (length > 0 && text[length - 1] == L'.')
        --length;
    // Case and length must match exactly, and the first row wins: "ft" gives decimal feet and "in"
    // decimal inches.
    for (int i = 0; i < kLengthUnitCount - 1; ++i) {
        const wchar_t* abbreviation = LengthUnitTable[i].abbreviation;
        if (wcslen(abbreviation) == length && wcsncmp(abbreviation, text, length) == 0)
            return i;
    }
    return -1;
}

// The sign is read once and applies to the whole sum, so "-5 ft 3 in" is -(15240 + 762) = -16002.
// Null text gives 0.
double ParseLength(const wchar_t* text, int defaultUnit)
{
    if (!text)
        return 0;
    // A default beyond the table counts as none, and a bare number is then taken as it stands,
    // without a factor.
    if (defaultUnit >= kLengthUnitCount)
        defaultUnit = -1;
    const wchar_t* p = text;
    const double sign = ReadSign(p);

    double sum = 0;
    while (*p) {
        double number = 0;
        // One unreadable number makes the whole result 0, dropping the terms already added.
        if (!ReadQuotient(p, number))
            return 0;
        // A mixed number such as "1 1/2 in", as FormatLength writes fractional inches.
        const wchar_t* next = SkipBlanks(p);
        if (IsDigit(*next)) {
            // Looks ahead on a copy, so p moves on only when a slash shows that the digits begin a
            // fraction. "1 1/2 in" becomes 1.5 * 254 = 381.
            const wchar_t* after = next;
            ReadDecimal(after);
            if (*SkipBlanks(after) == L'/') {
                p = next;
                double fraction = 0;
                if (!ReadQuotient(p, fraction))
                    return 0;
                number += fraction;
            }
        }
        int unit = ReadUnit(p);
        // A number without a unit takes the default and ends the reading.
        if (unit < 0) {
            sum += defaultUnit >= 0 ? number * LengthUnitTable[defaultUnit].factor : number;
            break;
        }
        sum += number * LengthUnitTable[unit].factor;
        // After "5 ft" the default becomes inches, so a following bare 3 adds 762 to 15240.
        defaultUnit = NextSmallerUnit(unit, defaultUnit);
    }
    double result = sum * sign;
    // A sum that overflowed to infinity, or is not a number, is answered as 0.
    return std::isfinite(result) ? result : 0;
}

bool HasUnitSuffix(const wchar_t* text)
{
    if (!text)
        return false;
    const wchar_t* p = SkipBlanks(text);
    ReadDecimal(p);
    // Whatever follows the number counts, whether or not it is a known unit.
    return *p != 0;
}

namespace {

std::wstring Widen(const char* text)
{
    return std::wstring(text, text + strlen(text));
}

// printf-style %.Nf and %.Ne, written the same on every run-time and locale.
std::wstring FormatFixed(double value, int precision)
{
    // Has room for the 309 integer digits of the largest double plus a few decimals. to_chars
    // writes no terminator, so one byte is held back for it; an error gives an empty text.
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, precision);
    *(error == std::errc() ? end : buffer) = 0;
    return Widen(buffer);
}

std::wstring FormatScientific(double value, int precision)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, precision);
    *(error == std::errc() ? end : buffer) = 0;
    return Widen(buffer);
}

std::wstring FormatPlain(double magnitude)
{
    // 2500000 is written 2.5000e+06 and 0.0005 as 5.0000e-04, while 1000000 itself stays plain.
    // Further down, 12 gives "12" and 2.5 gives "2.5000".
    if (magnitude > 1000000 || (magnitude < 0.001 && magnitude > 0))
        return FormatScientific(magnitude, 4);
    if (magnitude == std::floor(magnitude))
        return FormatFixed(magnitude, 0);
    return FormatFixed(magnitude, 4);
}

// Feet with inches to four decimals; inches that round up to 12 carry into the feet.
std::wstring FormatFeetDecimalInches(double magnitude)
{
    int feet = static_cast<int>(std::floor(magnitude));
    double inches = (magnitude - feet) * 12;
    // The fifth decimal decides the rounding of the fourth. For 5.99999 feet the inches are
    // 11.99988, which round to 11.9999.
    double fifths = std::floor(inches * 100000);
    double rounded = std::floor(fifths / 10);
    if (std::fmod(fifths, 10) >= 5)
        rounded += 1;
    std::wstring inchText = FormatFixed(rounded / 10000, 3);
    // Compared as text because the cut to three decimals can itself round up: 11.9999 prints as
    // 12.000, and the result is 6' 0.000".
    if (inchText == L"12.000") {
        ++feet;
        inchText = L"0.000";
    }
    return std::to_wstring(feet) + L"' " + inchText + L"\"";
}

std::wstring FormatFeetFractionalInches(double magnitude)
{
    int feet = static_cast<int>(std::floor(magnitude));
    double inches = (magnitude - feet) * 12;
    int whole = static_cast<int>(std::floor(inches));
    int n = 0, d = 64;
    ToFraction(inches - whole, n, d);
    // n equal to d means a full inch. This carry must come before the one into feet, since it can
    // turn 11 inches into 12.
    if (n == d) {
        ++whole;
        n = 0;
    }
    if (whole >= 12) {
        ++feet;
        whole -= 12;
    }
    std::wstring text = std::to_wstring(feet) + L"' " + std::to_wstring(whole);
    if (n != 0)
        text += L" " + std::to_wstring(n) + L"/" + std::to_wstring(d);
    return text + L"\"";
}

std::wstring FormatFractionalInches(double magnitude)
{
    int whole = static_cast<int>(std::floor(magnitude));
    int n = 0, d = 64;
    ToFraction(magnitude - whole, n, d);
    if (n == d) {
        ++whole;
        n = 0;
    }
    std::wstring text;
    // A zero whole part is left out, giving "3/4" rather than "0 3/4"; only when the fraction is
    // zero too is "0" written.
    if (whole != 0)
        text = std::to_wstring(whole);
    if (n != 0) {
        if (!text.empty())
            text += L' ';
        text += std::to_wstring(n) + L"/" + std::to_wstring(d);
    }
    return text.empty() ? L"0" : text;
}

} // namespace

bool FormatLength(std::wstring& out, double value, int unit, bool appendAbbreviation)
{
    out.clear();
    if (unit < 0 || unit >= kLengthUnitCount)
        return false;
    double d = value / LengthUnitTable[unit].factor;
    // Turns rounding residue into a true zero, which would otherwise be written in scientific form
    // and perhaps with a minus sign.
    if (std::fabs(d) < 1e-10)
        d = 0;
    // The int limit applied to this value leaves room for the one foot or inch that a writer may
    // carry.
    const double magnitude = std::fabs(d);
    // Feet and inch forms count in int; larger lengths are written plainly.
    const bool countable = std::isfinite(magnitude) && magnitude < INT_MAX - 1;
    if (d < 0)
        out = L"-";
    if (countable && unit == kUnitFeetDecimalInches)
        out += FormatFeetDecimalInches(magnitude);
    else if (countable && unit == kUnitFeetFractionalInches)
        out += FormatFeetFractionalInches(magnitude);
    else if (countable && unit == kUnitFractionalInches)
        out += FormatFractionalInches(magnitude);
    else
        out += FormatPlain(magnitude);
    // With the abbreviation, 381 in fractional inches is written "1 1/2 in", a form that
    // ParseLength reads back.
    if (appendAbbreviation) {
        out += L' ';
        out += LengthUnitTable[unit].abbreviation;
    }
    return true;
}
