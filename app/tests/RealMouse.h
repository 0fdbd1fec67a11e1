#pragma once
// The user's hand for tests that drag with the real mouse: input as the
// mouse sends it, and a press, move and release whose moves run on a thread
// of their own while this thread's drag loop runs. Callers bring the
// pressed window to the foreground first (InForeground).

#include "classlib/tests/ForegroundTestSupport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

inline void SendMouse(DWORD flags, CPoint at = CPoint(0, 0))
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(at.x, 65535, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(at.y, 65535, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    ::SendInput(1, &input, sizeof input);
}

// Presses the left button at press; once it is down, leaves the press
// point's drag rectangle, moves over `over` with small moves, so that the
// drop target hears them, and lets go there. This thread pumps until done
// holds or 25 s pass; without a drag the hand lets go all the same. False
// when the cursor never reached press or done never held.
inline bool DragWithTheMouse(CPoint press, CPoint over, const std::function<bool()>& done)
{
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, press);
    if (!PumpUntil([&] { return CursorAt(press); }))
        return false;
    std::atomic<bool> finished{false};
    std::thread hand([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto live = [&] { return !finished && std::chrono::steady_clock::now() < end; };
        while (live() && ::GetAsyncKeyState(VK_LBUTTON) >= 0)
            ::Sleep(10);
        for (int step = 1; live() && step < 30; ++step) {
            const CPoint at = step < 10 ? press + CPoint(0, step) : over + CPoint(step % 2, 0);
            SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
            ::Sleep(20);
        }
        SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, over);
        ::Sleep(20);
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    // The pressed control's own handling runs until the drag has ended.
    PumpUntil(done, std::chrono::seconds(25));
    finished = true;
    hand.join();
    PumpPending();
    return done();
}
