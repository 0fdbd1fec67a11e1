#include "document/xml/XmlValues.h"

#include "document/xml/ParamCell.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>

namespace {

// The run time's classifications, without a call for the printable ASCII
// characters (none of them a space) and the ASCII digits: attribute values
// are mostly numbers, read by the hundred thousand from a large document.
bool IsSpace(wchar_t c)
{
    return (c <= 0x20 || c >= 0x80) && std::iswspace(c);
}

bool IsDigit(wchar_t c)
{
    return c < 0x80 ? c >= L'0' && c <= L'9' : std::iswdigit(c) != 0;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Digits whose integer a double holds exactly (below 2 to the 53rd).
constexpr size_t kExactDigits = 15;

} // namespace

int32_t ParseXmlInt(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<int64_t>(INT_MAX) + 1)
            value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int32_t>(value);
}

double ParseXmlDouble(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    std::string number;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        number += static_cast<char>(text[i++]);
    }
    // The digits as an integer, and how many stand after the point.
    uint64_t mantissa = 0;
    size_t digits = 0, fractionDigits = 0;
    bool plain = true;  // every digit an ASCII one
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        number += static_cast<char>(text[i]);
        plain = plain && text[i] < 0x80;
        mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - L'0');
    }
    if (i < text.size() && text[i] == L'.') {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits, ++fractionDigits) {
            number += static_cast<char>(text[i]);
            plain = plain && text[i] < 0x80;
            mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - L'0');
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    bool exponentTaken = false;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-'))
            exponent += static_cast<char>(text[j++]);
        size_t exponentDigits = 0;
        for (; j < text.size() && IsDigit(text[j]) && exponentDigits < 6; ++j, ++exponentDigits)
            exponent += static_cast<char>(text[j]);
        if (exponentDigits > 0) {
            number += exponent;
            exponentTaken = true;
        }
    }
    // An integer and a power of ten that a double both holds exactly give
    // the correctly rounded quotient in one division, as strtod would; the
    // run time's strtod takes a lock and the locale for every number.
    if (plain && !exponentTaken && digits <= kExactDigits) {
        const double value = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
        return negative ? -value : value;
    }
    double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

std::wstring TrimXmlText(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

const std::wstring* FindXmlAttribute(const CNewParamCell* cell, const wchar_t* name)
{
    return cell ? cell->FindAttribute(name) : nullptr;
}

int32_t ReadXmlInt(const CNewParamCell* cell, const wchar_t* name, int32_t fallback)
{
    const std::wstring* value = FindXmlAttribute(cell, name);
    return value ? ParseXmlInt(*value) : fallback;
}

double ReadXmlDouble(const CNewParamCell* cell, const wchar_t* name, double fallback)
{
    const std::wstring* value = FindXmlAttribute(cell, name);
    return value ? ParseXmlDouble(*value) : fallback;
}

std::wstring ReadXmlText(const CNewParamCell* cell, const wchar_t* name, const std::wstring& fallback)
{
    const std::wstring* value = FindXmlAttribute(cell, name);
    return value ? *value : fallback;
}
