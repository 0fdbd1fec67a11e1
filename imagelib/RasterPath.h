#pragma once
// 8-bit paths of the library's callers, as wide paths: UTF-8 when the bytes
// are valid UTF-8 and name something that exists, else the ANSI code page of
// the calling thread.

#include <cstdint>
#include <string>
#include <vector>

std::wstring WidePathForReading(const char* path);

// For a file to be made: UTF-8 when its folder exists under that reading.
std::wstring WidePathForWriting(const char* path);

// The whole file, or false when it cannot be read or is larger than maxBytes.
bool ReadWholeFile(const std::wstring& path, size_t maxBytes, std::vector<uint8_t>& bytes);
