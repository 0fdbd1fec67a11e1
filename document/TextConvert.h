#pragma once
// Conversions between wide text and the 8-bit forms the parser and the
// tag tables use: UTF-8 and the thread's ANSI code page.

#include <string>

std::wstring Utf8ToWide(const char* utf8);
std::wstring Utf8ToWide(const char* utf8, int count);
std::string WideToUtf8(const wchar_t* text);
std::wstring AnsiToWide(const char* text);
std::string WideToAnsi(const wchar_t* text);
