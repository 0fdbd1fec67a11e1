// Auto-hidden docking panes in the toolkit test application's main frame:
// the pin that puts a pane's button on its side's strip, the button's
// pixels, the hover that slides the pane out in steps, the mouse-leave check
// that slides it in, the focus that keeps it out, the strips' corners and
// the pin that brings the pane back to its place.

#include "DockingPaneFixture.h"

#include "toolkit/docking/ZYSPAutoHideButton.h"
#include "toolkit/docking/ZYSPAutoHideDockBar.h"
#include "toolkit/docking/ZYSPAutoHideToolBar.h"
#include "toolkit/docking/ZYSPSlider.h"
#include "toolkit/tests/MemoryCanvas.h"

#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace docking_pane_tests;

namespace {

class AutoHideTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        PumpPending();
    }

    CZYSPAutoHideDockBar* Strip(DWORD side)
    {
        return DYNAMIC_DOWNCAST(CZYSPAutoHideDockBar, Manager().FindDockBar(side, FALSE));
    }

    // A pane docked at side and pinned away with its pin button; it stays
    // out only while the mouse is on it.
    CRecordingPane* PinnedPane(UINT id, DWORD side = CBRS_ALIGN_LEFT, CSize size = CSize(180, 200))
    {
        CRecordingPane* pane = NewPane(id, size);
        if (!pane || !pane->DockToFrameWindow(side))
            return nullptr;
        PumpPending();
        PressAndRelease(pane, ButtonCentre(pane, 1), ButtonCentre(pane, 1));
        if (!pane->IsAutoHideMode())
            return nullptr;
        // Slid in at once, to start every case from the strip.
        pane->Slide(FALSE, FALSE);
        PumpPending();
        pane->m_slides.clear();
        return pane;
    }

    // The centre of the pane's button on screen.
    static CPoint ButtonOnScreen(CZYSPDockingControlBar* pane)
    {
        CRect rect = pane->GetAutoHideButton()->GetRect();
        pane->GetAutoHideToolBar()->ClientToScreen(&rect);
        return rect.CenterPoint();
    }

    // FALSE when the pointer did not stay there.
    static bool HoverOver(CZYSPAutoHideToolBar* toolBar, CPoint screen)
    {
        if (!PointerAt(screen))
            return false;
        CPoint client = screen;
        toolBar->ScreenToClient(&client);
        toolBar->SendMessage(WM_MOUSEMOVE, 0, PointParam(client));
        return true;
    }

    // A point of the client area away from every pane and strip.
    CPoint AwayFromPanes() { return CPoint(ClientAreaOnScreen().right - 20, ClientAreaOnScreen().bottom - 20); }
};

bool Visible(const CWnd* window)
{
    return (window->GetStyle() & WS_VISIBLE) != 0;
}

} // namespace

TEST_F(AutoHideTest, ThePinPutsAButtonOnTheSideStripAndEmptiesTheSide)
{
    CRecordingPane* pane = NewPane(800, CSize(180, 200));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    PumpPending();
    ASSERT_TRUE(pane->IsPinAvailable());
    CZYSPSlider* docked = pane->GetDefaultSlider();
    ASSERT_NE(docked, nullptr);

    PressAndRelease(pane, ButtonCentre(pane, 1), ButtonCentre(pane, 1));
    ASSERT_TRUE(pane->IsAutoHideMode());
    CZYSPAutoHideToolBar* toolBar = pane->GetAutoHideToolBar();
    ASSERT_NE(toolBar, nullptr);
    CZYSPAutoHideDockBar* strip = Strip(CBRS_ALIGN_LEFT);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(toolBar->GetParentDockBar(), strip);
    EXPECT_TRUE(Visible(strip));
    EXPECT_EQ(toolBar->GetFirstPane(), pane);
    EXPECT_EQ(ScreenRect(toolBar).Size(), pane->GetAutoHideButton()->GetSize());
    // Its own slider now, marked auto-hide and kept in the auto-hide list.
    CZYSPSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsAutoHideMode());
    EXPECT_TRUE(Manager().GetAutoHideBars().Find(slider) != nullptr);
    // The side's client area begins after the strip.
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(strip).right);
    // The pane stays out after the pin until the mouse leaves it.
    EXPECT_TRUE(Visible(pane));
    EXPECT_TRUE(pane->IsMouseLeaveCheckRunning());
    EXPECT_EQ(ScreenRect(pane).left, ScreenRect(strip).right);
}

