/*
 * Scans wide text for link prefixes, characters and word boundaries, and removes or escapes single
 * characters. The scanners only read and answer with a table entry or an index; the two editing
 * functions change the string in place and report whether they did.
 */
#include "TextScan.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// The first match wins, so an entry that begins with another entry would have to stand before it.
const wchar_t* const kUrlPrefixes[] = {
    L"http://", L"https://", L"www.", L"mailto:", L"ftp://", L"news:",
    L"file://", L"gopher://", L"telnet:", L"wais:", L"afp:",
};

bool IsWordChar(wchar_t c)
{
    return iswalnum(c) != 0;
}

} // namespace

const wchar_t* FindUrlPrefix(const wchar_t* text)
{
    if (!text || !*text)
        return nullptr;
    for (const wchar_t* prefix : kUrlPrefixes) {
        // The comparison is case-sensitive and looks only at the start of text. The result points
        // into the table, not into text.
        if (wcsncmp(text, prefix, wcslen(prefix)) == 0)
            return prefix;
    }
    return nullptr;
}

int FindLastChar(wchar_t c, const wchar_t* text, int count)
{
    if (!text)
        return -1;
    if (count < 0)
        count = static_cast<int>(wcslen(text));
    for (int i = count - 1; i >= 0; --i) {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int NextWordEnd(const wchar_t* text, int length, int index)
{
    if (index < 0 || !text)
        return -1;
    if (index >= length)
        return length;
    int i = index;
    // Skips to a word, then to its end: in "ab, cd" index 2 gives 6, and index 0 gives 2.
    while (i < length && !IsWordChar(text[i]))
        ++i;
    while (i < length && IsWordChar(text[i]))
        ++i;
    return i;
}

int PrevWordStart(const wchar_t* text, int length, int index)
{
    if (!text || index < 0 || index > length)
        return -1;
    int i = index - 1;
    while (i >= 0 && !IsWordChar(text[i]))
        --i;
    while (i >= 0 && IsWordChar(text[i]))
        --i;
    // This is the index just before the word's first character: in "ab, cd" index 6 gives 3. A
    // word at the very beginning gives -1.
    return i;
}

bool RemoveChar(std::wstring& text, wchar_t c)
{
    const size_t before = text.size();
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text.size() != before;
}

bool EscapeChar(std::wstring& text, wchar_t c, wchar_t escape)
{
    if (text.find(c) == std::wstring::npos)
        return false;
    std::wstring escaped;
    escaped.reserve(text.size() + 8);
    for (wchar_t ch : text) {
        // Only c gets the escape. When both are the same character, each occurrence is doubled.
        if (ch == c)
            escaped += escape;
        escaped += ch;
    }
    text.swap(escaped);
    return true;
}
