#include "base/io/SafeSaveFile.h"

#include <windows.h>

#include <vector>

CSafeSaveFile::CSafeSaveFile(const std::wstring& target) : target_(target)
{
    const size_t separator = target.find_last_of(L"\\/");
    std::wstring folder = separator == std::wstring::npos ? std::wstring(L".") : target.substr(0, separator + 1);
    if (target.empty() || separator + 1 == target.size())
        return;
    std::vector<wchar_t> name(folder.size() + MAX_PATH + 16);
    // Creates an empty file of a unique name, so that no other save takes it.
    if (GetTempFileNameW(folder.c_str(), L"qvs", 0, name.data()) != 0)
        temporary_ = name.data();
}

CSafeSaveFile::~CSafeSaveFile()
{
    Abandon();
}

bool CSafeSaveFile::Commit()
{
    if (temporary_.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    // A read-only target stays untouched, whatever the file system would allow.
    const bool refused = attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    if (refused ||
        !MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Abandon();
        return false;
    }
    temporary_.clear();
    return true;
}

void CSafeSaveFile::Abandon()
{
    if (!temporary_.empty())
        DeleteFileW(temporary_.c_str());
    temporary_.clear();
}
