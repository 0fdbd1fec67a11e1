#include "document/xml/XmlValues.h"

#include "document/xml/ParamCell.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>

int32_t ParseXmlInt(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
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
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        number += static_cast<char>(text[i++]);
    size_t digits = 0;
    for (; i < text.size() && std::iswdigit(text[i]); ++i, ++digits)
        number += static_cast<char>(text[i]);
    if (i < text.size() && text[i] == L'.') {
        number += '.';
        for (++i; i < text.size() && std::iswdigit(text[i]); ++i, ++digits)
            number += static_cast<char>(text[i]);
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-'))
            exponent += static_cast<char>(text[j++]);
        size_t exponentDigits = 0;
        for (; j < text.size() && std::iswdigit(text[j]) && exponentDigits < 6; ++j, ++exponentDigits)
            exponent += static_cast<char>(text[j]);
        if (exponentDigits > 0)
            number += exponent;
    }
    double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

std::wstring TrimXmlText(const std::wstring& text)
{
    size_t first = 0;
    while (first < text.size() && std::iswspace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && std::iswspace(text[last - 1]))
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
