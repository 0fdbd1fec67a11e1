// Tabbed panes in the toolkit test application's main frame: a pane dropped
// on another's caption joins it as a tab, tabbed panes merge, the close
// button and detaching act on one tab, a double click without a place of
// its own sends every tab home, and auto-hiding goes tab by tab. Also the
// tabbed pane's stored record and the docking wrapper's stored title.

#include "DockingPaneFixture.h"
#include "StoredBytes.h"

#include "toolkit/controls/ZYSPBaseTabWnd.h"
#include "toolkit/docking/ZYSPAutoHideButton.h"
#include "toolkit/docking/ZYSPAutoHideDockBar.h"
#include "toolkit/docking/ZYSPAutoHideToolBar.h"
#include "toolkit/docking/ZYSPBaseTabbedBar.h"
#include "toolkit/docking/ZYSPBarContainer.h"
#include "toolkit/docking/ZYSPBarContainerManager.h"
#include "toolkit/docking/ZYSPDockingCBWrapper.h"
#include "toolkit/docking/ZYSPDummyDockingControlBar.h"
#include "toolkit/docking/ZYSPMiniFrameWnd.h"
#include "toolkit/docking/ZYSPRegistry.h"
#include "toolkit/docking/ZYSPSlider.h"

#include "classlib/Exceptions.h"
#include "classlib/tests/ForegroundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace docking_pane_tests;

namespace {

// Reads the window's own style bit only, unlike IsWindowVisible, which also looks at the parents.
// A pane thus counts as shown even while the window around it is hidden.
bool Visible(const CWnd* window)
{
    return (window->GetStyle() & WS_VISIBLE) != 0;
}

class TabbedPaneTest : public DockingPaneTest {
protected:
    // A pane docked at the left with a title of its own.
    CRecordingPane* TitledPane(UINT id, LPCTSTR title, CSize size = CSize(160, 220))
    {
        // A pane that could not be made is passed on as null, so callers have to test the result
        // before they use it.
        CRecordingPane* pane = DockedPane(id, size);
        if (pane)
            pane->SetWindowText(title);
        return pane;
    }

    // Panes titled A and B as the two tabs of one tabbed pane; its pointer is
    // null when they could not be made or joined.
    struct TabbedPair {
        CRecordingPane* a = nullptr;
        CRecordingPane* b = nullptr;
        CZYSPBaseTabbedBar* tabbed = nullptr;
    };
    // A is made before B and B joins A, so A is tab 0 and B, the last to join, is the active tab.
    // The pointer to the tabbed pane stays null if either pane or the join failed, which is why
    // the tests assert that one pointer alone.
    TabbedPair TabbedAB(UINT idA, UINT idB)
    {
        TabbedPair pair{TitledPane(idA, L"A"), TitledPane(idB, L"B")};
        if (pair.a && pair.b)
            pair.tabbed = TabbedOf({pair.a, pair.b});
        return pair;
    }

    // Every pane after the first joins the first as a tab, as a drop on its
    // caption does; answers the tabbed pane.
    CZYSPBaseTabbedBar* TabbedOf(std::initializer_list<CRecordingPane*> panes)
    {
        // The list must not be empty, as its first element is read without a check. That pane is
        // the target for the others and stays docked where it is.
        CRecordingPane* first = *panes.begin();
        for (CRecordingPane* pane : panes) {
            if (pane == first)
                continue;
            // Each pane is undocked before it joins, so that it does not hold its old place and a
            // tab at once.
            pane->UndockControlBar(FALSE);
            // The target stays the first pane even once that pane is itself a tab. For {a, b, c},
            // b joins a and makes the tabbed pane, then c joins a and becomes the third tab.
            if (!pane->AttachToTabbedBar(first, 5, TRUE))
                return nullptr;
        }
        // Pending messages run before the lookup, so callers see the tabbed pane as it stands once
        // the joins have settled.
        PumpPending();
        return ZYSPGetTabbedBarOf(first);
    }

