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

// Runs the steps of a keyboard test with top in the foreground. Another
// program of the test run may take the foreground, and with it this thread's
// focus, while they run: failed steps run again, a few times at most.
inline bool InForeground(HWND top, const std::function<bool()>& steps, int tries = 4)
{
    for (int i = 0; i < tries; ++i) {
        ::SetForegroundWindow(top);
        if (PumpUntil([&] { return ::GetForegroundWindow() == top; }) && steps())
            return true;
    }
    return false;
}
