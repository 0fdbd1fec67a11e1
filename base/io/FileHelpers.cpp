/*
 * Answers questions about files and folders, and creates, copies and deletes them, through direct
 * Windows and C run-time calls that share no state here. Folder creation goes through the C run
 * time, so its system code is fetched from _doserrno. Empty paths are turned away before the
 * system sees them.
 */
#include "FileHelpers.h"

#include <windows.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdlib>
#include <direct.h>
#include <vector>

bool IsExistingFile(const std::wstring& path)
{
    if (path.empty())
        return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const std::wstring& path)
{
    if (path.empty())
        return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::wstring& path)
{
    return !path.empty() && DeleteFileW(path.c_str()) != 0;
}

int MakeFolder(const std::wstring& path)
{
    if (path.empty())
        return -1;
    return _wmkdir(path.c_str()) == 0 ? 0 : errno;
}

uint32_t MakeFolderIfMissing(const std::wstring& path)
{
    if (MakeFolder(path) == 0)
        return 0;
    // The code is saved first; a failed creation still counts as success when the folder is there,
    // whether it was old or another process has just made it.
    const uint32_t code = LastFileErrorCode();
    return IsExistingFolder(path) ? 0 : code;
}

bool CopyFileTo(const std::wstring& target, const std::wstring& source)
{
    if (target.empty() || source.empty())
        return false;
    return CopyFileW(source.c_str(), target.c_str(), FALSE) != 0;
}

uint32_t LastFileErrorCode()
{
    const unsigned long code = _doserrno;
    return code != 0 ? static_cast<uint32_t>(code) : ERROR_WRITE_FAULT;
}

uint64_t GetFileSizeByName(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // High half 1 and low half 5 give 4294967301. The cast comes first because a 32-bit value
    // cannot be shifted by 32.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

namespace {

std::wstring WithTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

} // namespace

std::wstring GetLocalAppDataFolder()
{
    wchar_t folder[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return WithTrailingBackslash(folder);
    DWORD size = GetEnvironmentVariableW(L"TEMP", nullptr, 0);
    if (size == 0)
        return {};
    std::vector<wchar_t> temp(size);
    DWORD n = GetEnvironmentVariableW(L"TEMP", temp.data(), size);
    // On success n leaves out the terminator that size counts, so n >= size means the variable
    // grew between the two calls.
    if (n == 0 || n >= size)
        return {};
    return WithTrailingBackslash(std::wstring(temp.data(), n));
}
