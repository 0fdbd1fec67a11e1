#pragma once
// Whole-file reads and writes for tests that make or check files byte for byte.

#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Replaces the file with the bytes; false when it could not be written whole.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// data\name in the folder of the running test program, where its build copies the fixtures.
std::wstring FixturePath(const std::wstring& name);
// A folder of the machine in which the system refuses to make files, for
// the tests of what a writer tells when it cannot write. The tests run as a
// user whom no file permission stops, under Wine, where Windows' read-only
// attribute does not stop writes into a folder either: the folder is the
// host's kernel objects (Z:\sys\kernel), which refuse everyone. Empty
// when there is no such folder or it takes a new file after all.
std::wstring ReadOnlyFolder();

// A file that cannot be written, with the system's reason for it.
struct UnwritablePlace {
    const char* what;
    std::wstring path;
    unsigned long code;  // a Win32 error code
};
// name in three places where it cannot be written, folder being a test's
// own: in a folder that does not exist, in ReadOnlyFolder() (left out when
// there is none) and where a folder of that full name stands (made here).
std::vector<UnwritablePlace> UnwritablePlaces(const std::wstring& folder, const std::wstring& name);
