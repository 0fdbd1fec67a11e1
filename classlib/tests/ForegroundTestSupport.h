#pragma once
// Waiting in tests with real windows: pumping this thread's messages until a
// condition holds, and running keyboard steps with a window in the
// foreground.

#include "classlib/tests/WindowTestSupport.h"

#include <chrono>
#include <functional>

// Pumps this thread's messages until pred holds or the deadline passes.
inline bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(60))
{
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Whether the pointer is at the screen point.
inline bool CursorAt(POINT at)
{
    POINT now{};
    return ::GetCursorPos(&now) && now.x == at.x && now.y == at.y;
}

// Puts the pointer at the screen point and waits, handling no message, until
// the system reads it there: code that asks where the pointer is finds it
// there, and the test still decides when the window hears of the move.
inline bool PointerAt(POINT at)
{
    if (!::SetCursorPos(at.x, at.y))
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!CursorAt(at)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::Sleep(10);
    }
    return true;
}

// Puts the pointer in the screen's bottom-right corner, away from the test's
// windows (a menu that opens under the pointer highlights the item there, as
// the user's hand would), and waits for it to get there.
inline bool PointerAway()
{
    const POINT corner{::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1};
    ::SetCursorPos(corner.x, corner.y);
    return PumpUntil([&] { return CursorAt(corner); });
}

// Brings in what the window system still has on its way to this thread:
// events the display server sent before now (a window mapped under the
// pointer, a focus change) are handled and the messages they make
// dispatched. Putting the pointer where it already is makes Wine wait for the
// server's answer, which comes after every event sent before it; waiting on
// the queue then lets Wine take those events.
inline void SettleWindowSystem()
{
    POINT at{};
    if (::GetCursorPos(&at))
        ::SetCursorPos(at.x, at.y);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    PumpPending();
}

// Brings top to the foreground and returns once it is there and nothing
// pending can move the foreground or the focus: false when it did not come.
inline bool BringToForeground(HWND top)
{
    SettleWindowSystem();
    ::SetForegroundWindow(top);
    if (!PumpUntil([&] { return ::GetForegroundWindow() == top; }))
        return false;
    SettleWindowSystem();
    return ::GetForegroundWindow() == top;
}

// Runs the steps of a keyboard test with top in the foreground, once: false
// when top did not come to the foreground or a step failed. Nothing else in
// the test's slot takes the foreground, focus or capture meanwhile.
inline bool InForeground(HWND top, const std::function<bool()>& steps)
{
    return BringToForeground(top) && steps();
}