    // The user drags the floating frame by its caption onto target's caption
    // and holds it there until it docks. Immediate mode.
    bool DragFrameOntoCaption(CWnd* miniFrame, CZYSPDockingControlBar* target)
    {
        // The handle is taken before the drag because docking may destroy the frame. From then on
        // the handle, not the pointer, tells whether the window still exists.
        const HWND frameHandle = miniFrame->GetSafeHwnd();
        // The steps may run more than once, so a new try first checks whether the frame is already
        // gone and measures the frame and the target afresh.
        return InForeground(m_frame->GetSafeHwnd(), [&] {
            if (!::IsWindow(frameHandle))
                return true;   // docked by an earlier try
            const CRect frameRect = ScreenRect(miniFrame);
            // A point 20 pixels in and 8 down from the frame's corner, meant to lie on its
            // caption. A frame at (420, 220) is grabbed at (440, 228).
            const CPoint grab(frameRect.left + 20, frameRect.top + 8);
            ::SetCursorPos(grab.x, grab.y);
            // The cursor is set in screen coordinates, but mouse messages carry client
            // coordinates, so each point is kept in both forms.
            CPoint onFrame = grab;
            miniFrame->ScreenToClient(&onFrame);
            miniFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(onFrame));
            const CRect targetRect = ScreenRect(target);
            // Halfway down the caption and 15 pixels in from the left. A target at (0, 50) with a
            // caption 20 high is hit at (15, 60). The target therefore needs a caption, which a
            // pane in a tab does not have.
            const CPoint onCaption(targetRect.left + 15, targetRect.top + target->GetCaptionHeight() / 2);
            ::SetCursorPos(onCaption.x, onCaption.y);
            CPoint moved = onCaption;
            miniFrame->ScreenToClient(&moved);
            miniFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(moved));
            // The button is still held during this wait, as the frame docks by itself. The handle
            // is tested first, so the frame's pointer is not used once its window is gone.
            if (PumpUntil([&] { return !::IsWindow(frameHandle) || !Visible(miniFrame); }, std::chrono::seconds(60))) {
                // The user lets go.
                if (::GetCapture())
                    ::ReleaseCapture();
                return true;
            }
            // A failed try cancels its drag, so that the next one starts with a fresh button press
            // instead of in the middle of a move.
            if (::IsWindow(frameHandle))
                miniFrame->SendMessage(WM_CANCELMODE);
            return false;
        });
    }

    // The pane floats alone by a double click on its caption.
    CWnd* FloatByDoubleClick(CZYSPDockingControlBar* pane)
    {
        const CPoint inCaption(ScreenRect(pane).left + 10, ScreenRect(pane).top + pane->GetCaptionHeight() / 2);
        CPoint onPane = inCaption;
        pane->ScreenToClient(&onPane);
        pane->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(onPane));
        PumpPending();
        // Null when the pane did not float, so callers assert the result.
        return pane->GetParentMiniFrame();
    }

    // The windows come in tab order, so comparing the result with a list checks the members and
    // their order together.
    static std::vector<CWnd*> TabWindows(CZYSPBaseTabbedBar* tabbed)
    {
        std::vector<CWnd*> windows;
        for (int i = 0; i < tabbed->GetTabsNum(); ++i)
            windows.push_back(tabbed->FindBarByTabNumber(i));
        return windows;
    }
};

} // namespace

// ---- Joining ----

TEST_F(TabbedPaneTest, AFrameDroppedOnACaptionMakesATabbedPaneOfTwoInTheTargetsPlace)
{
    CRecordingPane* target = TitledPane(900, L"Files");
    CRecordingPane* moving = TitledPane(901, L"Output");
    ASSERT_NE(target, nullptr);
    ASSERT_NE(moving, nullptr);
    // Set before the pane floats, because the drag helper expects the frame to dock while the
    // button is still down.
    moving->SetDockingMode(1);
    moving->FloatControlBar(CRect(420, 220, 600, 400), 2, true);
    PumpPending();
    CWnd* miniFrame = moving->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);
    const HWND frameHandle = miniFrame->GetSafeHwnd();
    CZYSPSlider* slider = target->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    // Measured before the drop, as the new tabbed pane has to take over exactly this rectangle.
    const CRect place = ScreenRect(target);

    ASSERT_TRUE(DragFrameOntoCaption(miniFrame, target));
    PumpPending();

    CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(target);
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(ZYSPGetTabbedBarOf(moving), tabbed);
    // The target keeps the first tab and the dropped pane is added after it.
    EXPECT_EQ(TabWindows(tabbed), (std::vector<CWnd*>{target, moving}));
    // The dropped pane is the active tab and names the tabbed pane.
    EXPECT_EQ(tabbed->GetUnderlinedWindow()->GetActiveWnd(), moving);
    CString title;
    tabbed->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Output"));
    // The tabbed pane stands where the target stood, in its slider's tree.
    EXPECT_EQ(tabbed->GetDefaultSlider(), slider);
    EXPECT_EQ(ScreenRect(tabbed), place);
    EXPECT_TRUE(tabbed->IsAutoDestroy());
    // The tabbed pane has no id of its own. Stored trees know it by the ids of its tabs instead,
    // as the slider tests below show.
    EXPECT_EQ(tabbed->GetDlgCtrlID(), -1);
    // The tabs lost their captions; the emptied frame goes.
    EXPECT_EQ(target->GetCaptionHeight(), 0);
    EXPECT_EQ(moving->GetCaptionHeight(), 0);
    // The frame may be destroyed or merely hidden, and not necessarily at once, so either outcome
    // is accepted and waited for.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle) || !::IsWindowVisible(frameHandle); }));
}

