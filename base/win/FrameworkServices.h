#pragma once
// The application framework's services that the base library calls, in
// their least form until the framework's application object provides them.

#include <windows.h>

#include <string>

// The user's local application-data folder, else the folder named by TEMP,
// with a trailing backslash; empty when neither is known.
std::wstring GetSettingsFolder();

// The active MDI child of the current thread's main window (the class
// library's, else the thread's active window), or null.
HWND GetActiveChildFrame();
