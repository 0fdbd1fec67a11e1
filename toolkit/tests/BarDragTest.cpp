// Toolbars dragged with the mouse in the test application, as a user drags
// them: in immediate mode along their row, into a row of their own, out to
// float in a frame that follows the cursor, docked again after the hold
// delay (never with Ctrl), and back home with Esc; in outline mode behind
// an outline that leaves the screen as it was and floats the bar where it
// ends; a double-click on a floating frame docks its bar back; and a bar
// just torn off a menu dragged until it is dropped or given up.

#include "BarTestSupport.h"
#include "DockingClock.h"
#include "ToolkitAppFixture.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/docking/ZYSPDockBar.h"
#include "toolkit/docking/ZYSPDockBarRow.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"

#include "classlib/AfxRes.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <memory>
#include <vector>

namespace {

CRect WindowRect(const CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
}

// A point of the bar's client area that no button covers, on screen.
CPoint GripPoint(CZYSPToolBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    for (int x = 0; x < client.right; ++x) {
        const CPoint point(x, client.Height() / 2);
        if (bar->HitTest(point) < 0) {
            CPoint screen = point;
            bar->ClientToScreen(&screen);
            return screen;
        }
    }
    return CPoint(-1, -1);
}

// The mouse as a user moves it: the cursor goes there and the window that
// holds the capture (else target) hears of it.
bool SendMouse(UINT message, CPoint screen, CWnd* target = nullptr)
{
    if (!::SetCursorPos(screen.x, screen.y))
        return false;
    const HWND capture = ::GetCapture();
    const HWND window = capture ? capture : target ? target->GetSafeHwnd() : nullptr;
    if (!window)
        return false;
    CPoint client = screen;
    ::ScreenToClient(window, &client);
    const WPARAM buttons = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    ::SendMessageW(window, message, buttons, MAKELPARAM(client.x, client.y));
    CPoint now;
    ::GetCursorPos(&now);

    return now == screen;
}

class BarDragTest : public ToolkitAppTest {
protected:
    // The rows the drags are measured in hold the toolbars only.
    void BeforeMainWindow() override { m_app->m_withMenuBar = false; }
    void SetUp() override
    {
        ToolkitAppTest::SetUp();
        m_frame->SetWindowPos(nullptr, 30, 30, 760, 560, SWP_NOZORDER | SWP_NOACTIVATE);
        First().SetDockingMode(1);
        m_second = std::make_unique<CZYSPToolBar>();
        m_bottom = std::make_unique<CZYSPToolBar>();
        for (CZYSPToolBar* bar : {m_second.get(), m_bottom.get()}) {
            const UINT id = bar == m_second.get() ? 0xE821 : 0xE822;
            ASSERT_TRUE(bar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
            ASSERT_TRUE(bar->LoadToolBar(IDR_TKAPP_TOOLBAR));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            bar->SetDockingMode(1);
        }
        m_bottom->SetWindowText(L"Bottom");
        m_second->SetWindowText(L"Second");
        ResetLayout();
    }
    void TearDown() override
    {
        ::SetKeyboardState(m_keys);
        ToolkitAppTest::TearDown();
    }

    CZYSPToolBar& First() { return m_frame->m_wndToolBar; }
    CZYSPToolBar& Second() { return *m_second; }
    CZYSPDockBar* DockBar(DWORD side) { return m_frame->GetDockManager().FindDockBar(side, TRUE); }

    // First and second side by side in the top row, the third at the bottom.
    void ResetLayout()
    {
        for (CZYSPToolBar* bar : {&First(), m_second.get(), m_bottom.get()})
            bar->SendMessage(WM_CANCELMODE);
        if (const HWND capture = ::GetCapture())
            ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
        if (::GetCapture())
            ::ReleaseCapture();
        m_frame->DockControlBar(m_second.get(), AFX_IDW_DOCKBAR_TOP);
        DockBar(CBRS_ALIGN_TOP)->DockControlBarLeftOf(&First(), m_second.get());
        m_frame->DockControlBar(m_bottom.get(), AFX_IDW_DOCKBAR_BOTTOM);
        m_frame->RecalcLayout();
        PumpPending();
    }

    CZYSPMiniFrameWnd* FrameOf(CZYSPToolBar& bar)
    {
        return DYNAMIC_DOWNCAST(CZYSPMiniFrameWnd, bar.GetParentMiniFrame(TRUE));
    }

    // Drags the second bar out of its row and down into the client area;
    // FALSE when the mouse was taken away meanwhile.
    bool FloatSecondByDrag()
    {
        ResetLayout();
        const CPoint grip = GripPoint(&Second());
        if (!SendMouse(WM_LBUTTONDOWN, grip, &Second()) || ::GetCapture() != Second().m_hWnd)
            return false;
        CRect client = m_frame->GetDockManager().GetClientAreaBounds();
        m_frame->ClientToScreen(&client);
        m_floatPoint = CPoint(grip.x, client.top + client.Height() / 2);
        if (!SendMouse(WM_MOUSEMOVE, m_floatPoint))
            return false;
        return FrameOf(Second()) != nullptr && ::GetCapture() == FrameOf(Second())->m_hWnd;
    }

    std::unique_ptr<CZYSPToolBar> m_second;
    std::unique_ptr<CZYSPToolBar> m_bottom;
    CPoint m_floatPoint;
    BYTE m_keys[256] = {};
};

TEST_F(BarDragTest, DraggedDownByMoreThanTwoThirdsAToolBarGetsARowBelowByLessItMovesAlong)
{
    ::GetKeyboardState(m_keys);
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        ResetLayout();
        CZYSPDockBar* top = DockBar(CBRS_ALIGN_TOP);
        if (top->GetRowCount() != 1 || top->GetRow(0)->GetControlBars().size() != 2)
            return false;
        const int thickness = WindowRect(&Second()).Height();
        const CRect before = WindowRect(&Second());
        // Less than two thirds down and to the right: along the row.
        CPoint grip = GripPoint(&Second());
        if (!SendMouse(WM_LBUTTONDOWN, grip, &Second()) || ::GetCapture() != Second().m_hWnd)
            return false;
        grip += CPoint(30, thickness / 3);
        if (!SendMouse(WM_MOUSEMOVE, grip))
            return false;
        if (!SendMouse(WM_LBUTTONUP, grip))
            return false;
        EXPECT_EQ(top->GetRowCount(), 1);
        EXPECT_EQ(WindowRect(&Second()), CRect(before.left + 30, before.top, before.right + 30, before.bottom));
        EXPECT_FALSE(Second().IsFloating());

        // More than two thirds down: a row of its own below.
        grip = GripPoint(&Second());
        if (!SendMouse(WM_LBUTTONDOWN, grip, &Second()) || ::GetCapture() != Second().m_hWnd)
            return false;
        grip.y += thickness * 2 / 3 + 2;
        if (!SendMouse(WM_MOUSEMOVE, grip))
            return false;
        if (!SendMouse(WM_LBUTTONUP, grip))
            return false;
        EXPECT_EQ(top->GetRowCount(), 2);
        EXPECT_EQ(top->GetRowIndex(top->FindRowByControlBar(&Second())), 1);
        EXPECT_EQ(top->GetRowIndex(top->FindRowByControlBar(&First())), 0);
        EXPECT_EQ(WindowRect(&Second()).top, WindowRect(&First()).bottom);
        EXPECT_FALSE(Second().IsFloating());
        return true;
    }));
}