TEST_F(TabbedPaneTest, ATabbedPaneOfThreeDroppedOnAPaneGivesFourTabsAndItsWindowGoes)
{
    CRecordingPane* a = TitledPane(910, L"A");
    CRecordingPane* b = TitledPane(911, L"B");
    CRecordingPane* c = TitledPane(912, L"C");
    CRecordingPane* d = TitledPane(913, L"D");
    ASSERT_TRUE(a && b && c && d);
    CZYSPBaseTabbedBar* three = TabbedOf({a, b, c});
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->GetTabsNum(), 3);
    const HWND threeHandle = three->GetSafeHwnd();

    // The mode is set on the tabbed pane, not on its tabs, since it is the tabbed pane that floats
    // and is dragged as a whole.
    three->SetDockingMode(1);
    CWnd* miniFrame = FloatByDoubleClick(three);
    ASSERT_NE(miniFrame, nullptr);
    ASSERT_TRUE(DragFrameOntoCaption(miniFrame, d));
    PumpPending();

    CZYSPBaseTabbedBar* four = ZYSPGetTabbedBarOf(d);
    ASSERT_NE(four, nullptr);
    // The target comes first, followed by the dropped tabs in the order they had among themselves.
    EXPECT_EQ(TabWindows(four), (std::vector<CWnd*>{d, a, b, c}));
    for (CRecordingPane* pane : {a, b, c, d})
        EXPECT_EQ(ZYSPGetTabbedBarOf(pane), four);
    // The old tabbed pane has given up its three tabs, and its window may go only after further
    // messages.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(threeHandle); }));
}

// ---- One tab at a time ----

TEST_F(TabbedPaneTest, WithTwoTabsTheCloseButtonHidesOnlyTheActiveTabAndTheOtherShowsWithoutAStrip)
{
    const auto [a, b, tabbed] = TabbedAB(920, 921);
    ASSERT_NE(tabbed, nullptr);
    CZYSPBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
    // B joined last and is active, so the close button is expected to act on tab 1. The strip
    // height checked next is the starting point for the later check that the strip has gone.
    ASSERT_EQ(tabs->GetActiveWnd(), b);
    ASSERT_GT(tabs->GetTabsHeight(), 0);

    // Button 0 closes. Press and release fall on the same point, so that this counts as a click.
    PressAndRelease(tabbed, ButtonCentre(tabbed, 0), ButtonCentre(tabbed, 0));
    PumpPending();

    EXPECT_TRUE(Visible(tabbed));
    EXPECT_FALSE(tabs->IsTabVisible(1));
    EXPECT_FALSE(Visible(b));
    EXPECT_TRUE(tabs->IsTabVisible(0));
    EXPECT_EQ(tabs->GetActiveWnd(), a);
    EXPECT_TRUE(Visible(a));
    // A single visible tab: no strip, the pane takes the whole tab window.
    EXPECT_EQ(tabs->GetTabsHeight(), 0);
    EXPECT_EQ(ScreenRect(a).Height(), ClientOnScreen(tabs).Height());
    // Closing hid the tab without removing it: two tabs are still counted, though only one is
    // visible.
    EXPECT_EQ(tabbed->GetTabsNum(), 2);

    // Closing the last visible tab hides the whole tabbed pane.
    PressAndRelease(tabbed, ButtonCentre(tabbed, 0), ButtonCentre(tabbed, 0));
    PumpPending();
    EXPECT_FALSE(Visible(tabbed));
}

TEST_F(TabbedPaneTest, DetachingTheLastButOneTabLeavesTheOtherPaneInTheTabbedPanesPlace)
{
    const auto [a, b, tabbed] = TabbedAB(930, 931);
    ASSERT_NE(tabbed, nullptr);
    // The slider and the rectangle are noted before the detach, because the pane left behind has
    // to inherit both.
    CZYSPSlider* slider = tabbed->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    const CRect place = ScreenRect(tabbed);

    // What a double click on the active tab does.
    ASSERT_TRUE(tabbed->GetUnderlinedWindow()->DetachTab(2, -1, FALSE));
    PumpPending();

    EXPECT_TRUE(b->IsFloating());
    EXPECT_NE(b->GetParentMiniFrame(), nullptr);
    EXPECT_GT(b->GetCaptionHeight(), -1);
    EXPECT_FALSE(a->IsTabbed());
    EXPECT_EQ(a->GetParent(), m_frame);
    // A sits directly in the slider that held the tabbed pane, so the layout around it does not
    // move.
    EXPECT_EQ(a->GetDefaultSlider(), slider);
    EXPECT_EQ(ScreenRect(a), place);
    EXPECT_TRUE(Visible(a));
    EXPECT_GT(a->GetCaptionHeight(), 0);
    EXPECT_FALSE(Visible(tabbed));
}

