#include "base/FrameworkServices.h"

#include <shlobj.h>

namespace {

std::wstring WithTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder;
}

} // namespace

std::wstring GetSettingsFolder()
{
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                   SHGFP_TYPE_CURRENT, path)) && path[0])
        return WithTrailingBackslash(path);
    DWORD n = GetEnvironmentVariableW(L"TEMP", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    return WithTrailingBackslash(path);
}

HWND GetActiveChildFrame()
{
    HWND mainWindow = GetActiveWindow();
    if (!mainWindow)
        return nullptr;
    HWND client = FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    if (!client)
        return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
}
