#include "base/win/FrameworkServices.h"

#include "base/io/FileHelpers.h"
#include "classlib/WinThread.h"
#include "classlib/Wnd.h"

std::wstring GetSettingsFolder()
{
    return GetLocalAppDataFolder();
}

HWND GetActiveChildFrame()
{
    // A program without the class library's main window still has its active window.
    CWnd* main = AfxGetMainWnd();
    HWND mainWindow = main ? main->m_hWnd : GetActiveWindow();
    if (!mainWindow)
        return nullptr;
    HWND client = FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    if (!client)
        return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0));
}
