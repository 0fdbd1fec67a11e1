#include "ZYSPMouseLeave.h"

namespace {

// The polling timer lives on the tracked window, so its id must be one that
// no window of the program uses for a timer of its own: setting an id the
// window already has would replace that timer. The toolkit's windows number
// theirs from 1.
constexpr UINT_PTR kMouseLeaveTimerId = 0x4C454156;
constexpr UINT kMouseLeavePeriod = 100;

void CALLBACK CheckMouseLeave(HWND window, UINT, UINT_PTR timerId, DWORD)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT client = {};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (PtInRect(&client, cursor) && WindowFromPoint(cursor) == window)
        return;
    KillTimer(window, timerId);
    PostMessageW(window, WM_MOUSELEAVE, 0, 0);
}

} // namespace

BOOL EmulateTrackMouseEvent(LPTRACKMOUSEEVENT tme)
{
    if (!tme || tme->cbSize < 16 || !IsWindow(tme->hwndTrack) || !(tme->dwFlags & TME_LEAVE))
        return FALSE;
    return SetTimer(tme->hwndTrack, kMouseLeaveTimerId, kMouseLeavePeriod, CheckMouseLeave) != 0;
}
