/*
 * Edits and cuts the text held in one CStringW. Insertion, deletion and replacement all pass
 * through ReplaceAt, which moves the tail and then writes the new characters into the gap.
 */
#include "base/text/QuickString.h"

#include "classlib/Exceptions.h"

#include <algorithm>
#include <cstring>

void CQVQuickString::ReplaceAt(int index, const wchar_t* source, int sourceLength, int count)
{
    const int length = GetLength();
    if (index < 0 || index > length || sourceLength < 0 || count < 0 || (sourceLength > 0 && !source))
        AfxThrowInvalidArgException();
    if (sourceLength <= 0 && count == 0)
        return;
    count = std::min(count, length - index);

    // The source may live in this very buffer, which the write may move.
    CStringW ownSource;
    const wchar_t* begin = text_.GetString();
    if (sourceLength > 0 && source < begin + length && source + sourceLength > begin) {
        // A private copy keeps the source readable once the buffer moves or its characters are
        // shifted.
        ownSource = CStringW(source, sourceLength);
        source = ownSource.GetString();
    }

    const int newLength = length + sourceLength - count;
    // The buffer has to hold the old length even when the text shrinks, because the tail is still
    // read from its old place.
    wchar_t* buffer = text_.GetBuffer(std::max(newLength, length));
    const int tail = length - index - count;
    // The tail moves before the source is written, or a longer source would overwrite it.
    // Replacing 2 characters at 1 in "abcdef" by "X" moves the 3 characters "def" from 3 to 2 and
    // gives "aXdef" with length 5.
    std::memmove(buffer + index + sourceLength, buffer + index + count, static_cast<size_t>(tail) * sizeof(wchar_t));
    if (sourceLength > 0)
        std::memcpy(buffer + index, source, static_cast<size_t>(sourceLength) * sizeof(wchar_t));
    text_.ReleaseBuffer(newLength);
}

CQVQuickString CQVQuickString::Mid(int start, int count) const
{
    const int length = GetLength();
    start = std::clamp(start, 0, length);
    // start is clamped first, so the upper bound here cannot be negative. A start past the end
    // gives an empty string.
    count = std::clamp(count, 0, length - start);
    return CQVQuickString(text_.GetString() + start, count);
}
