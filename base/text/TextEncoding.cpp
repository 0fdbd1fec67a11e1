/*
 * Converts text between UTF-16 and 8-bit code pages through the two Windows conversion calls,
 * which are wrapped once each. The templates ConvertInto and ConvertAlloc carry the buffer and
 * terminator rules for both directions and receive the conversion as a parameter. The string
 * versions skip the system call for plain ASCII where the code page allows it. Lengths are
 * resolved by TextLength before any conversion, so the system calls see explicit counts and add no
 * terminator of their own.
 */
#include "TextEncoding.h"

#include <type_traits>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

int TextLength(const wchar_t* text, int count)
{
    // A null text counts as empty, whatever count was passed.
    if (!text)
        return 0;
    return count < 0 ? static_cast<int>(wcslen(text)) : count;
}

int TextLength(const char* text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? static_cast<int>(strlen(text)) : length;
}

// Utf8 needs no default character and takes no conversion flags.
int NarrowFromWide(unsigned codePage, const wchar_t* wide, int count, char* out, int capacity)
{
    return WideCharToMultiByte(codePage, 0, wide, count, out, capacity, nullptr, nullptr);
}

int WideFromNarrow(unsigned codePage, const char* bytes, int length, wchar_t* out, int capacity)
{
    return MultiByteToWideChar(codePage, 0, bytes, length, out, capacity);
}

// Measures first and converts only when the whole text fits, so a caller never gets a truncated
// text. Apart from a missing buffer or a capacity below 1, each failure leaves out terminated and
// empty, with *written at 0.
template <typename Out, typename In, typename Convert>
Out* ConvertInto(Out* out, int capacity, const In* in, int length, int* written, Convert convert)
{
    if (written)
        *written = 0;
    if (!out || capacity <= 0)
        return nullptr;
    out[0] = 0;
    length = TextLength(in, length);
    if (length == 0)
        return nullptr;
    int needed = convert(in, length, nullptr, 0);
    // One unit is kept back for the terminator: a text of 4 units needs a capacity of 5.
    if (needed <= 0 || needed > capacity - 1)
        return nullptr;
    int n = convert(in, length, out, needed);
    if (n <= 0) {
        out[0] = 0;
        return nullptr;
    }
    out[n] = 0;
    if (written)
        *written = n;
    return out;
}

// Unlike ConvertInto, an empty but non-null text is a success here: it gives an allocated string
// holding just the terminator, with *written at 1. The result comes from malloc, so it is released
// with free.
template <typename Out, typename In, typename Convert>
Out* ConvertAlloc(const In* in, int length, int* written, Convert convert)
{
    if (written)
        *written = 0;
    if (!in)
        return nullptr;
    length = TextLength(in, length);
    int needed = length == 0 ? 0 : convert(in, length, nullptr, 0);
    if (length != 0 && needed <= 0)
        return nullptr;
    auto* out = static_cast<Out*>(malloc((static_cast<size_t>(needed) + 1) * sizeof(Out)));
    if (!out)
        return nullptr;
    // A count that differs from the measured one is treated as failure, so the terminator below
    // always stands directly behind converted text.
    if (needed > 0 && convert(in, length, out, needed) != needed) {
        free(out);
        return nullptr;
    }
    out[needed] = 0;
    if (written)
        *written = needed + 1;
    return out;
}

auto ToUtf8 = [](const wchar_t* w, int n, char* out, int cap) { return NarrowFromWide(CP_UTF8, w, n, out, cap); };
auto FromUtf8 = [](const char* b, int n, wchar_t* out, int cap) { return WideFromNarrow(CP_UTF8, b, n, out, cap); };

} // namespace

char* WideToUtf8(char* out, int capacity, const wchar_t* wide, int count, int* size)
{
    return ConvertInto(out, capacity, wide, count, size, ToUtf8);
}

wchar_t* Utf8ToWide(wchar_t* out, int capacity, const char* bytes, int length, int* count)
{
    return ConvertInto(out, capacity, bytes, length, count, FromUtf8);
}

char* AnsiToUtf8(char* out, int capacity, const char* ansi, int length, int* size)
{
    if (size)
        *size = 0;
    std::wstring wide;
    AnsiToWide(wide, ansi, length, CP_ACP);
    // The text goes through UTF-16 because the system calls convert only to or from it. Empty
    // input leaves wide empty, and the result is then null.
    return WideToUtf8(out, capacity, wide.c_str(), static_cast<int>(wide.size()), size);
}

wchar_t* Utf8ToWideAlloc(const char* bytes, int length, int* count)
{
    return ConvertAlloc<wchar_t>(bytes, length, count, FromUtf8);
}

char* WideToUtf8Alloc(const wchar_t* wide, int count, int* size)
{
    return ConvertAlloc<char>(wide, count, size, ToUtf8);
}

// ASCII reads the same in UTF-8 and in every ANSI code page.
static bool IsAsciiCodePage(unsigned codePage)
{
    // CP_ACP and the number GetACP returns are two names for the same code page. Text in other
    // code pages goes to the system call.
    return codePage == CP_UTF8 || codePage == CP_ACP || codePage == GetACP();
}