TEST_F(BarDragTest, OffTheDockBarsAToolBarFloatsInAFrameThatFollowsTheCursor)
{
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        if (!FloatSecondByDrag())
            return false;
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        EXPECT_TRUE(Second().IsFloating());
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_TRUE(WindowRect(frame).PtInRect(m_floatPoint));
        EXPECT_EQ(DockBar(CBRS_ALIGN_TOP)->GetRow(0)->GetControlBars().size(), 1u);
        const CRect before = WindowRect(frame);
        const CPoint next = m_floatPoint + CPoint(25, 15);
        if (!SendMouse(WM_MOUSEMOVE, next))
            return false;
        EXPECT_EQ(WindowRect(frame), CRect(before.left + 25, before.top + 15, before.right + 25, before.bottom + 15));
        if (!SendMouse(WM_LBUTTONUP, next))
            return false;
        EXPECT_FALSE(frame->IsMoving());
        EXPECT_TRUE(Second().IsFloating());
        return true;
    }));
}

TEST_F(BarDragTest, OverADockBarTheFrameDocksAfterTheHoldDelayAndANewTargetRestartsIt)
{
    // The hold is measured by the test's clock and ends on the frame's hold
    // timer, delivered by the test: nothing depends on the machine's pace.
    DockingClock clock(m_frame->GetDockManager());
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        if (!FloatSecondByDrag())
            return false;
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        const auto holdTick = [&] { frame->SendMessage(WM_TIMER, CZYSPMiniFrameWnd::kDockingTimer); };
        // Over the bottom dock bar: still floating at once, the hold timer set.
        const CPoint overBottom = WindowRect(DockBar(CBRS_ALIGN_BOTTOM)).CenterPoint() + CPoint(150, 0);
        if (!SendMouse(WM_MOUSEMOVE, overBottom))
            return false;
        EXPECT_TRUE(Second().IsFloating());
        EXPECT_TRUE(frame->IsDockingTimerRunning());
        clock.Advance(120);
        holdTick();
        EXPECT_TRUE(Second().IsFloating());
        // Before the delay passes, a new target: the top dock bar.
        const CPoint overTop = WindowRect(DockBar(CBRS_ALIGN_TOP)).CenterPoint() + CPoint(150, 0);
        if (!SendMouse(WM_MOUSEMOVE, overTop))
            return false;
        EXPECT_TRUE(Second().IsFloating());
        // 200 ms after the first move, 80 after the second: still floating.
        clock.Advance(80);
        holdTick();
        EXPECT_TRUE(Second().IsFloating());
        clock.Advance(119);
        holdTick();
        EXPECT_TRUE(Second().IsFloating());
        // 200 ms over the top dock bar: docked there.
        clock.Advance(1);
        holdTick();
        EXPECT_FALSE(Second().IsFloating());
        EXPECT_EQ(Second().GetParentDockBar(), DockBar(CBRS_ALIGN_TOP));
        // The user keeps dragging the docked bar.
        EXPECT_EQ(::GetCapture(), Second().m_hWnd);
        SendMouse(WM_LBUTTONUP, overTop);
        return true;
    }));
}

