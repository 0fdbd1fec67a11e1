#pragma once
// Running test steps that need this program to stay the active one: open
// popup menus close, as they should, when the program loses the activation.
// Nothing else in the test's slot takes it, so losing it is a failure.

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

namespace foreground_steps_detail {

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

} // namespace foreground_steps_detail

// Runs steps once with top in the foreground; fails when top does not come
// to the foreground or the program loses the activation meanwhile.
inline void RunStepsInForeground(HWND top, const std::function<void()>& steps)
{
    using namespace foreground_steps_detail;
    if (!BringToForeground(top)) {
        ADD_FAILURE() << "the window did not come to the foreground";
        return;
    }
    Deactivations() = 0;
    HHOOK counting = ::SetWindowsHookExW(WH_CALLWNDPROC, CountDeactivations, nullptr, ::GetCurrentThreadId());
    steps();
    ::UnhookWindowsHookEx(counting);
    EXPECT_EQ(0, Deactivations()) << "the program lost the activation while the steps ran";
}
