// Mouse-leave tracking: the refusals, WM_MOUSELEAVE soon after the cursor
// moves onto a child window, and a timer of the tracked window's own that
// keeps running through it all.

#include "toolkit/docking/ZYSPMouseLeave.h"

#include "classlib/tests/WindowWaiting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT_PTR kOwnTimer = 2;   // the popup menu bar's and the stack page's id
const wchar_t kClassName[] = L"ZYSPMouseLeaveTestWindow";

struct Tracked {
    int ownTicks = 0;
    int leaves = 0;
    Clock::time_point leftAt;
};

LRESULT CALLBACK TrackedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* tracked = reinterpret_cast<Tracked*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == WM_TIMER && wParam == kOwnTimer)
            ++tracked->ownTicks;
        else if (message == WM_MOUSELEAVE) {
            ++tracked->leaves;
            tracked->leftAt = Clock::now();
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A topmost window with a child over its right half, both of the test class.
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
        m_window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"tracked", WS_POPUP | WS_VISIBLE,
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

    static bool CursorAt(POINT point)
    {
        POINT now = {};
        return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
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

TEST_F(MouseLeaveTest, LeavingOntoAChildIsReportedSoonAndTheWindowsOwnTimerRuns)
{
    ASSERT_NE(0u, SetTimer(m_window, kOwnTimer, 20, nullptr));
    // Another program of the test run may move the cursor, or keep this one
    // from running, meanwhile: a try that lost its cursor or its time runs
    // again, and the test fails only when no try shows the right behaviour.
    bool done = false;
    for (int attempt = 0; attempt < 8 && !done; ++attempt) {
        m_tracked.leaves = 0;
        ASSERT_TRUE(SetCursorPos(OverWindow().x, OverWindow().y));
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_window, 0};
        ASSERT_TRUE(EmulateTrackMouseEvent(&tme));

        // Several polls pass over the window itself: no leave, and the
        // window's own timer keeps its 20 ms ticks.
        const int ticksBefore = m_tracked.ownTicks;
        ASSERT_TRUE(PumpUntil([&] { return m_tracked.ownTicks >= ticksBefore + 15; }, std::chrono::seconds(10)));
        if (!CursorAt(OverWindow()) || m_tracked.leaves != 0)
            continue;

        ASSERT_TRUE(SetCursorPos(OverChild().x, OverChild().y));
        const Clock::time_point moved = Clock::now();
        ASSERT_TRUE(PumpUntil([&] { return m_tracked.leaves > 0; }, std::chrono::seconds(10)));
        if (!CursorAt(OverChild()))
            continue;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_tracked.leftAt - moved);
        if (elapsed.count() > 200)
            continue;

        // Tracking has ended: one leave only, and the own timer still runs.
        const int ticksAfterLeave = m_tracked.ownTicks;
        EXPECT_TRUE(PumpUntil([&] { return m_tracked.ownTicks >= ticksAfterLeave + 10; }, std::chrono::seconds(10)));
        done = m_tracked.leaves == 1;
    }
    EXPECT_TRUE(done) << "no try saw one leave, within 200 ms of leaving and none before";
    KillTimer(m_window, kOwnTimer);
}