// An empty side has a dock bar of no thickness: the frame held at that edge
// of the window docks there, within the docking sensitivity.
TEST_F(BarDragTest, HeldAtTheEdgeOfAnEmptySideTheFrameDocksThere)
{
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        if (!FloatSecondByDrag())
            return false;
        CZYSPDockBar* left = DockBar(CBRS_ALIGN_LEFT);
        if (left->GetRowCount() != 0 || WindowRect(left).Width() != 0)
            return false;
        const CRect edge = WindowRect(left);
        const CPoint atEdge(edge.left, edge.top + edge.Height() / 2);
        if (!SendMouse(WM_MOUSEMOVE, atEdge))
            return false;
        EXPECT_TRUE(PumpUntil([&] { return !Second().IsFloating(); }, std::chrono::seconds(60)));
        EXPECT_EQ(Second().GetParentDockBar(), left);
        EXPECT_FALSE(Second().IsHorizontal());
        SendMouse(WM_LBUTTONUP, atEdge);
        return true;
    }));
}

// Behind an outline, the toolkit's default, a toolbar only floats: dragged
// by its gripper onto another side it floats where the outline ended, and
// its floating frame dropped at a side stays floating (only docking panes
// dock where an outline shows them). Toolbars that must move between
// sides and rows are dragged live.
TEST_F(BarDragTest, BehindAnOutlineAToolBarOnlyFloats)
{
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        ResetLayout();
        Second().SetDockingMode(2);
        CZYSPDockBar* left = DockBar(CBRS_ALIGN_LEFT);
        const CRect edge = WindowRect(left);
        const CPoint atEdge(edge.left, edge.top + edge.Height() / 2);
        const auto dragTo = [](CPoint from, CPoint to) {
            for (int step = 1; step <= 4; ++step) {
                if (!SendMouse(WM_MOUSEMOVE, from + CPoint((to.x - from.x) * step / 4, (to.y - from.y) * step / 4)))
                    return false;
            }
            return SendMouse(WM_LBUTTONUP, to);
        };
        const CPoint grip = GripPoint(&Second());
        if (!SendMouse(WM_LBUTTONDOWN, grip, &Second()) || ::GetCapture() != Second().m_hWnd)
            return false;
        if (!dragTo(grip, atEdge))
            return false;
        EXPECT_TRUE(Second().IsFloating());
        EXPECT_EQ(left->GetRowCount(), 0);
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return true;

        // The frame taken by its caption and dropped at the same edge.
        CRect caption;
        frame->GetCaptionRect(caption);
        const CPoint take = WindowRect(frame).TopLeft() + caption.CenterPoint();
        if (!SendMouse(WM_LBUTTONDOWN, take, frame) || ::GetCapture() != frame->m_hWnd)
            return false;
        if (!dragTo(take, atEdge))
            return false;
        PumpPending();
        EXPECT_TRUE(Second().IsFloating());
        EXPECT_EQ(FrameOf(Second()), frame);
        EXPECT_EQ(left->GetRowCount(), 0);
        return true;
    }));
}