TEST_F(TabbedPaneTest, FloatingTheOnlyTabFailsAndRemovingATabThatIsNotThereToo)
{
    CRecordingPane* a = TitledPane(940, L"A");
    CRecordingPane* b = TitledPane(941, L"B");
    CRecordingPane* stranger = TitledPane(942, L"C");
    ASSERT_TRUE(a && b && stranger);
    CZYSPBaseTabbedBar* tabbed = TabbedOf({a, b});
    ASSERT_NE(tabbed, nullptr);
    // The stranger is docked in the same frame but was never a tab here, so nothing is removed.
    EXPECT_FALSE(tabbed->RemoveBar(stranger));
    ASSERT_TRUE(tabbed->RemoveBar(b));
    ASSERT_EQ(tabbed->GetTabsNum(), 1);

    // One tab is left after B was removed. Floating it alone is refused, and the checks below make
    // sure that the refusal leaves the tab where it was.
    EXPECT_FALSE(tabbed->FloatTab(a, 0, 2));
    EXPECT_TRUE(a->IsTabbed());
    EXPECT_EQ(tabbed->GetTabsNum(), 1);
}

TEST_F(TabbedPaneTest, ATabWhoseWindowIsDestroyedLeavesItsTabbedPane)
{
    CRecordingPane* a = TitledPane(943, L"A");
    CRecordingPane* b = TitledPane(944, L"B");
    CRecordingPane* c = TitledPane(945, L"C");
    ASSERT_TRUE(a && b && c);
    CZYSPBaseTabbedBar* tabbed = TabbedOf({a, b, c});
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->GetTabsNum(), 3);
    // The window is destroyed without RemoveBar and no messages are pumped afterwards, so the tab
    // must already be gone when DestroyWindow returns.
    c->DestroyWindow();
    EXPECT_EQ(tabbed->GetTabsNum(), 2);
    EXPECT_EQ(tabbed->FindBarByID(945), nullptr);
    EXPECT_EQ(tabbed->FindBarByID(944), b);
}

TEST_F(TabbedPaneTest, AttachingFailsWithoutADockingPaneAndChangesNothing)
{
    CRecordingPane* a = TitledPane(945, L"A");
    ASSERT_NE(a, nullptr);
    const CRect place = ScreenRect(a);
    // Two targets are refused: none at all, and the pane itself. The pane has not been undocked,
    // so its place must be the same afterwards.
    EXPECT_EQ(a->AttachToTabbedBar(nullptr, 5, TRUE), nullptr);
    EXPECT_EQ(a->AttachToTabbedBar(a, 5, TRUE), nullptr);
    EXPECT_FALSE(a->IsTabbed());
    EXPECT_EQ(ScreenRect(a), place);
}

TEST_F(TabbedPaneTest, APlaceholderTabShowsWhileAFrameIsDraggedOverTheStripAndGoesWhenItMovesOn)
{
    CRecordingPane* a = TitledPane(955, L"A");
    CRecordingPane* b = TitledPane(956, L"B");
    CRecordingPane* c = TitledPane(957, L"Dragged");
    ASSERT_TRUE(a && b && c);
    CZYSPBaseTabbedBar* tabbed = TabbedOf({a, b});
    ASSERT_NE(tabbed, nullptr);
    CZYSPBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
    c->SetDockingMode(2);
    c->FloatControlBar(CRect(460, 240, 640, 420), 2, true);
    PumpPending();
    CWnd* miniFrame = c->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);

    // The placeholder exists only during the drag, so the counts, the window and the label are
    // collected inside the drag and compared after it.
    int tabsOverStrip = 0;
    int tabsAway = 0;
    CWnd* placeholderTab = nullptr;
    CString placeholderLabel;
    ASSERT_TRUE(InForeground(m_frame->GetSafeHwnd(), [&] {
        // Moves the real cursor and sends the matching message, so that code reading either of
        // them sees the same point.
        auto moveTo = [&](CPoint screen) {
            ::SetCursorPos(screen.x, screen.y);
            CPoint client = screen;
            miniFrame->ScreenToClient(&client);
            miniFrame->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, PointParam(client));
        };
        const CRect frameRect = ScreenRect(miniFrame);
        const CPoint grab(frameRect.left + 20, frameRect.top + 8);
        ::SetCursorPos(grab.x, grab.y);
        CPoint onFrame = grab;
        miniFrame->ScreenToClient(&onFrame);
        miniFrame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(onFrame));
        CRect top, bottom;
        tabbed->GetTabArea(top, bottom);
        // Without a strip at the bottom there is nothing to drag over, so this try counts as
        // failed.
        if (bottom.IsRectEmpty())
            return false;
        // Near the right end of the strip, 8 pixels in and halfway down, so that the placeholder
        // is expected as the last tab.
        moveTo(CPoint(bottom.right - 8, bottom.CenterPoint().y));
        tabsOverStrip = tabs->GetTabsNum();
        // With three tabs this is index 2, the placeholder. Had none appeared, index 1 would give
        // B, and the comparisons below would fail.
        placeholderTab = tabs->GetTabWnd(tabsOverStrip - 1);
        tabs->GetTabLabel(tabsOverStrip - 1, placeholderLabel);
        // The middle of the frame's client area lies away from the strip, so the count must fall
        // from 3 back to 2.
        moveTo(ClientAreaOnScreen().CenterPoint());
        tabsAway = tabs->GetTabsNum();
        // The drag is cancelled, not dropped, so the dragged pane does not join and the two tabs
        // stay as they were.
        miniFrame->SendMessage(WM_CANCELMODE);
        return tabsOverStrip == 3;
    }));
    // Compared by address: the tab holds the one placeholder pane that the function answers, not
    // the dragged pane itself.
    EXPECT_EQ(placeholderTab, &ZYSPPlaceholderPane());
    EXPECT_EQ(placeholderLabel, CString(L"Dragged"));
    EXPECT_FALSE(Visible(&ZYSPPlaceholderPane()));
    EXPECT_EQ(tabsAway, 2);
    EXPECT_EQ(TabWindows(tabbed), (std::vector<CWnd*>{a, b}));
    // A capture left over from the drag would send later mouse input to the wrong window.
    if (::GetCapture())
        ::ReleaseCapture();
}

