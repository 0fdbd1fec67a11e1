/*
 * Converts text between UTF-16 and the 8-bit UTF-8 and ANSI forms. The public functions differ in
 * code page and in how they get the length, and ToWide and FromWide do the work for both code
 * pages. Null or empty input gives an empty string.
 */
#include "document/TextConvert.h"

#include <windows.h>

#include <cstring>

namespace {

bool IsAscii(const char* text, int count)
{
    for (int i = 0; i < count; ++i) {
        // Where char is signed, a byte such as 0xE9 reads as -23 and would pass for ASCII without
        // the cast.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// Element names and most text are plain ASCII, the same in every code page;
// they skip the system's conversion, which dominates a large load otherwise.
std::wstring ToWide(UINT codePage, const char* text, int count)
{
    if (!text || count <= 0)
        return {};
    if (IsAscii(text, count))
        return std::wstring(text, text + count);
    // The first call measures and the second fills: the UTF-8 bytes C3 A9 give n = 1. With an
    // explicit count, no terminator is added.
    int n = MultiByteToWideChar(codePage, 0, text, count, nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, text, count, out.data(), n);
    return out;
}

std::string FromWide(UINT codePage, const wchar_t* text)
{
    if (!text || !*text)
        return {};
    int count = static_cast<int>(wcslen(text));
    bool ascii = true;
    for (int i = 0; i < count && ascii; ++i)
        ascii = text[i] < 0x80;
    if (ascii)
        return std::string(text, text + count);
    // A character the ANSI code page lacks is replaced without notice, since the last two
    // arguments are null.
    int n = WideCharToMultiByte(codePage, 0, text, count, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text, count, out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace

std::wstring Utf8ToWide(const char* utf8)
{
    return utf8 ? ToWide(CP_UTF8, utf8, static_cast<int>(strlen(utf8))) : std::wstring();
}

std::wstring Utf8ToWide(const char* utf8, int count)
{
    return ToWide(CP_UTF8, utf8, count);
}

std::string WideToUtf8(const wchar_t* text)
{
    return FromWide(CP_UTF8, text);
}

std::wstring AnsiToWide(const char* text)
{
    return text ? ToWide(CP_ACP, text, static_cast<int>(strlen(text))) : std::wstring();
}

std::string WideToAnsi(const wchar_t* text)
{
    return FromWide(CP_ACP, text);
}