TEST_F(BarDragTest, WithCtrlHeldTheFrameNeverDocksAndEscReturnsTheBarHome)
{
    DockingClock clock(m_frame->GetDockManager());
    ::GetKeyboardState(m_keys);
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        ::SetKeyboardState(m_keys);
        if (!FloatSecondByDrag())
            return false;
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        BYTE keys[256];
        std::copy(std::begin(m_keys), std::end(m_keys), keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        const CPoint overTop = WindowRect(DockBar(CBRS_ALIGN_TOP)).CenterPoint() + CPoint(150, 0);
        if (!SendMouse(WM_MOUSEMOVE, overTop))
            return false;
        // Well past the delay, on a tick and on another move: still floating.
        EXPECT_FALSE(frame->IsDockingTimerRunning());
        clock.Advance(450);
        frame->SendMessage(WM_TIMER, CZYSPMiniFrameWnd::kDockingTimer);
        if (!SendMouse(WM_MOUSEMOVE, overTop))
            return false;
        ::SetKeyboardState(m_keys);
        if (::GetCapture() != frame->m_hWnd)
            return false;
        EXPECT_TRUE(Second().IsFloating());

        // Esc puts it back where it was docked.
        frame->SendMessage(WM_CHAR, VK_ESCAPE, 0);
        EXPECT_FALSE(Second().IsFloating());
        EXPECT_EQ(Second().GetParentDockBar(), DockBar(CBRS_ALIGN_TOP));
        EXPECT_EQ(DockBar(CBRS_ALIGN_TOP)->FindRowByControlBar(&Second()),
                  DockBar(CBRS_ALIGN_TOP)->FindRowByControlBar(&First()));
        EXPECT_EQ(::GetCapture(), nullptr);
        return true;
    }));
}

TEST_F(BarDragTest, ADoubleClickOnAFloatingFramesCaptionDocksTheBarBack)
{
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        if (!FloatSecondByDrag())
            return false;
        if (!SendMouse(WM_LBUTTONUP, m_floatPoint))
            return false;
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        const HWND frameWindow = frame->m_hWnd;
        CRect caption;
        frame->GetCaptionRect(caption);
        const CPoint onCaption = WindowRect(frame).TopLeft() + caption.CenterPoint();
        if (!SendMouse(WM_LBUTTONDOWN, onCaption, frame) || !SendMouse(WM_LBUTTONUP, onCaption, frame))
            return false;
        if (!SendMouse(WM_LBUTTONDBLCLK, onCaption, frame))
            return false;
        SendMouse(WM_LBUTTONUP, onCaption, frame);
        EXPECT_FALSE(Second().IsFloating());
        EXPECT_EQ(Second().GetParentDockBar(), DockBar(CBRS_ALIGN_TOP));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameWindow); }));
        return true;
    }));
}

TEST_F(BarDragTest, OutlineModeLeavesTheScreenAsItWasAndTheReleaseFloatsTheBarAtTheOutline)
{
    Second().SetDockingMode(2);
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        ResetLayout();
        m_frame->UpdateWindow();
        const CRect area = WindowRect(m_frame);
        const std::vector<COLORREF> before = SettledScreenPixels(area);
        CZYSPDragFrameImpl& outline = Second().GetDragFrameImpl();

        // A press and a move shorter than the drag distance draw nothing.
        CPoint grip = GripPoint(&Second());
        if (!SendMouse(WM_LBUTTONDOWN, grip, &Second()) || ::GetCapture() != Second().m_hWnd)
            return false;
        if (!SendMouse(WM_MOUSEMOVE, grip + CPoint(1, 1)))
            return false;
        EXPECT_TRUE(outline.m_rectDrag.IsRectEmpty());
        // A drag shows the outline; Esc erases it: the screen is as before.
        for (int step = 1; step <= 6; ++step) {
            if (!SendMouse(WM_MOUSEMOVE, grip + CPoint(step * 12, step * 20)))
                return false;
        }
        EXPECT_FALSE(outline.m_rectDrag.IsRectEmpty());
        Second().SendMessage(WM_CHAR, VK_ESCAPE, 0);
        EXPECT_TRUE(outline.m_rectDrag.IsRectEmpty());
        EXPECT_FALSE(Second().IsFloating());
        PumpPending();
        m_frame->UpdateWindow();
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(area) == before; })) << "the outline left pixels behind";

        // A drag ended by the release floats the bar where the outline was.
        grip = GripPoint(&Second());
        if (!SendMouse(WM_LBUTTONDOWN, grip, &Second()) || ::GetCapture() != Second().m_hWnd)
            return false;
        CRect client = m_frame->GetDockManager().GetClientAreaBounds();
        m_frame->ClientToScreen(&client);
        const CPoint end(grip.x, client.top + client.Height() / 2);
        for (int step = 1; step <= 4; ++step) {
            if (!SendMouse(WM_MOUSEMOVE, grip + CPoint(0, (end.y - grip.y) * step / 4)))
                return false;
        }
        const CRect last = outline.m_rectDrag;
        EXPECT_FALSE(last.IsRectEmpty());
        if (!SendMouse(WM_LBUTTONUP, end))
            return false;
        EXPECT_TRUE(Second().IsFloating());
        EXPECT_EQ(WindowRect(&Second()).TopLeft(), last.TopLeft());
        EXPECT_FALSE(m_frame->GetDockManager().IsUpdateLocked());
        return true;
    }));
}