TEST_F(AutoHideTest, TheButtonBorderIsOpenTowardTheFrameEdgeOfItsStrip)
{
    struct Case {
        const char* name;
        DWORD side;
        int openLeft, openTop, openRight, openBottom;   // 1: that edge has no border
    };
    const Case cases[] = {
        {"left strip", CBRS_ALIGN_LEFT, 1, 0, 0, 0},
        {"right strip", CBRS_ALIGN_RIGHT, 0, 0, 1, 0},
        {"top strip", CBRS_ALIGN_TOP, 0, 1, 0, 0},
        {"bottom strip", CBRS_ALIGN_BOTTOM, 0, 0, 0, 1},
    };
    UINT id = 810;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingPane* pane = PinnedPane(id++, c.side);
        ASSERT_NE(pane, nullptr);
        CZYSPAutoHideToolBar* toolBar = pane->GetAutoHideToolBar();
        ASSERT_EQ(toolBar->GetParentDockBar(), Strip(c.side));
        CZYSPAutoHideButton* button = pane->GetAutoHideButton();
        const CSize size = button->GetSize();
        MemoryCanvas canvas(size.cx, size.cy, RGB(1, 2, 3));
        button->OnDraw(&canvas.Dc());
        const COLORREF shadow = zyspGlobalData.buttonShadowColor;
        const int midX = size.cx / 2;
        const int midY = size.cy / 2;
        EXPECT_EQ(canvas.Get(0, midY) != shadow, c.openLeft == 1);
        EXPECT_EQ(canvas.Get(midX, 0) != shadow, c.openTop == 1);
        EXPECT_EQ(canvas.Get(size.cx - 1, midY) != shadow, c.openRight == 1);
        EXPECT_EQ(canvas.Get(midX, size.cy - 1) != shadow, c.openBottom == 1);
        // The button face fills the inside.
        EXPECT_EQ(canvas.Get(2, 2), zyspGlobalData.buttonFaceColor);
        pane->DestroyWindow();
        PumpPending();
    }
}

TEST_F(AutoHideTest, AShortHoverSlidesNothingAndALongOneSlidesOutInTwelveStepsToTheStrip)
{
    CRecordingPane* pane = PinnedPane(820, CBRS_ALIGN_LEFT, CSize(180, 200));
    ASSERT_NE(pane, nullptr);
    CZYSPAutoHideToolBar* toolBar = pane->GetAutoHideToolBar();
    CZYSPAutoHideDockBar* strip = Strip(CBRS_ALIGN_LEFT);
    ASSERT_FALSE(Visible(pane));

    // The hover ends on the strip's timer, delivered here by the test: a
    // short hover is one the cursor left before that tick, whatever the
    // machine's pace.
    EXPECT_EQ(CZYSPAutoHideToolBar::m_nShowAHWndDelay, 400);
    const auto hoverTick = [&] { toolBar->SendMessage(WM_TIMER, CZYSPAutoHideToolBar::kHoverTimer); };

    // Moved away before the tick: it finds no button under the cursor and
    // nothing slides.
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        pane->m_slides.clear();
        if (!HoverOver(toolBar, ButtonOnScreen(pane)) || !toolBar->IsHoverPending())
            return false;
        if (!PointerAt(AwayFromPanes()))
            return false;
        hoverTick();
        return true;
    }));
    EXPECT_FALSE(toolBar->IsHoverPending());
    EXPECT_FALSE(Visible(pane));
    EXPECT_TRUE(pane->m_slides.empty());

    // Resting on the button: nothing before the tick, then twelve steps out.
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        pane->m_slides.clear();
        if (!HoverOver(toolBar, ButtonOnScreen(pane)) || !toolBar->IsHoverPending())
            return false;
        EXPECT_TRUE(pane->m_slides.empty());
        EXPECT_FALSE(Visible(pane));
        EXPECT_TRUE(::KillTimer(toolBar->GetSafeHwnd(), CZYSPAutoHideToolBar::kHoverTimer)) << "the hover set no timer";
        hoverTick();
        EXPECT_FALSE(toolBar->IsHoverPending());
        EXPECT_TRUE(pane->IsSliding()) << "the tick started no slide";
        return PumpUntil([&] { return !pane->IsSliding(); });
    }));
    ASSERT_EQ(pane->m_slides.size(), 12u);
    const int step = 180 / 12;
    int left = pane->m_slides.front().rect.left;
    for (size_t i = 1; i < pane->m_slides.size(); ++i) {
        EXPECT_TRUE(pane->m_slides[i].out);
        EXPECT_EQ(pane->m_slides[i].rect.left - left, step) << "step " << i;
        left = pane->m_slides[i].rect.left;
    }
    EXPECT_EQ(ScreenRect(pane).left, ScreenRect(strip).right);
    EXPECT_EQ(ScreenRect(pane->GetDefaultSlider()).left, ScreenRect(pane).right);
    EXPECT_TRUE(Visible(pane));
    EXPECT_TRUE(pane->IsMouseLeaveCheckRunning());
}

