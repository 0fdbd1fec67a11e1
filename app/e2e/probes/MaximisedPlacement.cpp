// Wine, without a window manager: SetWindowPlacement on a window that is
// already maximised moves it to (0, 0) when the placement's maximised
// position is unset (-1, -1), so its right and bottom edges lie off the
// screen. Given to a hidden window in one step, the same placement shows it
// maximised in place. Run: PLACE=1 wine MaximisedPlacement.exe (moved), or
// ONLYPLACE=1 (in place), on a display without a window manager.
// Build: x86_64-w64-mingw32-g++-posix -O1 MaximisedPlacement.cpp -o MaximisedPlacement.exe -static
#include <windows.h>
#include <cstdio>
#include <cstdlib>
int main() {
    WNDCLASSW wc{}; wc.lpfnWndProc = DefWindowProcW; wc.hInstance = GetModuleHandleW(nullptr); wc.lpszClassName = L"MaxProbe";
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, L"MaxProbe", L"probe", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    WINDOWPLACEMENT p{}; p.length = sizeof(p); GetWindowPlacement(w, &p);
    printf("placement before: max pos %ld %ld\n", p.ptMaxPosition.x, p.ptMaxPosition.y);
    if (getenv("ONLYPLACE")) { p.showCmd = SW_SHOWMAXIMIZED; p.flags = 0; SetWindowPlacement(w, &p); } else
    ShowWindow(w, SW_SHOWMAXIMIZED);
    if (getenv("PLACE2")) { WINDOWPLACEMENT q{}; q.length = sizeof(q); GetWindowPlacement(w, &q); printf("after show max pos %ld %ld\n", q.ptMaxPosition.x, q.ptMaxPosition.y); q.rcNormalPosition = p.rcNormalPosition; q.flags = 0; SetWindowPlacement(w, &q); }
    if (getenv("PLACE")) { p.showCmd = SW_SHOWMAXIMIZED; p.flags = 0; SetWindowPlacement(w, &p); }
    RECT r; GetWindowRect(w, &r); printf("after show: %ld %ld %ld %ld zoomed=%d\n", r.left, r.top, r.right, r.bottom, IsZoomed(w));
    DWORD end = GetTickCount() + 3000; MSG m;
    while (GetTickCount() < end) { while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m); Sleep(10); }
    GetWindowRect(w, &r); printf("after 3 s: %ld %ld %ld %ld zoomed=%d\n", r.left, r.top, r.right, r.bottom, IsZoomed(w));
    fflush(stdout);
    return 0;
}
