/*
 * Supplies the local application data folder for settings and finds the active MDI child.
 */
#include "base/FrameworkServices.h"

#include "base/FileHelpers.h"

std::wstring GetSettingsFolder()
{
    return GetLocalAppDataFolder();
}

HWND GetActiveChildFrame()
{
    // Null unless the active window belongs to the calling thread's message queue.
    HWND mainWindow = GetActiveWindow();
    if (!mainWindow)
        return nullptr;
    HWND client = FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    if (!client)
        return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
}