// In stretch mode the pane grows out of its strip: its inner edge moves a
// twelfth of its width per tick of the slide timer, its outer edge stays at
// the strip and the slider follows the inner edge; sliding in shrinks it the
// same way until it is gone.
TEST_F(AutoHideTest, InStretchModeThePaneGrowsOutOfItsStripAndShrinksBackInTwelveSteps)
{
    CRecordingPane* pane = NewPane(850, CSize(180, 200));
    ASSERT_NE(pane, nullptr);
    pane->UseStretchAnimation();
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    PumpPending();
    const int width = ScreenRect(pane).Width();
    ASSERT_GT(width, 24);
    PressAndRelease(pane, ButtonCentre(pane, 1), ButtonCentre(pane, 1));
    ASSERT_TRUE(pane->IsAutoHideMode());
    pane->Slide(FALSE, FALSE);
    PumpPending();
    ASSERT_FALSE(Visible(pane));
    CZYSPAutoHideDockBar* strip = Strip(CBRS_ALIGN_LEFT);
    const int step = width / 12;
    const size_t steps = size_t((width + step - 1) / step);   // twelve, and one more for a remainder
    // The slide timer's ticks, delivered one by one.
    const auto tick = [&](UINT timer) {
        for (int ticks = 0; ticks < 50 && pane->IsSliding(); ++ticks)
            pane->SendMessage(WM_TIMER, timer);
    };

    pane->m_slides.clear();
    pane->Slide(TRUE, TRUE);
    ASSERT_TRUE(pane->IsSliding());
    tick(2);
    EXPECT_FALSE(pane->IsSliding());
    ASSERT_EQ(pane->m_slides.size(), steps);
    for (size_t i = 0; i < pane->m_slides.size(); ++i) {
        const CRect& rect = pane->m_slides[i].rect;
        EXPECT_TRUE(pane->m_slides[i].out);
        EXPECT_EQ(rect.left, ScreenRect(strip).right) << "step " << i;
        EXPECT_EQ(rect.Width(), std::min(width, step * int(i + 1))) << "step " << i;
    }
    EXPECT_EQ(ScreenRect(pane).Width(), width);
    EXPECT_EQ(ScreenRect(pane->GetDefaultSlider()).left, ScreenRect(pane).right);
    EXPECT_TRUE(Visible(pane));

    pane->m_slides.clear();
    pane->Slide(FALSE, TRUE);
    tick(1);
    EXPECT_FALSE(pane->IsSliding());
    ASSERT_EQ(pane->m_slides.size(), steps);
    for (size_t i = 0; i < pane->m_slides.size(); ++i) {
        const CRect& rect = pane->m_slides[i].rect;
        EXPECT_FALSE(pane->m_slides[i].out);
        EXPECT_EQ(rect.left, ScreenRect(strip).right) << "step " << i;
        EXPECT_EQ(rect.Width(), std::max(0, width - step * int(i + 1))) << "step " << i;
    }
    EXPECT_FALSE(Visible(pane));
    EXPECT_FALSE(Visible(pane->GetDefaultSlider()));
}

