// Closes a running Quillet as its user would, so that it stores its layout:
// the start-up benchmark's counted starts are ended by a kill, which stores
// nothing. Waits for the main window, closes it, answers "No" to a question
// about saving and waits for the window to go. Exit 0 when it went.
#include <windows.h>

#include <cwchar>
#include <cstdio>

namespace {

HWND g_found = nullptr;

bool IsQuilletMain(HWND window)
{
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    return std::wcsncmp(name, L"Qlt:", 4) == 0 && ::IsWindowVisible(window)
           && (::GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && !::GetWindow(window, GW_OWNER);
}

BOOL CALLBACK FindMain(HWND window, LPARAM)
{
    if (!IsQuilletMain(window))
        return TRUE;
    g_found = window;
    return FALSE;
}

BOOL CALLBACK AnswerNo(HWND window, LPARAM)
{
    wchar_t name[16] = L"";
    ::GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window) && ::GetDlgItem(window, IDNO))
        ::PostMessageW(window, WM_COMMAND, IDNO, 0);
    return TRUE;
}

// Polls until done() or the deadline; this is a tool, not a test.
template <class Done>
bool WaitFor(DWORD milliseconds, Done done)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (!done()) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(50);
    }
    return true;
}

}  // namespace

int wmain()
{
    if (!WaitFor(30000, [] { return ::EnumWindows(FindMain, 0), g_found != nullptr; })) {
        std::fputs("CloseByUser: no main window\n", stderr);
        return 1;
    }
    // The start's own work (a new report, the welcome dialog) first.
    ::Sleep(2000);
    ::PostMessageW(g_found, WM_CLOSE, 0, 0);
    if (!WaitFor(30000, [] { return ::EnumWindows(AnswerNo, 0), !::IsWindow(g_found); })) {
        std::fputs("CloseByUser: the main window stayed\n", stderr);
        return 1;
    }
    return 0;
}
