#pragma once
// Waiting in tests with real windows: pumping this thread's messages until a
// condition holds, and running keyboard steps with a window in the
// foreground.

#include "classlib/tests/WindowTestSupport.h"

#include <algorithm>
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

// Puts the pointer at the screen point and waits, handling no message, until
// the system reads it there: code that asks where the pointer is finds it
// there, and the test still decides when the window hears of the move.
inline bool PointerAt(POINT at)
{
    if (!::SetCursorPos(at.x, at.y))
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        POINT now{};
        if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::Sleep(10);
    }
}

// One test program at a time runs steps that need the foreground: the
// desktop has one foreground window, one focus and one cursor, and a parallel
// run would otherwise have its programs take them from each other until
// their patience ran out. Held for the life of the object (recursively on
// one thread); a program that waited too long goes ahead without it.
class ForegroundTurn {
public:
    ForegroundTurn()
        : m_mutex(::CreateMutexW(nullptr, FALSE, L"QuilletTestsForegroundTurn"))
    {
        if (!m_mutex)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (std::chrono::steady_clock::now() < end) {
            const DWORD result = ::MsgWaitForMultipleObjects(1, &m_mutex, FALSE, 100, QS_ALLINPUT);
            if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0) {
                m_held = true;
                return;
            }
            PumpPending();
        }
    }
    ~ForegroundTurn()
    {
        if (m_held)
            ::ReleaseMutex(m_mutex);
        if (m_mutex)
            ::CloseHandle(m_mutex);
    }
    ForegroundTurn(const ForegroundTurn&) = delete;
    ForegroundTurn& operator=(const ForegroundTurn&) = delete;

private:
    HANDLE m_mutex;
    bool m_held = false;
};

// Runs the steps of a keyboard test with top in the foreground. Other
// programs of the test run may take the foreground, and with it this thread's
// focus or capture, while they run: failed steps run again until they pass or
// the patience runs out. Each retry waits a little longer first, so that two
// tests fighting for the foreground do not keep taking it from each other.
inline bool InForeground(HWND top, const std::function<bool()>& steps,
                         std::chrono::milliseconds patience = std::chrono::seconds(60))
{
    ForegroundTurn turn;
    const auto end = std::chrono::steady_clock::now() + patience;
    for (int attempt = 0;; ++attempt) {
        ::SetForegroundWindow(top);
        // Activation alone leaves the windows of programs waiting for their
        // turn above this one where they overlap it.
        ::SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (PumpUntil([&] { return ::GetForegroundWindow() == top; }) && steps())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        const auto backoff = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(std::min(20 * (attempt + 1), 200) + 7 * (::GetCurrentThreadId() % 5));
        PumpUntil([&] { return std::chrono::steady_clock::now() > backoff; });
    }
}

// Keeps a window above every other program's for a drag: other test programs
// raise their own windows all the time, some of them topmost.
class TopmostWhileDragging {
public:
    // A window already topmost (an outer holder's) stays so afterwards.
    explicit TopmostWhileDragging(HWND window)
        : m_window(window), m_wasTopmost((::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
    {
        ::SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~TopmostWhileDragging()
    {
        if (!m_wasTopmost)
            ::SetWindowPos(m_window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    TopmostWhileDragging(const TopmostWhileDragging&) = delete;
    TopmostWhileDragging& operator=(const TopmostWhileDragging&) = delete;

private:
    HWND m_window;
    bool m_wasTopmost;
};
