#pragma once
// Waiting in tests with real windows: pumping this thread's messages until a
// condition holds, and running keyboard steps with a window in the
// foreground.

#include "classlib/tests/WindowTestSupport.h"

#include <chrono>
#include <functional>

// Pumps this thread's messages until pred holds or the deadline passes.
inline bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = std::chrono::seconds(20))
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
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

// Runs the steps of a keyboard test with top in the foreground, once: false
// when top did not come to the foreground or a step failed. Nothing else in
// the test's slot takes the foreground, focus or capture meanwhile.
inline bool InForeground(HWND top, const std::function<bool()>& steps)
{
    ::SetForegroundWindow(top);
    return PumpUntil([&] { return ::GetForegroundWindow() == top; }) && steps();
}
