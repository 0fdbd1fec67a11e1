// Wine, without a window manager: SetWindowPlacement on a window that is
// already maximised moves it to (0, 0) (its maximised position brought onto
// the screen, even when given), so its right and bottom edges lie off the
// screen; a SetWindowPos back to the maximised rectangle keeps the window
// maximised there and its normal place as placed. Run on a display without a
// window manager: PLACE=1 wine MaximisedPlacement.exe (moved), PLACE=1 BACK=1
// (put back), ONLYPLACE=1 (the placement given while hidden: in place).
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
    if (getenv("PLACE3")) { RECT m; GetWindowRect(w, &m); p.ptMaxPosition.x = m.left; p.ptMaxPosition.y = m.top; p.showCmd = SW_SHOWMAXIMIZED; p.flags = 0; SetWindowPlacement(w, &p); }
    if (getenv("PLACE")) { RECT m; GetWindowRect(w, &m); p.showCmd = SW_SHOWMAXIMIZED; p.flags = 0; SetWindowPlacement(w, &p);
        if (getenv("BACK")) SetWindowPos(w, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top, SWP_NOZORDER | SWP_NOACTIVATE);
        WINDOWPLACEMENT q{}; q.length = sizeof(q); GetWindowPlacement(w, &q); printf("normal %ld %ld %ld %ld\n", q.rcNormalPosition.left, q.rcNormalPosition.top, q.rcNormalPosition.right, q.rcNormalPosition.bottom); }
    RECT r; GetWindowRect(w, &r); printf("after show: %ld %ld %ld %ld zoomed=%d\n", r.left, r.top, r.right, r.bottom, IsZoomed(w));
    DWORD end = GetTickCount() + 3000; MSG m;
    while (GetTickCount() < end) { while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m); Sleep(10); }
    GetWindowRect(w, &r); printf("after 3 s: %ld %ld %ld %ld zoomed=%d\n", r.left, r.top, r.right, r.bottom, IsZoomed(w));
    fflush(stdout);
    return 0;
}