// ---- Tear-off ----

struct TearOffDrop {
    static inline CPoint target;
    static inline HWND frame = nullptr;
    static inline bool cancel = false;
    static inline int ticks = 0;
    // Runs inside the drag's own message loop, as the user's hand would: it moves the mouse until the
    // frame has followed (the pointer warp at the drag's start can reach the cursor late under X), then
    // releases or presses Esc.
    static void CALLBACK Act(HWND, UINT, UINT_PTR id, DWORD)
    {
        const HWND capture = ::GetCapture();
        if (!capture) {
            ::KillTimer(nullptr, id);
            return;
        }
        CRect rect;
        ::GetWindowRect(frame, &rect);
        const bool followed = rect.left == target.x - rect.Width() / 2 && rect.top == target.y - 5;
        if (cancel || followed || ++ticks > 150) {
            ::KillTimer(nullptr, id);
            ::PostMessageW(capture, cancel ? WM_KEYDOWN : WM_LBUTTONUP, cancel ? VK_ESCAPE : 0, 0);
            return;
        }
        ::SetCursorPos(target.x, target.y);
        ::PostMessageW(capture, WM_MOUSEMOVE, MK_LBUTTON, 0);
    }
    static void Start(HWND frameWindow, bool cancelIt)
    {
        frame = frameWindow;
        cancel = cancelIt;
        ticks = 0;
        ::SetTimer(nullptr, 0, 30, &Act);
    }
};

TEST_F(BarDragTest, ATornOffBarIsDraggedUntilDroppedAndEscGivesItUp)
{
    // A popup stands in for the menu the bar was torn off.
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE,
                               CRect(500, 100, 600, 200), m_frame, 0));
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        ResetLayout();
        Second().FloatControlBar(CRect(200, 300, 300, 330), 5, true);
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        if (!frame)
            return false;
        popup.ShowWindow(SW_SHOWNOACTIVATE);
        TearOffDrop::target = CPoint(380, 420);
        TearOffDrop::Start(frame->m_hWnd, false);
        const BOOL accepted = frame->TrackTornOffBar(&popup);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (!accepted || cursor != TearOffDrop::target)
            return false;
        // Dropped: it floats where the cursor left it, the popup is closed.
        const CRect rect = WindowRect(frame);
        EXPECT_EQ(rect.left, cursor.x - rect.Width() / 2);
        EXPECT_EQ(rect.top, cursor.y - 5);
        EXPECT_TRUE(Second().IsFloating());
        EXPECT_FALSE(::IsWindow(popup.m_hWnd) && popup.IsWindowVisible());
        EXPECT_EQ(::GetCapture(), nullptr);
        return true;
    }));

    CWnd again;
    ASSERT_TRUE(again.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(500, 100, 600, 200),
                               m_frame, 0));
    ASSERT_TRUE(InForeground(m_frame->m_hWnd, [&] {
        CZYSPMiniFrameWnd* frame = FrameOf(Second());
        if (!frame)
            return false;
        again.ShowWindow(SW_HIDE);
        TearOffDrop::Start(frame->m_hWnd, true);
        const BOOL accepted = frame->TrackTornOffBar(&again);
        // Given up: the menu shows again, without taking the activation.
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(again.IsWindowVisible());
        EXPECT_NE(::GetActiveWindow(), again.m_hWnd);
        EXPECT_EQ(::GetCapture(), nullptr);
        return true;
    }));
    if (::IsWindow(again.m_hWnd))
        again.DestroyWindow();
}

} // namespace
