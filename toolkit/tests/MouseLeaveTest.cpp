// Mouse-leave tracking: the refusals, WM_MOUSELEAVE soon after the cursor
// moves onto a child window, and a timer of the tracked window's own that
// keeps running through it all.

#include "toolkit/docking/ZYSPMouseLeave.h"

#include "framework/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr UINT_PTR kOwnTimer = 2;   // the popup menu bar's and the stack page's id
const wchar_t kClassName[] = L"ZYSPMouseLeaveTestWindow";

struct Tracked {
    int ownTicks = 0;
    int leaves = 0;
    int ticksAtLeave = 0;   // ownTicks when the first leave came
};

LRESULT CALLBACK TrackedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* tracked = reinterpret_cast<Tracked*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == WM_TIMER && wParam == kOwnTimer)
            ++tracked->ownTicks;
        else if (message == WM_MOUSELEAVE && tracked->leaves++ == 0)
            tracked->ticksAtLeave = tracked->ownTicks;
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

TEST_F(MouseLeaveTest, LeavingOntoAChildIsReportedSoonAndTheWindowsOwnTimerRuns)
{
    ASSERT_NE(0u, SetTimer(m_window, kOwnTimer, 20, nullptr));
    ASSERT_TRUE(SetCursorPos(OverWindow().x, OverWindow().y));
    ASSERT_TRUE(PumpUntil([&] { return CursorAt(OverWindow()); }));
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_window, 0};
    ASSERT_TRUE(EmulateTrackMouseEvent(&tme));

    // Several polls pass over the window itself: no leave, and the window's
    // own timer keeps its 20 ms ticks.
    const int ticksBefore = m_tracked.ownTicks;
    ASSERT_TRUE(PumpUntil([&] { return m_tracked.ownTicks >= ticksBefore + 15; }));
    EXPECT_EQ(0, m_tracked.leaves);

    // Onto the child: the next 100 ms poll reports the leave, within about
    // five of the own timer's ticks (a busy thread merges late ticks, it
    // never adds any).
    const int ticksAtMove = m_tracked.ownTicks;
    ASSERT_TRUE(SetCursorPos(OverChild().x, OverChild().y));
    ASSERT_TRUE(PumpUntil([&] { return m_tracked.leaves > 0; }));
    EXPECT_LE(m_tracked.ticksAtLeave - ticksAtMove, 10);

    // Tracking has ended: one leave only, and the own timer still runs.
    const int ticksAfterLeave = m_tracked.ownTicks;
    EXPECT_TRUE(PumpUntil([&] { return m_tracked.ownTicks >= ticksAfterLeave + 10; }));
    EXPECT_EQ(1, m_tracked.leaves);
    KillTimer(m_window, kOwnTimer);
}
