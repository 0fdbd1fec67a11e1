#pragma once
// The long formatted note that typing is timed on, in the typing bench and
// in a report the real program opens: 3,000 characters a page in paragraphs
// of about 600, with a change of bold, italic, size or colour every 40
// characters.

#include "base/textlayout/TextObject.h"

#include <algorithm>
#include <string>

inline constexpr int kLongNotePageChars = 3000;
inline constexpr int kLongNoteParagraph = 600;
inline constexpr int kLongNoteFormatStep = 40;

inline std::wstring MakeLongNote(int pages)
{
    static const wchar_t* const words[] = {L"report", L"section", L"picture", L"note", L"the", L"of", L"and",
                                           L"description", L"layout", L"with", L"a", L"page", L"template"};
    std::wstring text;
    const size_t length = size_t(pages) * kLongNotePageChars;
    size_t paragraph = 0;
    for (size_t i = 0; text.size() < length; ++i) {
        text += words[(i * 7 + i / 5) % (sizeof(words) / sizeof(words[0]))];
        if (text.size() - paragraph >= kLongNoteParagraph) {
            text += L'\n';
            paragraph = text.size();
        } else {
            text += L' ';
        }
    }
    text.resize(length);
    return text;
}

inline void FormatLongNote(CQVTextObject& text)
{
    const int length = text.GetLength();
    for (int start = 0, step = 0; start < length; start += kLongNoteFormatStep, ++step) {
        TextCharFormatChange change;
        change.start = start;
        change.end = std::min(length, start + kLongNoteFormatStep);
        switch (step % 4) {
        case 0:
            change.mask = kTextBold;
            change.style = kTextBold;
            break;
        case 1:
            change.mask = kTextItalic;
            change.style = kTextItalic;
            break;
        case 2:
            change.mask = kCharMaskSize;
            change.size = 14;
            break;
        default:
            change.mask = kCharMaskColor;
            change.color = QVColor::FromRgb(40, 90, 160);
            break;
        }
        text.ApplyCharFormat(change);
    }
}
