// Wine's window driver, for windows it leaves unmanaged (no window manager,
// "Managed"="N" as the bare suites run), raises a top-level window above the
// windows it owns whenever the keyboard focus is set into it: on the X
// screen at once, in the z-order a moment later while the queue is read,
// and the window gets no message for it. So a floating frame owned by the
// main window goes behind it when a pane takes the keys, when the main
// window is shown after the frame (a restart with a floating toolbar) and
// when the main window is activated again after a dialog it owns closed.
// Windows keeps an owned window above its owner in each case.
// Run on a display without a window manager, the prefix unmanaged
// (wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N):
//   wine OwnedFrameStacking.exe focus|shown-first|dialog [restack]
// and, while it waits, "xwininfo -root -children" (top first) shows "owner"
// above "floating". Each line printed gives the z-order as Windows keeps it.
// With "restack", after each step the floating window, when found below its
// owner, is put right above it again (a move the driver carries to the X
// screen): it stays in sight, on the screen and in the z-order. Asking to
// put it below its owner does nothing: Wine keeps an owned popup above its
// owner in every z-order change asked of it.
// Build: x86_64-w64-mingw32-g++-posix -O1 OwnedFrameStacking.cpp -o OwnedFrameStacking.exe -static -lgdi32
#include <windows.h>
#include <cstdio>
#include <cstring>

static HWND owner, floating;
static bool restack;

static void Pump(DWORD ms)
{
    const DWORD end = GetTickCount() + ms;
    MSG m;
    while (GetTickCount() < end) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) { TranslateMessage(&m); DispatchMessageW(&m); }
        Sleep(10);
    }
}

static bool Below()
{
    for (HWND w = GetWindow(owner, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == floating)
            return true;
    return false;
}

static void Report(const char* after)
{
    printf("%s: the floating window is %s its owner\n", after, Below() ? "BELOW" : "above");
    fflush(stdout);
}

static void Step(const char* after)
{
    Pump(500);
    if (restack && Below()) {
        HWND above = GetWindow(owner, GW_HWNDPREV);
        SetWindowPos(floating, above ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        Pump(500);
    }
    Report(after);
}

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "focus";
    restack = argc > 2 && !strcmp(argv[2], "restack");
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OwnerProbe";
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    owner = CreateWindowExW(0, L"OwnerProbe", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                            wc.hInstance, nullptr);
    floating = CreateWindowExW(WS_EX_TOOLWINDOW, L"OwnerProbe", L"floating", WS_POPUP | WS_CAPTION, 300, 250, 200,
                               80, owner, nullptr, wc.hInstance, nullptr);
    HWND pane = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 20, owner, nullptr,
                                wc.hInstance, nullptr);
    if (!strcmp(mode, "shown-first")) {
        // As at a start: the saved layout shows the frame, then the main window shows.
        ShowWindow(floating, SW_SHOWNOACTIVATE);
        ShowWindow(owner, SW_SHOW);
        Step("the owner shown after it");
    } else {
        ShowWindow(owner, SW_SHOW);
        ShowWindow(floating, SW_SHOWNOACTIVATE);
        Step("both shown");
        if (!strcmp(mode, "dialog")) {
            HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"OwnerProbe", L"dialog", WS_POPUP | WS_CAPTION, 200,
                                          150, 300, 200, owner, nullptr, wc.hInstance, nullptr);
            EnableWindow(owner, FALSE);
            ShowWindow(dialog, SW_SHOW);
            Step("an owned dialog shown");
            EnableWindow(owner, TRUE);
            DestroyWindow(dialog);
            Step("the dialog closed");
        } else {
            SetFocus(pane);
            Step("a pane of the owner took the keys");
        }
    }
    printf("waiting 5 s: xwininfo -root -children\n");
    fflush(stdout);
    Pump(5000);
    return 0;
}
