/*
 * Answers framework questions for lower layers through one installed function pointer, and finds
 * the active frame from the main window.
 */
#include "base/win/FrameworkServices.h"

#include "base/io/FileHelpers.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinThread.h"

namespace {

SettingsFolderSource settingsFolderSource = nullptr;

}  // namespace

void SetSettingsFolderSource(SettingsFolderSource source)
{
    settingsFolderSource = source;
}

std::wstring GetSettingsFolder()
{
    return settingsFolderSource ? settingsFolderSource() : GetLocalAppDataFolder();
}

CFrameWnd* GetActiveFrameOf(CWnd* mainWindow)
{
    // The cast gives null for a window that is not a frame.
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, mainWindow);
    return frame ? frame->GetActiveFrame() : nullptr;
}

CFrameWnd* GetActiveChildFrame()
{
    return GetActiveFrameOf(AfxGetMainWnd());
}
