#pragma once
// The application framework's services that the base library calls. The
// base library cannot reach up to the framework's application object, so the
// framework installs its answer while that object lives.

#include <windows.h>

#include <string>

class CFrameWnd;
class CWnd;

// The running application's settings folder, with a trailing backslash.
using SettingsFolderSource = std::wstring (*)();
// Installs the application's answer (null removes it).
void SetSettingsFolderSource(SettingsFolderSource source);

// The application's settings folder; without a running application the
// user's local application-data folder (GetLocalAppDataFolder). Trailing
// backslash; empty when none is known.
std::wstring GetSettingsFolder();

// The active frame of mainWindow when that is a frame (its active MDI
// child, else the frame itself), or null.
CFrameWnd* GetActiveFrameOf(CWnd* mainWindow);
// The active frame of the current thread's main window, or null.
CFrameWnd* GetActiveChildFrame();