// ASCII unit by unit into the string's own buffer, in one pass with the
// check; false when any other unit was met. (Assigning from an iterator range
// of another character type builds a temporary string first, an
// allocation per call for all but the shortest texts.)
template <typename To, typename From>
static bool CopyIfAscii(std::basic_string<To>& out, const From* text, int count)
{
    out.resize(static_cast<size_t>(count));
    To* to = out.data();
    // No early exit: the loop stays simple enough to run fast, and text
    // that is not ASCII is converted again over what it wrote.
    unsigned seen = 0;
    for (int i = 0; i < count; ++i) {
        // The unsigned step keeps a char such as 0xE9 from being widened with its sign to
        // 0xFFFFFFE9.
        auto unit = static_cast<unsigned>(static_cast<std::make_unsigned_t<From>>(text[i]));
        seen |= unit;
        to[i] = static_cast<To>(unit);
    }
    // A unit of 0x80 or more leaves a bit set at or above bit 7 in the union: 0x41 and 0x20AC give
    // 0x20ED. Units below 0x80 cannot set one together.
    return seen < 0x80;
}

void AnsiToWide(std::wstring& out, const char* bytes, int length, unsigned codePage)
{
    // out is emptied before bytes is read, so bytes must not point into it.
    out.clear();
    length = TextLength(bytes, length);
    if (length == 0)
        return;
    if (IsAsciiCodePage(codePage) && CopyIfAscii(out, bytes, length))
        return;
    // UTF-8 and the usual code pages give at most one UTF-16 unit per byte,
    // so one call into a buffer of that size mostly converts it all.
    out.resize(static_cast<size_t>(length));
    int n = WideFromNarrow(codePage, bytes, length, out.data(), length);
    // The error code means something only after a failed call, hence the test of n first. A page
    // that gives more units than bytes is measured and converted again.
    if (n <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        int needed = WideFromNarrow(codePage, bytes, length, nullptr, 0);
        out.resize(needed > 0 ? static_cast<size_t>(needed) : 0);
        n = needed > 0 ? WideFromNarrow(codePage, bytes, length, out.data(), needed) : 0;
    }
    // Cuts the unused rest: the three bytes of a euro sign in UTF-8 become one unit, so 3 shrinks
    // to 1. A failed conversion leaves the string empty.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

void WideToAnsi(std::string& out, const wchar_t* wide, int count, unsigned codePage)
{
    out.clear();
    count = TextLength(wide, count);
    if (count == 0)
        return;
    if (IsAsciiCodePage(codePage) && CopyIfAscii(out, wide, count))
        return;
    // Measured beforehand, unlike in AnsiToWide, because one wide character may need several
    // bytes; the euro sign takes three in UTF-8.
    int needed = NarrowFromWide(codePage, wide, count, nullptr, 0);
    if (needed <= 0)
        return;
    out.resize(static_cast<size_t>(needed));
    int n = NarrowFromWide(codePage, wide, count, out.data(), needed);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

std::wstring Utf8ToWide(const char* utf8, int length)
{
    std::wstring out;
    AnsiToWide(out, utf8, length, CP_UTF8);
    return out;
}

std::string WideToUtf8(const wchar_t* wide, int count)
{
    std::string out;
    WideToAnsi(out, wide, count, CP_UTF8);
    return out;
}

std::wstring AnsiToWide(const char* text)
{
    std::wstring out;
    AnsiToWide(out, text, -1, CP_ACP);
    return out;
}

std::string WideToAnsi(const wchar_t* text)
{
    std::string out;
    WideToAnsi(out, text, -1, CP_ACP);
    return out;
}

int CharToCodePage(wchar_t c, char* out, int size, unsigned codePage)
{
    if (!out || size <= 0)
        return 0;
    out[0] = 0;
    // The bytes are converted here first, so a character that does not fit leaves out empty rather
    // than half written.
    char bytes[8];
    int n = NarrowFromWide(codePage, &c, 1, bytes, sizeof bytes);
    // The terminator needs its place too: a three-byte character requires a size of at least 4.
    if (n <= 0 || n > size - 1)
        return 0;
    memcpy(out, bytes, static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

int CodePageToChar(unsigned char byte, wchar_t* out, unsigned codePage)
{
    if (!out)
        return 0;
    out[0] = 0;
    const char c = static_cast<char>(byte);
    // A local buffer with room to spare, so that out, which may hold just 2 characters, receives
    // one unit and the terminator at most.
    wchar_t converted[4];
    int n = WideFromNarrow(codePage, &c, 1, converted, 4);
    if (n != 1)
        return 0;
    out[0] = converted[0];
    out[1] = 0;
    return 1;
}

int CharsetToCodePage(int charset)
{
    CHARSETINFO info = {};
    // With TCI_SRCCHARSET the function takes the number itself in its pointer parameter, hence the
    // cast instead of an address. The range is checked first because a character set is a single
    // byte.
    if (charset < 0 || charset > 255
        || !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET))
        return -1;
    return static_cast<int>(info.ciACP);
}

int CodePageToCharset(int codePage)
{
    CHARSETINFO info = {};
    // The code page also travels as the pointer's value. A negative number is refused before the
    // cast would turn it into a huge one.
    if (codePage < 0
        || !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info, TCI_SRCCODEPAGE))
        return -1;
    return static_cast<int>(info.ciCharset);
}