TEST_F(AutoHideTest, TheMouseLeaveCheckSlidesAnUnfocusedPaneInAndKeepsAFocusedOneOut)
{
    CRecordingPane* pane = PinnedPane(830);
    ASSERT_NE(pane, nullptr);
    CZYSPAutoHideDockBar* strip = Strip(CBRS_ALIGN_LEFT);

    // Focused: the checks come and go, the pane stays.
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        pane->Slide(TRUE, TRUE);
        if (!PumpUntil([&] { return !pane->IsSliding(); }))
            return false;
        pane->SetFocus();
        const CPoint away = AwayFromPanes();
        ::SetCursorPos(away.x, away.y);
        const int checks = pane->m_stopChecks;
        // One check that found it focused is enough.
        if (!PumpUntil([&] { return pane->m_stopChecks >= checks + 1; }))
            return false;
        return ::GetFocus() == pane->GetSafeHwnd();
    }));
    EXPECT_TRUE(Visible(pane));
    EXPECT_FALSE(pane->IsSliding());

    // Unfocused and the cursor away: the next check slides it in.
    pane->m_slides.clear();
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        m_frame->GetClientArea().SetFocus();
        if (::GetFocus() == pane->GetSafeHwnd())
            return false;
        const CPoint away = AwayFromPanes();
        ::SetCursorPos(away.x, away.y);
        return PumpUntil([&] { return !Visible(pane); });
    }));
    ASSERT_FALSE(pane->m_slides.empty());
    EXPECT_FALSE(pane->m_slides.back().out);
    EXPECT_EQ(pane->m_slides.back().rect.right, ScreenRect(strip).right);
    EXPECT_FALSE(Visible(pane->GetDefaultSlider()));
    EXPECT_FALSE(pane->IsMouseLeaveCheckRunning());
}

TEST_F(AutoHideTest, AButtonShowsItsTitleWhenActiveInItsGroupOrWhenThePaneHasNoIcon)
{
    CRecordingPane* pane = PinnedPane(840, CBRS_ALIGN_TOP);
    ASSERT_NE(pane, nullptr);
    pane->SetWindowText(L"Output");
    CZYSPAutoHideButton* button = pane->GetAutoHideButton();
    CZYSPAutoHideToolBar* toolBar = pane->GetAutoHideToolBar();
    const COLORREF text = zyspGlobalData.buttonTextColor;
    // Text-coloured pixels where the title goes: after the icon and its
    // gap, or after the margins.
    auto textPixels = [&](bool icon) {
        const CSize size = button->GetSize();
        MemoryCanvas canvas(size.cx, size.cy, RGB(1, 2, 3));
        button->OnDraw(&canvas.Dc());
        const int textStart = icon ? 3 + zyspGlobalData.smallIconSize.cx + 10 : 5;
        int count = 0;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = textStart; x < size.cx; ++x)
                count += canvas.Get(x, y) == text ? 1 : 0;
        }
        return count;
    };
    struct Case {
        const char* name;
        bool icon;
        BOOL activeInGroup;
        bool title;
    };
    const Case cases[] = {
        {"no icon, active", false, TRUE, true},
        {"no icon, not active", false, FALSE, true},
        {"icon, active", true, TRUE, true},
        {"icon, not active", true, FALSE, false},
    };
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.icon ? icon : nullptr));
        toolBar->CZYSPControlBar::SetActiveInGroup(c.activeInGroup);
        EXPECT_EQ(textPixels(c.icon) > 0, c.title);
        // Only the active button's length counts the title.
        EXPECT_EQ(button->GetTextSize().cx > 0, c.activeInGroup == TRUE);
        const int gap = c.icon ? (c.activeInGroup ? 10 + zyspGlobalData.smallIconSize.cx : 3) : 22;
        const int iconWidth = c.icon ? zyspGlobalData.smallIconSize.cx : 0;
        EXPECT_EQ(button->GetSize().cx, 4 + button->GetTextSize().cx + gap + iconWidth);
    }
}

