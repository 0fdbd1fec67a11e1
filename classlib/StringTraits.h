/*
 * Gives string code one set of static functions whose meaning is the same for wide and narrow
 * text, picked at compile time by the character type. Lengths and buffer sizes are counted in
 * characters of the pointer they belong to, not in bytes of memory. Apart from Length, the
 * functions taking strings pass their pointers on unchecked, so those must not be null.
 */
#pragma once
// The character-type dependent operations of CStringT, one specialisation for
// wide and one for narrow (ANSI code page) strings.

#include <windows.h>
#include <cstdarg>

// Declared without a body, so using a character type other than the two below fails to compile.
template <class T>
struct AfxCharTraits;

template <>
struct AfxCharTraits<wchar_t> {
    using XCHAR = wchar_t;
    using YCHAR = char;
    // Null counts as an empty string and gives 0.
    static int Length(const wchar_t* p);
    static int FormatLength(const wchar_t* fmt, va_list args);
    static int Format(wchar_t* buf, int nSize, const wchar_t* fmt, va_list args);
    static int Compare(const wchar_t* a, const wchar_t* b);
    static int CompareNoCase(const wchar_t* a, const wchar_t* b);
    static int Collate(const wchar_t* a, const wchar_t* b);
    static int CollateNoCase(const wchar_t* a, const wchar_t* b);
    static void MakeLower(wchar_t* p, int n);
    static void MakeUpper(wchar_t* p, int n);
    static bool IsSpace(wchar_t ch);
    static const wchar_t* FindString(const wchar_t* s, const wchar_t* sub);
    // Null when ch does not occur; searching for 0 finds the terminator.
    static const wchar_t* FindChar(const wchar_t* s, wchar_t ch);
    static int SpanIncluding(const wchar_t* s, const wchar_t* set);
    static int SpanExcluding(const wchar_t* s, const wchar_t* set);
    // Length in wide characters of the other type's text, and the conversion.
    static int ConvertedLength(const char* src, int n, UINT codePage = CP_ACP);
    static void Convert(wchar_t* dst, int nDst, const char* src, int n, UINT codePage = CP_ACP);
};

// One char is one byte here, so a character can take several: U+20AC is one wchar_t but three
// chars in CP_UTF8. Size a buffer by ConvertedLength, not by n.
template <>
struct AfxCharTraits<char> {
    using XCHAR = char;
    using YCHAR = wchar_t;
    static int Length(const char* p);
    static int FormatLength(const char* fmt, va_list args);
    static int Format(char* buf, int nSize, const char* fmt, va_list args);
    static int Compare(const char* a, const char* b);
    static int CompareNoCase(const char* a, const char* b);
    static int Collate(const char* a, const char* b);
    static int CollateNoCase(const char* a, const char* b);
    static void MakeLower(char* p, int n);
    static void MakeUpper(char* p, int n);
    static bool IsSpace(char ch);
    static const char* FindString(const char* s, const char* sub);
    static const char* FindChar(const char* s, char ch);
    static int SpanIncluding(const char* s, const char* set);
    static int SpanExcluding(const char* s, const char* set);
    static int ConvertedLength(const wchar_t* src, int n, UINT codePage = CP_ACP);
    static void Convert(char* dst, int nDst, const wchar_t* src, int n, UINT codePage = CP_ACP);
};
