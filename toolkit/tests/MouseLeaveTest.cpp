// Mouse-leave tracking: the refusals, WM_MOUSELEAVE on the first poll after
// the cursor moves onto a child window, and a timer of the tracked window's
// own that keeps running through it all.

#include "toolkit/docking/ZYSPMouseLeave.h"

#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr UINT_PTR kOwnTimer = 2;   // the popup menu bar's and the stack page's id
const wchar_t kClassName[] = L"ZYSPMouseLeaveTestWindow";

struct Tracked {
    int ownTicks = 0;
    int leaves = 0;
};

LRESULT CALLBACK TrackedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* tracked = reinterpret_cast<Tracked*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == WM_TIMER && wParam == kOwnTimer)
            ++tracked->ownTicks;
        else if (message == WM_MOUSELEAVE)
            ++tracked->leaves;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window with a child over its right half, both of the test class.
class MouseLeaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TrackedProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"tracked", WS_POPUP | WS_VISIBLE,
                                   900, 700, 200, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, m_window);
        m_child = CreateWindowExW(0, kClassName, L"child", WS_CHILD | WS_VISIBLE, 100, 0, 100, 120, m_window,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, m_child);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_tracked));
        PumpPending();
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    // Screen points over the window's own area and over the child.
    POINT OverWindow() const { return {900 + 50, 700 + 60}; }
    POINT OverChild() const { return {900 + 150, 700 + 60}; }

    // Handles the window's own ticks until the tracking's next poll is due,
    // and hands that poll over undelivered: the test decides when it runs.
    bool NextPoll(MSG& poll)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            while (PeekMessageW(&poll, m_window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                if (poll.wParam != kOwnTimer)
                    return true;
                DispatchMessageW(&poll);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
        }
        return false;
    }

    HWND m_window = nullptr;
    HWND m_child = nullptr;
    Tracked m_tracked;
};

} // namespace

TEST_F(MouseLeaveTest, RefusesWhatItCannotTrack)
{
    struct Case {
        const char* name;
        DWORD size;
        DWORD flags;
        bool validWindow;
    };
    const Case cases[] = {
        {"size below 16", 12, TME_LEAVE, true},
        {"no TME_LEAVE", sizeof(TRACKMOUSEEVENT), TME_HOVER, true},
        {"no window", sizeof(TRACKMOUSEEVENT), TME_LEAVE, false},
    };
    for (const Case& c : cases) {
        TRACKMOUSEEVENT tme = {c.size, c.flags, c.validWindow ? m_window : reinterpret_cast<HWND>(0x7654), 0};
        EXPECT_FALSE(EmulateTrackMouseEvent(&tme)) << c.name;
    }
    EXPECT_FALSE(EmulateTrackMouseEvent(nullptr));
    TRACKMOUSEEVENT small = {16, TME_LEAVE, m_window, 0};
    EXPECT_TRUE(EmulateTrackMouseEvent(&small));
}

TEST_F(MouseLeaveTest, LeavingOntoAChildIsReportedOnTheNextPollAndTheWindowsOwnTimerRuns)
{
    ASSERT_NE(0u, SetTimer(m_window, kOwnTimer, 20, nullptr));
    ASSERT_TRUE(PointerAt(OverWindow()));
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_window, 0};
    ASSERT_TRUE(EmulateTrackMouseEvent(&tme));

    // Polls over the window itself: no leave, and the window's own timer
    // keeps its ticks beside the polling one.
    const int ticksBefore = m_tracked.ownTicks;
    MSG poll = {};
    for (int polls = 0; polls < 3; ++polls) {
        ASSERT_TRUE(NextPoll(poll));
        DispatchMessageW(&poll);
        PumpPending();
    }
    EXPECT_EQ(0, m_tracked.leaves);
    EXPECT_TRUE(PumpUntil([&] { return m_tracked.ownTicks >= ticksBefore + 10; }));
    EXPECT_EQ(0, m_tracked.leaves);

    // Onto the child: the next poll reports the leave, nothing before it.
    ASSERT_TRUE(PointerAt(OverChild()));
    ASSERT_TRUE(NextPoll(poll));
    EXPECT_EQ(0, m_tracked.leaves);
    DispatchMessageW(&poll);
    PumpPending();
    EXPECT_EQ(1, m_tracked.leaves);

    // Tracking has ended: its timer is gone, one leave only, and the own
    // timer still runs.
    EXPECT_FALSE(KillTimer(m_window, poll.wParam)) << "the polling went on";
    const int ticksAfterLeave = m_tracked.ownTicks;
    EXPECT_TRUE(PumpUntil([&] { return m_tracked.ownTicks >= ticksAfterLeave + 10; }));
    EXPECT_EQ(1, m_tracked.leaves);
    KillTimer(m_window, kOwnTimer);
}
