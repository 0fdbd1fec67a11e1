#pragma once
// Conversions between UTF-16, UTF-8 and the 8-bit code pages. Malformed
// input is not an error: invalid UTF-8 sequences and unpaired surrogates
// become U+FFFD, as the platform converts them.
//
// A negative count or length means "up to the terminator".

#include <string>

// Convert into a caller buffer of capacity units (terminator included) and
// terminate it; *size (when asked) gets the units written without the
// terminator. Null when nothing was written: empty input, or a buffer too
// small for the whole text (the buffer then holds an empty string).
char* WideToUtf8(char* out, int capacity, const wchar_t* wide, int count, int* size);
wchar_t* Utf8ToWide(wchar_t* out, int capacity, const char* bytes, int length, int* count);
// 8-bit text of the thread's ANSI code page to UTF-8.
char* AnsiToUtf8(char* out, int capacity, const char* ansi, int length, int* size);

// A new terminated string from malloc (the caller frees it); *count or
// *size gets its length plus one. Null on failure.
wchar_t* Utf8ToWideAlloc(const char* bytes, int length, int* count);
char* WideToUtf8Alloc(const wchar_t* wide, int count, int* size);

// 8-bit text of a code page to wide text; empty for no bytes.
void AnsiToWide(std::wstring& out, const char* bytes, int length, unsigned codePage);
// Wide text to 8-bit text of a code page; characters the code page lacks become its default character.
void WideToAnsi(std::string& out, const wchar_t* wide, int count, unsigned codePage);

// The same conversions as whole strings; a negative count or length means up
// to the terminator. Plain ASCII, the bulk of markup, skips the system call.
std::wstring Utf8ToWide(const char* utf8, int length = -1);
std::string WideToUtf8(const wchar_t* wide, int count = -1);
// In the thread's ANSI code page.
std::wstring AnsiToWide(const char* text);
std::string WideToAnsi(const wchar_t* text);

// One character to the bytes of a code page (its default character when the
// code page lacks it), terminated; answers the bytes written, 0 when the buffer is too small.
int CharToCodePage(wchar_t c, char* out, int size, unsigned codePage);
// One byte of a code page to a wide character; out holds at least 2
// characters and is terminated. Answers the characters written (0 or 1).
int CodePageToChar(unsigned char byte, wchar_t* out, unsigned codePage);

// ANSI code page of a character-set byte, and back; -1 when unknown.
int CharsetToCodePage(int charset);
int CodePageToCharset(int codePage);
