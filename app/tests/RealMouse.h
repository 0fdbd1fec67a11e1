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

namespace real_mouse_detail {

// The last mouse message the pressing thread took from its queue (whoever
// took it: the control, a drag-detection loop or the drag loop).
struct Taken {
    std::atomic<UINT> message{0};
    std::atomic<LONG> x{0};
    std::atomic<LONG> y{0};
};

inline Taken& LastTaken()
{
    static Taken taken;
    return taken;
}

inline LRESULT CALLBACK RecordTaken(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        LastTaken().x = mouse->pt.x;
        LastTaken().y = mouse->pt.y;
        LastTaken().message = static_cast<UINT>(wParam);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

inline bool WasTaken(std::initializer_list<UINT> messages, CPoint at)
{
    const Taken& taken = LastTaken();
    for (UINT message : messages)
        if (taken.message == message)
            return taken.x == at.x && taken.y == at.y;
    return false;
}

} // namespace real_mouse_detail

// Presses the left button at press; once the program has taken the press,
// leaves the press point's drag rectangle and moves over `over` with small
// moves, so that the drop target hears them, and lets go there. Like a user
// who watches the pointer, the hand makes each move only once this thread has
// taken the last one: a busy program gets the input in the same steps as an
// idle one. This thread pumps until done holds or 25 s pass; without a drag
// the hand lets go all the same. False when the cursor never reached press or
// done never held.
inline bool DragWithTheMouse(CPoint press, CPoint over, const std::function<bool()>& done)
{
    using namespace real_mouse_detail;
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, press);
    if (!PumpUntil([&] { return CursorAt(press); }))
        return false;
    LastTaken().message = 0;
    HHOOK hook = ::SetWindowsHookExW(WH_MOUSE, RecordTaken, nullptr, ::GetCurrentThreadId());
    std::atomic<bool> finished{false};
    std::thread hand([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const auto live = [&] { return !finished && std::chrono::steady_clock::now() < end; };
        const auto takenAt = [&](std::initializer_list<UINT> messages, CPoint at) {
            while (live() && !WasTaken(messages, at))
                ::Sleep(5);
        };
        // Under load Wine can lose a move: the pointer is where it was sent,
        // but the move the program takes last is the one before (the
        // display's report of the earlier position came in after it). A move
        // to where the pointer already is makes no message, so the hand, like
        // a user whose drag did not follow, moves a pixel off and back.
        const auto moveTo = [&](CPoint at) {
            SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
            auto sent = std::chrono::steady_clock::now();
            while (live() && !WasTaken({WM_MOUSEMOVE, WM_NCMOUSEMOVE}, at)) {
                ::Sleep(5);
                const auto now = std::chrono::steady_clock::now();
                if (now - sent > std::chrono::milliseconds(250)) {
                    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at + CPoint(1, 0));
                    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
                    sent = now;
                }
            }
        };
        takenAt({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN}, press);
        for (int step = 1; live() && step < 14; ++step)
            moveTo(step < 10 ? press + CPoint(0, step) : over + CPoint(step % 2, 0));
        moveTo(over);
        SendMouse(MOUSEEVENTF_LEFTUP);
    });
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    // The pressed control's own handling runs until the drag has ended.
    PumpUntil(done, std::chrono::seconds(130));
    finished = true;
    hand.join();
    ::UnhookWindowsHookEx(hook);
    PumpPending();
    return done();
}