// ---- Docking back ----

TEST_F(TabbedPaneTest, ADoubleClickOnAFloatingTabbedPaneWithoutAPlaceSendsEachTabToItsOwn)
{
    CRecordingPane* a = TitledPane(950, L"A");
    CRecordingPane* b = TitledPane(951, L"B");
    ASSERT_TRUE(a && b);
    ASSERT_NE(FloatByDoubleClick(a), nullptr);
    // b joins the floating a, as a drop on a's caption does.
    b->StoreRecentDockInfo();
    // B's docked place was recorded just before this, while B still had one. The order matters, as
    // the double click below has to send B back there.
    b->UndockControlBar(FALSE);
    ASSERT_NE(b->AttachToTabbedBar(a, 5, TRUE), nullptr);
    PumpPending();
    CZYSPBaseTabbedBar* tabbed = ZYSPGetTabbedBarOf(a);
    ASSERT_NE(tabbed, nullptr);
    CWnd* miniFrame = tabbed->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);
    // Both handles are kept because the tabbed pane and its frame are to be destroyed, after which
    // their pointers must not be used.
    const HWND tabbedHandle = tabbed->GetSafeHwnd();
    const HWND frameHandle = miniFrame->GetSafeHwnd();

    // The point is the middle of the tabbed pane, but the message goes to the frame, so it is
    // given in the frame's client coordinates.
    CPoint onFrame = ClientOnScreen(tabbed).CenterPoint();
    miniFrame->ScreenToClient(&onFrame);
    miniFrame->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(onFrame));
    PumpPending();

    for (CRecordingPane* pane : {a, b}) {
        SCOPED_TRACE(pane == a ? "a" : "b");
        EXPECT_FALSE(pane->IsTabbed());
        EXPECT_FALSE(pane->IsFloating());
        EXPECT_EQ(pane->GetParent(), m_frame);
        ASSERT_NE(pane->GetDefaultSlider(), nullptr);
        // Both panes were first docked at the left, so each is expected back on that side in a
        // slider.
        EXPECT_EQ(pane->GetDefaultSlider()->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
        EXPECT_TRUE(Visible(pane));
        EXPECT_GT(pane->GetCaptionHeight(), 0);
    }
    EXPECT_FALSE(::IsWindow(tabbedHandle));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle); }));
}

// ---- Auto-hide ----

