#pragma once
// Steps through the standard font sizes offered by the grow and shrink
// font commands: 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72.

// The next larger standard size; 72 for 72 and above.
int GetNextFontSize(int size);
// The next smaller standard size; 6 stays 6 and a size below 6 is kept.
int GetPrevFontSize(int size);
