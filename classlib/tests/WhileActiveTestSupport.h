#pragma once
// Running test steps that need this program to stay the active one: open
// popup menus close, as they should, when another program takes the
// activation. Other test programs of a parallel run may take it at any moment,
// so an attempt during which it was lost does not count; the failures of the
// first attempt that kept it are the test's. The closes a lost activation
// posts are held back until the attempt ends.

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace while_active_detail {

inline int& Deactivations()
{
    static thread_local int count = 0;
    return count;
}

inline LRESULT CALLBACK CountDeactivations(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == WM_ACTIVATEAPP && !message->wParam)
            ++Deactivations();
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Once the attempt is void, the closes its windows post on losing the
// activation are held back, so that its steps never use a destroyed window.
inline LRESULT CALLBACK HoldBackCloses(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        if (message->message == WM_CLOSE && Deactivations() > 0)
            message->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace while_active_detail

// Runs steps with the window top gives in the foreground until an attempt
// keeps the activation throughout or the patience runs out. reset runs before
// every attempt but the first and brings the test back to its starting state
// (it may make a new top window).
inline void WhileActive(const std::function<HWND()>& top, const std::function<void()>& steps,
                        const std::function<void()>& reset,
                        std::chrono::milliseconds patience = std::chrono::seconds(90))
{
    using namespace while_active_detail;
    ForegroundTurn turn;
    const auto end = std::chrono::steady_clock::now() + patience;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0) {
            const auto backoff = std::chrono::steady_clock::now() +
                                 std::chrono::milliseconds(std::min(50 * attempt, 500) + 13 * (::GetCurrentThreadId() % 7));
            PumpUntil([&] { return std::chrono::steady_clock::now() > backoff; });
            reset();
        }
        const HWND window = top();
        ::SetForegroundWindow(window);
        ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        PumpUntil([&] { return ::GetForegroundWindow() == window; });
        Deactivations() = 0;
        HHOOK counting = ::SetWindowsHookExW(WH_CALLWNDPROC, CountDeactivations, nullptr, ::GetCurrentThreadId());
        HHOOK holding = ::SetWindowsHookExW(WH_GETMESSAGE, HoldBackCloses, nullptr, ::GetCurrentThreadId());
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            steps();
        }
        ::UnhookWindowsHookEx(holding);
        ::UnhookWindowsHookEx(counting);
        const bool kept = Deactivations() == 0;
        if (kept || results.size() == 0 || std::chrono::steady_clock::now() > end) {
            for (int i = 0; i < results.size(); ++i) {
                const ::testing::TestPartResult& result = results.GetTestPartResult(i);
                if (result.failed())
                    ADD_FAILURE_AT(result.file_name() ? result.file_name() : "?", result.line_number())
                        << result.message() << (kept ? "" : "\n(the program lost the activation meanwhile)");
            }
            return;
        }
    }
}