TEST_F(TabbedPaneTest, AutoHidingATabbedPaneOfThreePutsThreeButtonsOnTheStripAndUnpinningBringsThemBackAsTabs)
{
    // Auto-hiding is enabled on the frame's sides before the pin button is used, so that there is
    // a strip for the panes to go to.
    ASSERT_TRUE(Manager().EnableAutoHideBars(CBRS_ALIGN_ANY));
    m_frame->ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();
    CRecordingPane* a = TitledPane(960, L"Alpha");
    CRecordingPane* b = TitledPane(961, L"Beta");
    CRecordingPane* c = TitledPane(962, L"Gamma");
    ASSERT_TRUE(a && b && c);
    CZYSPBaseTabbedBar* tabbed = TabbedOf({a, b, c});
    ASSERT_NE(tabbed, nullptr);
    // The middle tab is made active instead of the last one to join. First, active and last then
    // fall on three different panes, and a mix-up of the flags would show.
    tabbed->GetUnderlinedWindow()->SetActiveTab(1);
    ASSERT_EQ(tabbed->GetUnderlinedWindow()->GetActiveWnd(), b);

    // Button 1 is the pin, next to the close button at 0.
    PressAndRelease(tabbed, ButtonCentre(tabbed, 1), ButtonCentre(tabbed, 1));
    PumpPending();

    auto* strip = DYNAMIC_DOWNCAST(CZYSPAutoHideDockBar, Manager().FindDockBar(CBRS_ALIGN_LEFT, FALSE));
    ASSERT_NE(strip, nullptr);
    // One entry for each former tab, not one for the tabbed pane.
    EXPECT_EQ(strip->GetControlBars().size(), 3u);
    struct Case {
        CRecordingPane* pane;
        bool first, last, active;
    };
    // Expected flags for first, last and active: A opens the group, B is active and C closes it.
    const Case cases[] = {{a, true, false, false}, {b, false, false, true}, {c, false, true, false}};
    for (const Case& k : cases) {
        CString title;
        k.pane->GetWindowText(title);
        SCOPED_TRACE(CStringA(title).GetString());
        ASSERT_TRUE(k.pane->IsAutoHideMode());
        CZYSPAutoHideToolBar* toolBar = k.pane->GetAutoHideToolBar();
        ASSERT_NE(toolBar, nullptr);
        EXPECT_EQ(toolBar->GetParentDockBar(), strip);
        // The flags are compared with FALSE first, so that any value other than zero counts as
        // true beside the expected bool.
        EXPECT_EQ(toolBar->IsFirstInGroup() != FALSE, k.first);
        EXPECT_EQ(toolBar->IsLastInGroup() != FALSE, k.last);
        EXPECT_EQ(toolBar->IsActiveInGroup() != FALSE, k.active);
        // Only the active button is as long as its title.
        EXPECT_EQ(k.pane->GetAutoHideButton()->GetTextSize().cx > 0, k.active);
        EXPECT_FALSE(k.pane->IsTabbed());
    }
    // The tabs have moved out to the strip, and the tabbed pane stays behind empty and hidden.
    EXPECT_EQ(tabbed->GetTabsNum(), 0);
    EXPECT_FALSE(Visible(tabbed));

    // Unpinning any of them brings the first back with the others as tabs.
    c->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
    PumpPending();

    // Looked up again from the first pane, as the tabbed pane that comes back need not be the
    // earlier object.
    CZYSPBaseTabbedBar* back = ZYSPGetTabbedBarOf(a);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(TabWindows(back), (std::vector<CWnd*>{a, b, c}));
    for (CRecordingPane* pane : {a, b, c})
        EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_TRUE(Visible(back));
    EXPECT_TRUE(strip->GetControlBars().empty());
}

// ---- Stored forms ----

TEST_F(TabbedPaneTest, ATabbedPaneStoresThePaneRecordAndItsAutoDeleteFlagAndReadsThemBack)
{
    const auto [a, b, tabbed] = TabbedAB(970, 971);
    ASSERT_NE(tabbed, nullptr);
    // Chosen values that can be recognised in the stored bytes.
    tabbed->GetRecentDockInfo().m_rectRecentFloatingRect = CRect(100, 110, 400, 330);
    // The record holds the docked rectangle in the frame's client coordinates, so the screen
    // rectangle is converted before it is compared.
    CRect docked = ScreenRect(tabbed);
    m_frame->ScreenToClient(&docked);

    const Bytes bytes = Stored([&](CArchive& ar) { tabbed->Serialize(ar); });
    // Twelve 32-bit values, 48 bytes: the alignment, a 1, the floating rectangle, the docked
    // rectangle, a 0 and last the auto-delete flag.
    const Bytes expected = Concat({Int32(CBRS_ALIGN_LEFT), Int32(1), Int32(100), Int32(110), Int32(400), Int32(330),
                                   Int32(docked.left), Int32(docked.top), Int32(docked.right), Int32(docked.bottom),
                                   Int32(0), Int32(1)});
    EXPECT_EQ(bytes, expected);

    // A fresh object without a window, so what it answers below can only come from the record.
    CZYSPTabbedControlBar read;
    Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.IsAutoDestroy());
    EXPECT_EQ(read.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    EXPECT_EQ(read.GetRecentDockInfo().m_rectRecentFloatingRect, CRect(100, 110, 400, 330));
    EXPECT_EQ(read.GetRestoredDockedRect(), docked);

    // The sibling ids follow the tab order.
    const Bytes ids = Stored([&](CArchive& ar) { tabbed->SaveSiblingBarIDs(ar); });
    // The number of tabs comes first, then one id for each tab.
    EXPECT_EQ(ids, Concat({Int32(2), Int32(970), Int32(971)}));

    // A record without its flag is damaged and leaves the flag alone.
    Bytes cut = expected;
    // Takes away the last value, the flag, leaving 44 of the 48 bytes. The pane's own part is
    // still complete, so the failure comes from the flag.
    cut.resize(cut.size() - 4);
    CZYSPTabbedControlBar damaged;
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { damaged.Serialize(ar); }), CArchiveException*);
    EXPECT_FALSE(damaged.IsAutoDestroy());
}

