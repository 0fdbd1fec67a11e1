#pragma once
// Whole-file reads and writes for tests that make or check files byte for byte.

#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Replaces the file with the bytes; false when it could not be written whole.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// data\name in the folder of the running test program, where its build copies the fixtures.
std::wstring FixturePath(const std::wstring& name);
