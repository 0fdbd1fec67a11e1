#pragma once
// Attribute values of document and template files as the readers take
// them: a missing attribute keeps its default, a malformed one reads as
// its longest numeric prefix (none gives 0).

#include <cstdint>
#include <string>

class CNewParamCell;

// Leading white space, an optional sign, decimal digits; stops at the first
// other character. Values beyond 32 bits are cut to its range.
int32_t ParseXmlInt(const std::wstring& text);
// The longest prefix that forms a decimal floating-point number; infinities
// and numbers beyond the double range give 0.
double ParseXmlDouble(const std::wstring& text);
// White space removed from both ends (blank, tab, line feed, carriage
// return, vertical tab, form feed and the other wide white space).
std::wstring TrimXmlText(const std::wstring& text);

// The attribute of a cell (null cell: the default).
const std::wstring* FindXmlAttribute(const CNewParamCell* cell, const wchar_t* name);
int32_t ReadXmlInt(const CNewParamCell* cell, const wchar_t* name, int32_t fallback);
double ReadXmlDouble(const CNewParamCell* cell, const wchar_t* name, double fallback);
std::wstring ReadXmlText(const CNewParamCell* cell, const wchar_t* name, const std::wstring& fallback = {});
