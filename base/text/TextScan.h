#pragma once
// Small searches and edits over wide text: URL prefixes, the last
// occurrence of a character, word moves of the text editor, and removing or
// escaping one character.

#include <string>

// The first of the known URL prefixes ("http://", "www.", "mailto:" ...)
// that the text begins with, case-sensitive; null for none or an empty text.
// The prefix answered is a static string.
const wchar_t* FindUrlPrefix(const wchar_t* text);

// Index of the last c within the first count characters (a negative count:
// the whole text), -1 when there is none.
int FindLastChar(wchar_t c, const wchar_t* text, int count);

// Words are runs of alphanumeric characters (iswalnum).
// From index, skips non-word characters, then the word; answers the index
// behind the word: length when index is at or past the end, -1 for a negative index.
int NextWordEnd(const wchar_t* text, int length, int index);
// From index, walks back over non-word characters, then over the word;
// answers the index just before the word: -1 when the text's start is
// reached, or for an index outside 0 to length.
int PrevWordStart(const wchar_t* text, int length, int index);

// Removes every c; true when any was removed.
bool RemoveChar(std::wstring& text, wchar_t c);
// Puts escape before every c; true when any was found.
bool EscapeChar(std::wstring& text, wchar_t c, wchar_t escape);
