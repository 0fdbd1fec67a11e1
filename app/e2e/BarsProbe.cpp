// Tells from outside where the running Quillet.exe has its bars, for the
// docking and restart scenario (app/e2e/docking.sh): one line for the main
// window and one for each bar of the toolkit (toolbars, the menu bar, the
// status bar, the image gallery), wherever it lies: in a dock bar, floating
// in its own frame, or docked to the frame itself.
//
//   quillet_bars.exe          main <zoomed> <l> <t> <r> <b>
//                             bar <id> <place> <visible> <l> <t> <r> <b>
//
// place: top, bottom, left or right (the dock bar that holds it), float (in a
// floating frame) or frame (the main window's own child, as the status bar
// and a docked pane are). Rectangles are on screen. It waits up to 40 s for
// the main window and prints nothing else; exit 1 without one.

#include "app/e2e/WindowLists.h"

#include <windows.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = L"";
    ::GetClassNameW(window, name, 256);
    return name;
}

bool IsQuilletProcess(DWORD pid)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found; more = ::Process32NextW(snapshot, &entry))
        found = entry.th32ProcessID == pid && _wcsicmp(entry.szExeFile, L"Quillet.exe") == 0;
    ::CloseHandle(snapshot);
    return found;
}

DWORD ProcessOf(HWND window)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The visible top-level frame with an MDI client of a Quillet.exe process.
HWND MainWindow()
{
    for (HWND window : TopWindows()) {
        if (!::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER))
            continue;
        if (::FindWindowExW(window, nullptr, L"MDIClient", nullptr) && IsQuilletProcess(ProcessOf(window)))
            return window;
    }
    return nullptr;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

const wchar_t* DockSide(int dockBarId)
{
    switch (dockBarId) {
    case 0xE81B:
        return L"top";
    case 0xE81C:
        return L"left";
    case 0xE81D:
        return L"right";
    case 0xE81E:
        return L"bottom";
    default:
        return L"other";
    }
}

// The toolkit's bars: their window classes start with these.
bool IsBarClass(const std::wstring& name)
{
    return StartsWith(name, L"ZYSToolBar:") || StartsWith(name, L"ZYSControlBar:") || StartsWith(name, L"ZYSBar:");
}

void PrintBar(HWND bar, const wchar_t* place)
{
    RECT rect{};
    ::GetWindowRect(bar, &rect);
    std::wprintf(L"bar %d %ls %d %ld %ld %ld %ld\n", ::GetDlgCtrlID(bar), place, ::IsWindowVisible(bar) ? 1 : 0,
                 rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

int wmain()
{
    HWND main = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!(main = MainWindow()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!main) {
        std::fwprintf(stderr, L"quillet_bars: no main window of Quillet.exe\n");
        return 1;
    }
    RECT rect{};
    ::GetWindowRect(main, &rect);
    std::wprintf(L"main %d %ld %ld %ld %ld\n", ::IsZoomed(main) ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom);

    for (HWND child : Descendants(main)) {
        // The hidden pane that stands for a tab while a pane is dragged over
        // tabs is made on the first such drag: no bar of the user's.
        if (::GetDlgCtrlID(child) == -2)
            continue;
        HWND parent = ::GetParent(child);
        // The status bar has a window class of the class library's.
        if (parent == main && (IsBarClass(ClassOf(child)) || ::GetDlgCtrlID(child) == 0xE801))
            PrintBar(child, L"frame");
        else if (IsBarClass(ClassOf(child)) && StartsWith(ClassOf(parent), L"ZYSDockBar:"))
            PrintBar(child, DockSide(::GetDlgCtrlID(parent)));
    }
    // Floating frames are top-level windows of the program, owned by it.
    const DWORD pid = ProcessOf(main);
    for (HWND top : TopWindows()) {
        if (ProcessOf(top) != pid || !StartsWith(ClassOf(top), L"ZYSMiniWrame:"))
            continue;
        for (HWND child : Descendants(top)) {
            if (IsBarClass(ClassOf(child)) && ::GetParent(child) == top)
                PrintBar(child, ::IsWindowVisible(top) ? L"float" : L"float-hidden");
        }
    }
    std::fflush(stdout);
    return 0;
}
