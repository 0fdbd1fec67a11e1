#pragma once
// The rich text's character string: reference counted, so copies share one
// buffer until either side changes it.

#include "classlib/String.h"

#include <string_view>

class CQVQuickString {
public:
    CQVQuickString() = default;
    CQVQuickString(const wchar_t* chars, int count) : text_(chars, count) {}
    explicit CQVQuickString(std::wstring_view text) : text_(text.data(), static_cast<int>(text.size())) {}

    int GetLength() const { return text_.GetLength(); }
    bool IsEmpty() const { return text_.IsEmpty(); }
    // Zero past the end, so a scan can stop at the terminator.
    wchar_t GetAt(int index) const { return index >= 0 && index < GetLength() ? text_[index] : L'\0'; }
    const wchar_t* GetString() const { return text_.GetString(); }
    std::wstring_view View() const { return {text_.GetString(), static_cast<size_t>(text_.GetLength())}; }

    // Replaces count characters at index by sourceLength characters of source.
    // Nothing happens for no source and a zero count; a count past the end is
    // cut. An index outside 0 to the length or a negative length or count
    // raises CInvalidArgException. source may point into this string.
    void ReplaceAt(int index, const wchar_t* source, int sourceLength, int count);
    void Delete(int index, int count) { ReplaceAt(index, nullptr, 0, count); }
    // Characters [start, start + count), cut to the string.
    CQVQuickString Mid(int start, int count) const;
    void SetString(const wchar_t* chars, int count) { text_.SetString(chars, count); }

    friend bool operator==(const CQVQuickString& a, const CQVQuickString& b) { return a.View() == b.View(); }

private:
    CStringW text_;
};