TEST_F(TabbedPaneTest, ASlidersTreeStoresATabbedPaneWithItsTabsAndMakesItAgainOnLoad)
{
    const auto [a, b, tabbed] = TabbedAB(980, 981);
    ASSERT_NE(tabbed, nullptr);
    CZYSPSlider* slider = tabbed->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);

    const Bytes bytes = Stored([&](CArchive& ar) { slider->Serialize(ar); });
    // The node's part: -1, the tab ids, then the tabbed pane as a new class.
    const std::string name = "CZYSPTabbedControlBar";
    // In the archive's form for a class seen for the first time, FF FF marks the new class, 02 00
    // is its schema number and the name follows its 16-bit length. The name has 21 characters, so
    // that length is stored as 15 00.
    Bytes block = Concat({Int32(-1), Int32(2), Int32(980), Int32(981), Bytes{0xFF, 0xFF, 0x02, 0x00},
                          Bytes{static_cast<BYTE>(name.size()), 0x00}});
    block.insert(block.end(), name.begin(), name.end());
    // Searched for instead of compared at a fixed offset, since other parts of the tree surround
    // the node.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), block.begin(), block.end()), bytes.end());
    // The manager's list knows the tabbed pane by its first tab.
    const Bytes listed = Concat({Int32(1), Int32(-1), Int32(980)});
    // Comparing from the back checks that the stream ends with this list: one entry, the -1 of a
    // tabbed pane, then the id of its first tab.
    EXPECT_TRUE(std::equal(listed.rbegin(), listed.rend(), bytes.rbegin()));

    auto* loaded = new CZYSPSlider(TRUE, m_frame);
    Load(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    ASSERT_TRUE(::IsWindow(loaded->GetSafeHwnd()));
    CZYSPBarContainerManager* manager = loaded->GetContainerManager();
    ASSERT_NE(manager, nullptr);
    auto* made = DYNAMIC_DOWNCAST(CZYSPTabbedControlBar, loaded->FindTabbedBarByTabID(981));
    ASSERT_NE(made, nullptr);
    // The slider and the root of its tree must find the same object, whichever of the two tab ids
    // is asked for.
    EXPECT_EQ(made, manager->GetRoot()->FindTabbedBarByTabID(981));
    EXPECT_EQ(loaded->FindTabbedBarByTabID(980), made);
    // No tab has this id, so the search has to end with null and not with the nearest tabbed pane.
    EXPECT_EQ(loaded->FindTabbedBarByTabID(982), nullptr);
    EXPECT_EQ(CZYSPSlider(TRUE, m_frame).FindTabbedBarByTabID(981), nullptr) << "a slider without a tree";
    // The stored tabbed pane still exists with the same tab ids, yet loading makes a new object
    // instead of finding the old one.
    EXPECT_NE(made, tabbed);
    EXPECT_EQ(made->GetDlgCtrlID(), -1);
    EXPECT_TRUE(made->IsAutoDestroy());
    EXPECT_EQ(manager->GetRoot()->GetSavedTabIDs(TRUE).GetCount(), 2);
    EXPECT_TRUE(manager->GetBars().Find(made) != nullptr);
    // Its tab window read the stored tabs, to be applied once the panes are there.
    ASSERT_NE(made->GetUnderlinedWindow(), nullptr);
    EXPECT_EQ(made->GetUnderlinedWindow()->GetRestoredTabs().size(), 2u);
    Manager().AddControlBar(loaded);
}

