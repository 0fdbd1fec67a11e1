/*
 * Reads and writes whole files in binary mode and finds paths that tests need: fixtures beside the
 * program and places where writing fails. Failures come back as empty values or false, not
 * exceptions. UnwritablePlaces builds on ReadOnlyFolder, which tries a real write before it names
 * its folder.
 */
#include "TestFiles.h"

#include <windows.h>

#include <cstdio>

// An empty file and one that cannot be opened give the same empty answer.
std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return bytes;
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // flushes, so its failure counts as a failed write.
    return fclose(file) == 0 && written;
}

std::wstring FixturePath(const std::wstring& name)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // Keeps the last backslash: C:\t\a.exe becomes C:\t\.
    path.resize(path.find_last_of(L'\\') + 1);
    return path + L"data\\" + name;
}

std::wstring ReadOnlyFolder()
{
    const std::wstring folder = L"Z:\\sys\\kernel";
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    const std::wstring probe = folder + L"\\quillet-write-probe";
    // CREATE_NEW never opens an existing file, so the DeleteFileW below removes only what this
    // call made.
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileW(probe.c_str());
        return {};
    }
    return GetLastError() == ERROR_ACCESS_DENIED ? folder : std::wstring();
}

std::vector<UnwritablePlace> UnwritablePlaces(const std::wstring& folder, const std::wstring& name)
{
    std::vector<UnwritablePlace> places{
        {"a folder that does not exist", folder + L"\\no such folder\\deeper\\" + name, ERROR_PATH_NOT_FOUND}};
    const std::wstring readOnly = ReadOnlyFolder();
    if (!readOnly.empty())
        places.push_back({"a read-only folder", readOnly + L"\\" + name, ERROR_ACCESS_DENIED});
    const std::wstring taken = folder + L"\\" + name;
    // From here on the name is taken by a folder, so the test cannot use it for a file there.
    CreateDirectoryW(taken.c_str(), nullptr);
    places.push_back({"a full name that is a folder", taken, ERROR_ACCESS_DENIED});
    return places;
}
