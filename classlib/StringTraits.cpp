/*
 * Forwards measuring, formatting, comparing and searching to the CRT, and case mapping and code
 * page conversion to Win32. The wide and narrow halves mirror each other, so a change in one
 * usually belongs in the other too. Nothing is kept between calls: the caller gets a size from
 * FormatLength or ConvertedLength, provides the buffer, then calls Format or Convert. Those sizes
 * leave out a terminator unless the converted source range itself contains one.
 */
#include "classlib/StringTraits.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

// The CRT's own underscore functions are used on purpose: they keep the
// platform's printf rules (%s is the string type of the function, %hs is
// narrow, %ls is wide) whatever stdio flavour the compiler selects.

int AfxCharTraits<wchar_t>::Length(const wchar_t* p) { return p ? static_cast<int>(wcslen(p)) : 0; }
// Negative on a format error. Measuring uses up args, so a later Format call needs its own
// va_copy.
int AfxCharTraits<wchar_t>::FormatLength(const wchar_t* fmt, va_list args) { return _vscwprintf(fmt, args); }
int AfxCharTraits<wchar_t>::Format(wchar_t* buf, int nSize, const wchar_t* fmt, va_list args)
{
    // Terminates only if there is room: with nSize 3, "abc" fills the buffer and returns 3
    // unterminated, while "abcd" returns a negative value.
    return _vsnwprintf(buf, nSize, fmt, args);
}
int AfxCharTraits<wchar_t>::Compare(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
int AfxCharTraits<wchar_t>::CompareNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
int AfxCharTraits<wchar_t>::Collate(const wchar_t* a, const wchar_t* b) { return wcscoll(a, b); }
int AfxCharTraits<wchar_t>::CollateNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicoll(a, b); }
void AfxCharTraits<wchar_t>::MakeLower(wchar_t* p, int n)
{
    // A negative n would become a huge DWORD and run past the buffer.
    if (n > 0)
        CharLowerBuffW(p, static_cast<DWORD>(n));
}
void AfxCharTraits<wchar_t>::MakeUpper(wchar_t* p, int n)
{
    if (n > 0)
        CharUpperBuffW(p, static_cast<DWORD>(n));
}
bool AfxCharTraits<wchar_t>::IsSpace(wchar_t ch) { return iswspace(ch) != 0; }
// An empty sub matches at once and gives back s itself.
const wchar_t* AfxCharTraits<wchar_t>::FindString(const wchar_t* s, const wchar_t* sub) { return wcsstr(s, sub); }
const wchar_t* AfxCharTraits<wchar_t>::FindChar(const wchar_t* s, wchar_t ch) { return wcschr(s, ch); }
int AfxCharTraits<wchar_t>::SpanIncluding(const wchar_t* s, const wchar_t* set) { return static_cast<int>(wcsspn(s, set)); }
int AfxCharTraits<wchar_t>::SpanExcluding(const wchar_t* s, const wchar_t* set) { return static_cast<int>(wcscspn(s, set)); }
int AfxCharTraits<wchar_t>::ConvertedLength(const char* src, int n, UINT codePage)
{
    // A length of 0 makes the API fail, and -1 would make it read up to a terminator and count
    // that as well.
    return n > 0 ? MultiByteToWideChar(codePage, 0, src, n, nullptr, 0) : 0;
}
void AfxCharTraits<wchar_t>::Convert(wchar_t* dst, int nDst, const char* src, int n, UINT codePage)
{
    // With nDst 0 the API would only measure and write nothing.
    if (n > 0 && nDst > 0)
        MultiByteToWideChar(codePage, 0, src, n, dst, nDst);
}

int AfxCharTraits<char>::Length(const char* p) { return p ? static_cast<int>(strlen(p)) : 0; }
int AfxCharTraits<char>::FormatLength(const char* fmt, va_list args) { return _vscprintf(fmt, args); }
int AfxCharTraits<char>::Format(char* buf, int nSize, const char* fmt, va_list args)
{
    return _vsnprintf(buf, nSize, fmt, args);
}
int AfxCharTraits<char>::Compare(const char* a, const char* b) { return strcmp(a, b); }
int AfxCharTraits<char>::CompareNoCase(const char* a, const char* b) { return _stricmp(a, b); }
int AfxCharTraits<char>::Collate(const char* a, const char* b) { return strcoll(a, b); }
int AfxCharTraits<char>::CollateNoCase(const char* a, const char* b) { return _stricoll(a, b); }
void AfxCharTraits<char>::MakeLower(char* p, int n)
{
    if (n > 0)
        CharLowerBuffA(p, static_cast<DWORD>(n));
}
void AfxCharTraits<char>::MakeUpper(char* p, int n)
{
    if (n > 0)
        CharUpperBuffA(p, static_cast<DWORD>(n));
}
// The cast matters for bytes from 0x80 up: where char is signed, 0xA0 is -96, a value isspace does
// not accept.
bool AfxCharTraits<char>::IsSpace(char ch) { return isspace(static_cast<unsigned char>(ch)) != 0; }
const char* AfxCharTraits<char>::FindString(const char* s, const char* sub) { return strstr(s, sub); }
const char* AfxCharTraits<char>::FindChar(const char* s, char ch) { return strchr(s, ch); }
int AfxCharTraits<char>::SpanIncluding(const char* s, const char* set) { return static_cast<int>(strspn(s, set)); }
int AfxCharTraits<char>::SpanExcluding(const char* s, const char* set) { return static_cast<int>(strcspn(s, set)); }
int AfxCharTraits<char>::ConvertedLength(const wchar_t* src, int n, UINT codePage)
{
    // The last two arguments stay null because CP_UTF8 accepts nothing else there.
    return n > 0 ? WideCharToMultiByte(codePage, 0, src, n, nullptr, 0, nullptr, nullptr) : 0;
}
void AfxCharTraits<char>::Convert(char* dst, int nDst, const wchar_t* src, int n, UINT codePage)
{
    if (n > 0 && nDst > 0)
        WideCharToMultiByte(codePage, 0, src, n, dst, nDst, nullptr, nullptr);
}