TEST_F(TabbedPaneTest, ATreeNamingAnotherClassForItsTabbedPaneFailsToLoadAndMakesNoWindow)
{
    const auto [a, b, tabbed] = TabbedAB(985, 986);
    ASSERT_NE(tabbed, nullptr);
    Bytes bytes = Stored([&](CArchive& ar) { tabbed->GetDefaultSlider()->Serialize(ar); });
    // The tabbed pane's class becomes a plain pane's.
    const auto named = [](const std::string& name) {
        Bytes tag = {static_cast<BYTE>(name.size()), 0x00};
        tag.insert(tag.end(), name.begin(), name.end());
        return tag;
    };
    const Bytes own = named("CZYSPTabbedControlBar");
    const Bytes foreign = named("CZYSPDockingControlBar");
    auto at = std::search(bytes.begin(), bytes.end(), own.begin(), own.end());
    ASSERT_NE(at, bytes.end());
    // The foreign name has 22 characters and the own one 21, so the bytes cannot simply be
    // overwritten. Erasing answers the position of the gap, which the insertion needs because the
    // old iterator is no longer valid.
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(own.size()));
    bytes.insert(at, foreign.begin(), foreign.end());

    // Counts the frame's direct child windows. A window made during the failed load and left
    // behind would raise the number.
    const auto frameChildren = [&] {
        int count = 0;
        for (HWND child = ::GetWindow(m_frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    };
    const int before = frameChildren();
    auto* loaded = new CZYSPSlider(TRUE, m_frame);
    // The class is refused before an object of it is made.
    int cause = -1;
    // Caught by hand because the cause is checked and the exception has to be deleted. If nothing
    // is thrown, the cause stays -1 and the check fails.
    try {
        Load(bytes, [&](CArchive& ar) { loaded->Serialize(ar); });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    // The load may fail before or after the slider gets its window. With a window it is ended
    // through DestroyWindow, otherwise the bare object is deleted.
    if (loaded->GetSafeHwnd())
        loaded->DestroyWindow();
    else
        delete loaded;
    EXPECT_EQ(frameChildren(), before);
    // The failed load must leave the tabbed pane that was stored untouched.
    EXPECT_EQ(ZYSPGetTabbedBarOf(a), tabbed);
}

TEST_F(TabbedPaneTest, TheDockingWrapperStoresItsTitleAsBarNameBesideThePaneValues)
{
    // The key is removed before and after the test, so values left by a run that broke off cannot
    // pass for those saved here.
    const CString path(L"Software\\QuilletTests\\TabbedPane\\");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path);
    CZYSPDockingCBWrapper wrapper;
    ASSERT_TRUE(wrapper.Create(L"Watch", m_frame, CRect(0, 0, 120, 90), TRUE, 5301,
                               WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame, 5302));
    ASSERT_TRUE(wrapper.SetWrappedWnd(&edit));
    EXPECT_EQ(edit.GetParent(), &wrapper);
    EXPECT_EQ(wrapper.GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_ANY));
    // The wrapped window fills the wrapper.
    wrapper.SetWindowPos(nullptr, 0, 0, 150, 110, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ScreenRect(&edit), ClientOnScreen(&wrapper));

    ASSERT_TRUE(wrapper.SaveState(path));
    CZYSPRegistry reader(FALSE, TRUE);
    // The wrapper's key lies below the path and ends in its control id, here 5301. The path
    // already ends with a backslash, so the two are simply joined.
    ASSERT_TRUE(reader.Open(path + L"ZYSPDockingCBWrapper-5301"));
    CString stored;
    ASSERT_TRUE(reader.Read(L"BarName", stored));
    EXPECT_EQ(stored, CString(L"Watch"));

    // The title is changed after saving, so finding the old one again proves that it was read from
    // the key.
    wrapper.SetWindowText(L"Renamed");
    EXPECT_TRUE(wrapper.LoadState(path));
    CString title;
    wrapper.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Watch"));
    // Without its key nothing is read and the title stays.
    wrapper.SetWindowText(L"Kept");
    // Nothing was saved under 5399, so the load fails and must not clear or replace the title.
    EXPECT_FALSE(wrapper.LoadState(path, 5399));
    wrapper.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Kept"));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path);
}

// A pane in a tab answers for its tab: it floats only while its tab may be
// detached, and it is visible while its tab is shown in a shown tab window.
TEST_F(TabbedPaneTest, APaneInATabFloatsAndShowsAsItsTabAllows)
{
    TabbedPair pair = TabbedAB(960, 961);
    ASSERT_NE(pair.tabbed, nullptr);
    CZYSPBaseTabWnd* tabs = pair.tabbed->GetUnderlinedWindow();
    ASSERT_NE(tabs, nullptr);
    // The tab is found by the pane's window handle, so the test does not depend on its position.
    const int index = tabs->GetTabFromHwnd(pair.b->m_hWnd);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(pair.b->IsTabbed());

    EXPECT_TRUE(pair.b->CanFloat());
    // Only the tab's setting changes, nothing on the pane, so the changed answer must come from
    // the tab. Setting it back shows that the pane does not remember the refusal.
    tabs->EnableTabDetach(index, FALSE);
    EXPECT_FALSE(pair.b->CanFloat());
    tabs->EnableTabDetach(index, TRUE);
    EXPECT_TRUE(pair.b->CanFloat());

    EXPECT_TRUE(pair.b->IsVisible());
    tabs->ShowTab(index, FALSE);
    EXPECT_FALSE(pair.b->IsVisible());
    tabs->ShowTab(index, TRUE);
    EXPECT_TRUE(pair.b->IsVisible());
    // The tab itself is shown again here, so hiding the tab window alone must be enough to make
    // the pane invisible.
    tabs->ShowWindow(SW_HIDE);
    EXPECT_FALSE(pair.b->IsVisible());
    tabs->ShowWindow(SW_SHOW);
}
