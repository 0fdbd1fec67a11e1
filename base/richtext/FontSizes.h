#pragma once
// Steps through the standard font sizes offered by the grow and shrink
// font commands: 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72.

// The next larger standard size; 72 for 72 and above.
int GetNextFontSize(int size);
// The next smaller standard size; 6 stays 6 and a size below 6 is kept.
int GetPrevFontSize(int size);

// The largest size a typed or chosen font size is limited to.
constexpr int kMaxFontSize = 1670;
// A font size as typed: a number and an optional length unit, in points
// rounded to the nearest whole number (halves up), not yet limited. A
// length unit other than points is converted; no or an unknown unit means
// points. 0 or less is no size.
int ParseFontSizeText(const wchar_t* text);
