/*
 * Ties a directory under the temp path to an object's lifetime: the constructor creates it and the
 * destructor deletes it with its contents, showing no prompts.
 */
#include "TempFolder.h"

#include <shellapi.h>

TempFolder::TempFolder()
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static LONG serial = 0;
    wchar_t name[MAX_PATH];
    // The process id separates concurrent runs, the counter objects within one; base already ends
    // in a backslash.
    swprintf(name, MAX_PATH, L"%lsquillet-test-%lu-%ld", base, GetCurrentProcessId(), InterlockedIncrement(&serial));
    CreateDirectoryW(name, nullptr);
    path_ = name;
}

TempFolder::~TempFolder()
{
    // The shell reads pFrom as a list ended by two nulls; c_str() supplies only one.
    std::wstring from = path_ + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

std::string TempFolder::FileA(const std::string& name) const
{
    char buffer[MAX_PATH * 2];
    // Length -1 makes n count the terminator, hence n - 1 below.
    int n = WideCharToMultiByte(CP_ACP, 0, path_.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return std::string(buffer, n > 0 ? n - 1 : 0) + "\\" + name;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L".."))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}