TEST_F(AutoHideTest, StripsOfAdjacentSidesTakeTheirCornerOffsets)
{
    CRecordingPane* left = PinnedPane(850, CBRS_ALIGN_LEFT);
    ASSERT_NE(left, nullptr);
    CRecordingPane* top = PinnedPane(851, CBRS_ALIGN_TOP);
    ASSERT_NE(top, nullptr);
    m_frame->RecalcLayout();
    PumpPending();
    CZYSPAutoHideDockBar* leftStrip = Strip(CBRS_ALIGN_LEFT);
    CZYSPAutoHideDockBar* topStrip = Strip(CBRS_ALIGN_TOP);
    ASSERT_EQ(ScreenRect(leftStrip).top, ScreenRect(topStrip).bottom);
    EXPECT_EQ(topStrip->GetOffsetLeft(), ScreenRect(leftStrip).Width());
    EXPECT_EQ(leftStrip->GetOffsetLeft(), 0);
    // The top strip's first button starts after the corner and the margin.
    EXPECT_EQ(ScreenRect(top->GetAutoHideToolBar()).left - ScreenRect(topStrip).left,
              ScreenRect(leftStrip).Width() + zyspGlobalData.autoHideStripMargin);
    EXPECT_EQ(ScreenRect(left->GetAutoHideToolBar()).top - ScreenRect(leftStrip).top,
              zyspGlobalData.autoHideStripMargin);
}

TEST_F(AutoHideTest, ThePinOnTheSlidOutPaneBringsItBackToItsDockedPlace)
{
    CRecordingPane* pane = PinnedPane(860, CBRS_ALIGN_LEFT, CSize(170, 200));
    ASSERT_NE(pane, nullptr);
    CZYSPAutoHideDockBar* strip = Strip(CBRS_ALIGN_LEFT);
    pane->Slide(TRUE, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return !pane->IsSliding(); }));
    ASSERT_TRUE(Visible(pane));
    CZYSPSlider* autoHideSlider = pane->GetDefaultSlider();
    ASSERT_NE(autoHideSlider, nullptr);

    PressAndRelease(pane, ButtonCentre(pane, 1), ButtonCentre(pane, 1));
    PumpPending();
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_EQ(pane->GetAutoHideToolBar(), nullptr);
    EXPECT_TRUE(Manager().GetAutoHideBars().IsEmpty());
    CZYSPSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->IsAutoHideMode());
    EXPECT_EQ(slider->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_TRUE(Visible(pane));
    EXPECT_EQ(ScreenRect(pane).Width(), 170);
    // The strip is empty again and the client area starts after the slider.
    EXPECT_TRUE(strip->GetControlBars().empty());
    EXPECT_EQ(ClientAreaOnScreen().left, ScreenRect(slider).right);
}

TEST_F(AutoHideTest, SlideOutsideAutoHideModeDoesNothing)
{
    CRecordingPane* pane = DockedPane(870);
    ASSERT_NE(pane, nullptr);
    const CRect before = ScreenRect(pane);
    pane->Slide(TRUE, TRUE);
    pane->Slide(FALSE, FALSE);
    PumpPending();
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_TRUE(pane->m_slides.empty());
    EXPECT_EQ(ScreenRect(pane), before);
    EXPECT_TRUE(Visible(pane));
}

TEST_F(AutoHideTest, ClosingAnAutoHiddenPaneBringsItBackHidden)
{
    CRecordingPane* pane = PinnedPane(880);
    ASSERT_NE(pane, nullptr);
    pane->OnPressCloseButton();
    PumpPending();
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_FALSE(Visible(pane));
    EXPECT_TRUE(Strip(CBRS_ALIGN_LEFT)->GetControlBars().empty());
}
