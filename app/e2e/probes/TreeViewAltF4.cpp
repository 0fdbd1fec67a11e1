// Wine's tree view keeps Alt+F4 to itself: a top-level window whose tree
// view child has the focus is not closed by Alt+F4 (with an edit box focused,
// "wine TreeViewAltF4.exe edit", it is), so without a window manager to take
// the key first the help viewer stays open while its contents tree has the
// focus. Run it on a display without a window manager, click the tree and
// press Alt+F4 within 8 s.
// Build: x86_64-w64-mingw32-g++-posix -O1 TreeViewAltF4.cpp -o TreeViewAltF4.exe -static -lcomctl32
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_CLOSE) { printf("WM_CLOSE: the window closes\n"); fflush(stdout); PostQuitMessage(0); }
    return DefWindowProcW(h, m, w, l);
}
int main(int argc, char**)
{
    InitCommonControls();
    WNDCLASSW wc{}; wc.lpfnWndProc = Proc; wc.hInstance = GetModuleHandleW(nullptr); wc.lpszClassName = L"TreeProbe";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, L"TreeProbe", L"tree probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    HWND child = CreateWindowExW(0, argc > 1 ? L"Edit" : WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 200, w, nullptr, wc.hInstance, nullptr);
    SetFocus(child);
    printf("ready\n"); fflush(stdout);
    MSG m; DWORD end = GetTickCount() + 8000;
    while (GetTickCount() < end) { while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) { if (m.message == WM_QUIT) return 0; TranslateMessage(&m); DispatchMessageW(&m); } Sleep(10); }
    printf("not closed in 8 s\n");
    return 1;
}
